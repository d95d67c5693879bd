#pragma once
// Between the remote-configuration client and its transports (libcurl on a thread on the
// desktop, the browser's fetch in the web build).

#include "services/remote_config_client.h"

namespace straddle {

/// The value types the game declared, as a fetch must check them.
TypeDeclarations declaredRemoteTypes();
/// On the frame loop: makes a fetch's outcome the answer in use and tells the subscribers.
void deliverFetchOutcome(FetchOutcome outcome);

}  // namespace straddle
