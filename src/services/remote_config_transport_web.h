#pragma once
// The browser's transport for the remote-configuration client: the page's own fetch (so the
// browser checks certificates and the page's origin rules apply), answering between frames.

#include <string>

#include "services/remote_config_client.h"

namespace straddle::WebFetch {

/// Starts a GET of `address` for `client`, replacing any earlier one of it.
void start(const RemoteConfigClient* client, const std::string& address, const RemoteTimeouts& timeouts);
/// Whether the browser has answered (or given up).
bool landed(const RemoteConfigClient* client);
/// The answer's body, or false with why there is none; forgets it.
bool take(const RemoteConfigClient* client, size_t maxBytes, std::string& body, std::string& why);

}  // namespace straddle::WebFetch
