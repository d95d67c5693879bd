#pragma once
// The analytics service as the game sees it. The dependency check answers asynchronously, and
// its completion may run on another thread: it may touch only this service and the log.

#include <functional>
#include <string>
#include <string_view>

namespace straddle::Analytics {

enum class DependencyStatus { Available, Unavailable };

/// Checks (and where it can, repairs) what the service needs; `done` runs later, on any thread.
void checkAndFixDependencies(std::function<void(DependencyStatus)> done);
/// Turns event collection on or off.
void setCollectionEnabled(bool enabled);
bool collectionEnabled();
/// Name of the default app instance, available once the check has succeeded ("" before).
std::string defaultAppInstance();
/// Appends one event (a JSON line under the data dir) while collection is on.
void logEvent(std::string_view name);

}  // namespace straddle::Analytics
