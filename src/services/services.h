#pragma once
// The stand-ins for the outside services (ad networks, remote configuration, analytics), wired
// to a runtime: their notifications are delivered on the frame loop. main() makes one; tests
// may make their own (after their runtime, so that it ends first).

#include <memory>
#include <string>

#include "services/remote_config_client.h"

namespace straddle {

class Runtime;
class AdSimulation;

struct ServiceOptions {
    std::string remoteConfig;  ///< http(s) address or file path; empty: answers come as Default
    std::string adsFile;       ///< ad-network simulation settings; empty: every placement fills
    std::string dataDir;       ///< caches and the analytics event log
    RemoteTimeouts timeouts{};  ///< the remote fetch's limits (tests shorten them)
};

class Services {
public:
    Services(Runtime& runtime, ServiceOptions options);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    AdSimulation& ads();
    RemoteConfigClient& remoteConfig();

    struct Impl;  // the frame pumps hold it weakly

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace straddle
