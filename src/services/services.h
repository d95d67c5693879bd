#pragma once
// The stand-ins for the outside services (ad networks, remote configuration, analytics), wired
// to a runtime: their notifications are delivered on the frame loop.

#include <memory>
#include <string>

namespace straddle {

class Runtime;

struct ServiceOptions {
    std::string remoteConfig;  ///< http(s) address or file path; empty: answers come as Default
    std::string adsFile;       ///< ad-network simulation settings; empty: every placement fills
    std::string dataDir;       ///< caches and the analytics event log
};

class Services {
public:
    Services(Runtime& runtime, ServiceOptions options);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace straddle
