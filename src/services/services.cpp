#include "services/services.h"

#include "engine/bounded_read.h"
#include "engine/overlays.h"
#include "engine/runtime.h"
#include "platform/engine.h"
#include "services/ad_simulation.h"
#include "services/analytics_service.h"

namespace straddle {

namespace {

constexpr size_t kMaxAdConfigBytes = 1u << 20;  // a real file lists a few placements in a few KiB

AdSimConfig readAdConfig(const std::string& file) {
    AdSimConfig config;
    if (file.empty()) return config;
    std::string text, why;
    if (!readFileBounded(file, kMaxAdConfigBytes, text, why)) why = "cannot read the file (" + why + ")";
    else if (!parseAdSimConfig(text, config, why)) config = AdSimConfig{};
    else return config;
    Log::error("ads: " + file + ": " + why + "; every placement fills after 0.5 s instead");
    return config;
}

}  // namespace

struct Services::Impl {
    Impl(Runtime& rt, const ServiceOptions& o)
        : runtime(rt), ads(rt, readAdConfig(o.adsFile)), remote(o.remoteConfig, o.dataDir, o.timeouts, rt.answers()) {}
    Runtime& runtime;
    AdSimulation ads;
    RemoteConfigClient remote;
    std::function<void()> pointerInput;  ///< what handled taps before the ads did
};

namespace {
/// A frame pump that outlives nothing: once the services end it does nothing.
struct Pump {
    std::weak_ptr<Services::Impl> impl;
    void operator()() const;
};
}  // namespace

Services::Services(Runtime& runtime, ServiceOptions options) : impl_(std::make_shared<Impl>(runtime, options)) {
    AnalyticsService::attach(options.dataDir);
    auto& hooks = runtime.hooks();
    hooks.framePumps.push_back(Pump{impl_});
    // A full-screen advert takes every tap: its close box closes it, nothing behind it reacts.
    impl_->pointerInput = hooks.pointerInput;
    std::weak_ptr<Impl> weak = impl_;
    // The capture copies the old handler before the assignment replaces it, so the chain cannot
    // call itself.
    hooks.pointerInput = [weak, previous = hooks.pointerInput] {
        auto impl = weak.lock();
        if (!impl) {
            if (previous) previous();
            return;
        }
        if (!impl->ads.fullScreenShowing()) {
            if (previous) previous();
            return;
        }
        for (auto& e : impl->runtime.input().pointerEdges())
            if (e.down) tapOverlays(e.point);
    };
}

Services::~Services() {
    auto& hooks = impl_->runtime.hooks();
    hooks.pointerInput = impl_->pointerInput;
    std::erase_if(hooks.framePumps, [](auto& f) { return f.template target<Pump>() != nullptr; });
    AnalyticsService::detach();
}

AdSimulation& Services::ads() { return impl_->ads; }
RemoteConfigClient& Services::remoteConfig() { return impl_->remote; }

void Pump::operator()() const {
    if (auto i = impl.lock()) i->ads.pump();
}

}  // namespace straddle
