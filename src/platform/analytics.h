#pragma once
// The analytics service as the game sees it. The dependency check answers asynchronously, on
// the frame loop (at a fixed frame in a scripted run); the scene that asked may be gone by then,
// so the completion should touch only this service and the log.

#include <functional>
#include <string>
#include <string_view>

namespace straddle::Analytics {

enum class DependencyStatus { Available, Unavailable };

/// Checks (and where it can, repairs) what the service needs; `done` runs later, on the frame
/// loop (on the check's own thread when there is no frame loop at all).
void checkAndFixDependencies(std::function<void(DependencyStatus)> done);
/// Turns event collection on or off.
void setCollectionEnabled(bool enabled);
bool collectionEnabled();
/// Name of the default app instance, available once the check has succeeded ("" before).
std::string defaultAppInstance();
/// Appends one event (a JSON line under the data dir) while collection is on.
void logEvent(std::string_view name);

}  // namespace straddle::Analytics
