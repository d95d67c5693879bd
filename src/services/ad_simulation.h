#pragma once
// Both ad networks simulated on this machine. Which ids and placements fill, how long a load
// takes and how a full-screen show ends come from the --ads file:
//
//   {
//     "latency": 0.5,          seconds from a load request to its answer (default 0.5)
//     "fill": true,            whether ids and placements not listed below fill (default true)
//     "initLatency": 0.2,      seconds the secondary network takes to initialise
//     "closeAfter": 3,         headless runs close a full-screen ad after this many seconds
//     "placements": {          by primary ad unit id or secondary placement name
//       "inter_1": {"fill": false},
//       "ca-banner-1": {"latency": 2.0},
//       "Rewarded_Android": {"completion": "Skipped"}     Completed (default), Skipped, Unknown
//     }
//   }
//
// Every answer arrives on the frame loop (pump()); the clock is real time, so a frozen game
// still receives its adverts.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ad_networks.h"
#include "platform/math.h"

namespace straddle {

class Runtime;

struct AdSimConfig {
    double latency = 0.5;
    bool fill = true;
    double initLatency = 0.2;
    double closeAfter = 3.0;
    struct Entry {
        std::optional<bool> fill;
        std::optional<double> latency;
        SecondaryAds::CompletionState completion = SecondaryAds::CompletionState::Completed;
    };
    std::map<std::string, Entry> placements;

    bool fills(const std::string& id) const;
    double latencyOf(const std::string& id) const;
    SecondaryAds::CompletionState completionOf(const std::string& id) const;
};

/// Reads an --ads file's text; false with a message naming what is wrong.
bool parseAdSimConfig(const std::string& text, AdSimConfig& out, std::string& error);

class AdSimulation {
public:
    AdSimulation(Runtime& runtime, AdSimConfig config);
    ~AdSimulation();
    AdSimulation(const AdSimulation&) = delete;
    AdSimulation& operator=(const AdSimulation&) = delete;

    /// The simulation the platform functions use; null when none runs.
    static AdSimulation* current();

    /// Delivers what fell due and rebuilds the overlays; once a frame.
    void pump();
    /// True while a full-screen ad covers the screen (taps go to it alone).
    bool fullScreenShowing() const;
    const AdSimConfig& config() const { return config_; }

    // Primary network.
    void initializePrimary(std::function<void()> done);
    void track(const std::shared_ptr<PrimaryAds::BannerView>& view);
    void track(const std::shared_ptr<PrimaryAds::FullScreenAd>& ad);
    void requestLoad(PrimaryAds::BannerView& view);
    void requestLoad(PrimaryAds::FullScreenAd& ad);
    void shown(PrimaryAds::FullScreenAd& ad);

    // Secondary network.
    void initializeSecondary(const std::string& gameId, bool testMode);
    bool secondaryInitialized() const { return secondaryReady_; }
    void load(const std::string& placement, SecondaryAds::LoadListener* listener);
    void show(const std::string& placement, SecondaryAds::ShowListener* listener);
    void forget(const void* listener);
    void bannerPosition(SecondaryAds::Banner::Position p) { bannerPosition_ = p; }
    void bannerLoad(const std::string& placement, std::function<void()> onLoaded,
                    std::function<void(const std::string&)> onError);
    void bannerShow(const std::string& placement);
    void bannerHide(bool destroy);
    const std::string& secondaryGameId() const { return gameId_; }
    int secondaryInitializeRequests() const { return initRequests_; }
    bool secondaryBannerVisible() const { return bannerVisible_ && bannerLoaded_; }

private:
    double now() const;
    void deliverDue();
    void closeDueFullScreens();
    void buildOverlays();
    Rect bannerRect(PrimaryAds::AdSize size, PrimaryAds::AdPosition position) const;
    Rect secondaryBannerRect() const;
    void closeSecondaryShow();

    Runtime& rt_;
    AdSimConfig config_;

    /// An answer waiting for its time; `listener` is the object it will call, if any.
    struct Timed {
        double dueAt;
        const void* listener;
        std::function<void()> run;
    };
    void after(double seconds, const void* listener, std::function<void()> run);
    std::vector<Timed> timed_;    ///< in request order
    std::vector<Timed> running_;  ///< taken out of timed_ during one delivery

    std::vector<std::weak_ptr<PrimaryAds::BannerView>> banners_;
    std::vector<std::weak_ptr<PrimaryAds::FullScreenAd>> fullScreens_;

    bool secondaryInitRequested_ = false, secondaryReady_ = false;
    int initRequests_ = 0;
    std::string gameId_;
    bool testMode_ = false;
    struct PendingLoad {
        std::string placement;
        SecondaryAds::LoadListener* listener;
    };
    std::vector<PendingLoad> waitingForInit_;
    std::vector<std::string> loadedPlacements_;
    struct SecondaryShow {
        std::string placement;
        SecondaryAds::ShowListener* listener;
        double shownAt;
        bool closing = false;
    };
    std::optional<SecondaryShow> secondaryShow_;

    SecondaryAds::Banner::Position bannerPosition_ = SecondaryAds::Banner::Position::BottomCenter;
    bool bannerLoaded_ = false, bannerVisible_ = false, bannerLoading_ = false;
    std::string bannerPlacement_;
};

}  // namespace straddle
