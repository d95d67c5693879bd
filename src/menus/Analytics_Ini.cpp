#include "menus/Analytics_Ini.h"

#include <string>

#include "platform/analytics.h"
#include "platform/engine.h"

namespace straddle {

STRADDLE_REGISTER(Analytics_Ini) {}

namespace {
const char* statusName(Analytics::DependencyStatus status) {
    switch (status) {
        case Analytics::DependencyStatus::Available: return "Available";
        case Analytics::DependencyStatus::Unavailable: return "Unavailable";
    }
    return "unknown";
}

/// Runs when the answer arrives, on the frame loop; it must not reach the scene, which may be
/// gone by then (nothing of this behaviour is captured).
void dependenciesChecked(Analytics::DependencyStatus status) {
    Analytics::setCollectionEnabled(true);
    if (status == Analytics::DependencyStatus::Available) {
        Log::info("Analytics initialised");
        Analytics::defaultAppInstance();
    } else {
        Log::error(std::string("Could not resolve all analytics dependencies: ") + statusName(status));
    }
}
}  // namespace

void Analytics_Ini::onStart() { Analytics::checkAndFixDependencies(dependenciesChecked); }

}  // namespace straddle
