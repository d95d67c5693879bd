/*
 * Simulates two ad networks against the real clock, so that the free functions at the bottom
 * behave like network calls without any network. Those functions forward to the one current
 * AdSimulation and do nothing when there is none. Requests turn into closures with a due time, and
 * pump(), run once a frame, calls the due ones, closes expired full-screen ads in headless runs
 * and rebuilds the overlay list from the resulting state. Primary ads are objects held here by
 * weak pointer, while the secondary network is addressed by placement name and raw listener
 * pointers, which listeners withdraw when they are destroyed.
 */
#include "services/ad_simulation.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/overlays.h"
#include "engine/runtime.h"
#include "platform/engine.h"

namespace straddle {

using json = nlohmann::json;
using namespace PrimaryAds;
using SecondaryAds::CompletionState;
using SecondaryAds::LoadError;
using SecondaryAds::ShowError;

namespace {
// Set by the constructor and cleared by the destructor, it is the link between the free platform
// functions and the running simulation.
AdSimulation* gCurrent = nullptr;

// An absent key counts as success and leaves `out` alone, so the caller's default survives. Both
// ends of the range are accepted: 0 and 3600 pass, -1 and 3601 fail. `where` is put in front of
// the message to say which placement is at fault, and is empty for top-level settings.
bool readNumber(const json& j, const char* key, double& out, std::string& error, const std::string& where) {
    if (!j.contains(key)) return true;
    const json& v = j.at(key);
    // The type test comes first because get<double>() throws on a value such as a string.
    if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 3600) {
        error = where + "\"" + key + "\" must be a number of seconds between 0 and 3600";
        return false;
    }
    out = v.get<double>();
    return true;
}

bool readFlag(const json& j, const char* key, bool& out, std::string& error, const std::string& where) {
    if (!j.contains(key)) return true;
    if (!j.at(key).is_boolean()) {
        error = where + "\"" + key + "\" must be true or false";
        return false;
    }
    out = j.at(key).get<bool>();
    return true;
}
}  // namespace

// ------------------------------------------------------------------ configuration

bool AdSimConfig::fills(const std::string& id) const {
    if (id.empty()) return false;  // no network serves an ad unit without a name
    auto it = placements.find(id);
    return it != placements.end() && it->second.fill ? *it->second.fill : fill;
}

// Falls back in two steps: a placement that is listed without its own latency uses the global one,
// just like a placement that is not listed. With a global 0.5 and an entry {"fill": false}, the
// answer is still 0.5.
double AdSimConfig::latencyOf(const std::string& id) const {
    auto it = placements.find(id);
    return it != placements.end() && it->second.latency ? *it->second.latency : latency;
}

CompletionState AdSimConfig::completionOf(const std::string& id) const {
    auto it = placements.find(id);
    return it != placements.end() ? it->second.completion : CompletionState::Completed;
}

// Settings are collected in a local config and moved to `out` only at the very end, so a failed
// parse leaves the caller's config as it was. Unknown keys are errors, which makes a misspelt
// setting visible instead of silently leaving the default in force.
bool parseAdSimConfig(const std::string& text, AdSimConfig& out, std::string& error) {
    // With exceptions turned off, malformed text gives a discarded value, which the next test
    // catches together with valid JSON that is not an object, such as an array.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    AdSimConfig c;
    for (auto& [key, value] : j.items())
        if (key != "latency" && key != "fill" && key != "initLatency" && key != "closeAfter" && key != "placements") {
            error = "unknown setting \"" + key + "\"";
            return false;
        }
    if (!readNumber(j, "latency", c.latency, error, "") || !readFlag(j, "fill", c.fill, error, "") ||
        !readNumber(j, "initLatency", c.initLatency, error, "") ||
        !readNumber(j, "closeAfter", c.closeAfter, error, ""))
        return false;
    if (j.contains("placements")) {
        const json& p = j.at("placements");
        if (!p.is_object()) {
            error = "\"placements\" must be an object of id -> settings";
            return false;
        }
        for (auto& [id, entry] : p.items()) {
            std::string where = "placement \"" + id + "\": ";
            if (!entry.is_object()) {
                error = where + "must be an object";
                return false;
            }
            AdSimConfig::Entry e;
            for (auto& [key, value] : entry.items())
                if (key != "fill" && key != "latency" && key != "completion") {
                    error = where + "unknown setting \"" + key + "\"";
                    return false;
                }
            bool fill = c.fill;
            double latency = c.latency;
            // The optional is filled only when the key is present; an empty one is what tells
            // fills() to use the global setting. The same holds for latency below.
            if (entry.contains("fill")) {
                if (!readFlag(entry, "fill", fill, error, where)) return false;
                e.fill = fill;
            }
            if (entry.contains("latency")) {
                if (!readNumber(entry, "latency", latency, error, where)) return false;
                e.latency = latency;
            }
            if (entry.contains("completion")) {
                const json& v = entry.at("completion");
                std::string s = v.is_string() ? v.get<std::string>() : "";
                // The match is exact, including case: "skipped" is rejected.
                if (s == "Completed") e.completion = CompletionState::Completed;
                else if (s == "Skipped") e.completion = CompletionState::Skipped;
                else if (s == "Unknown") e.completion = CompletionState::Unknown;
                else {
                    error = where + "\"completion\" must be \"Completed\", \"Skipped\" or \"Unknown\"";
                    return false;
                }
            }
            c.placements[id] = e;
        }
    }
    out = std::move(c);
    return true;
}

// ------------------------------------------------------------------ simulation

AdSimulation::AdSimulation(Runtime& runtime, AdSimConfig config) : rt_(runtime), config_(std::move(config)) {
    // The newest simulation takes over as the current one.
    gCurrent = this;
}

AdSimulation::~AdSimulation() {
    // If a later simulation has already taken over, it must stay current when this one goes.
    if (gCurrent == this) gCurrent = nullptr;
    // The overlay list outlives this object, and the entry for a secondary show holds a closure
    // over `this`, so the entries must go with it.
    overlays().clear();
}

AdSimulation* AdSimulation::current() { return gCurrent; }

double AdSimulation::now() const { return rt_.realClock(); }

// Nothing is ever called from here; even a delay of 0 waits for a pump(). Closures may capture
// `this` because the queue belongs to the simulation. Pass the listener whenever the closure calls
// one, since forget() finds entries by that pointer.
void AdSimulation::after(double seconds, const void* listener, std::function<void()> run) {
    timed_.push_back({now() + seconds, listener, std::move(run)});
}

// The order matters within a frame: a banner whose load is delivered now is drawn now, and a
// full-screen ad closed now no longer gets an overlay.
void AdSimulation::pump() {
    deliverDue();
    if (rt_.options().headless) closeDueFullScreens();
    buildOverlays();
}

void AdSimulation::deliverDue() {
    // Answers queued while these run (a load that shows at once) wait for the next frame.
    double t = now() + 1e-9;
    // The stable partition keeps request order among the due answers, even where their due times
    // differ. If A is due at 1.5 and B, requested later, at 1.1, a frame at 1.6 delivers A before
    // B.
    auto firstLater = std::stable_partition(timed_.begin(), timed_.end(), [t](const Timed& x) { return x.dueAt <= t; });
    // The batch lives in a member rather than a local so that forget() can still reach answers
    // that have not run yet when a callback destroys a listener.
    running_.assign(std::make_move_iterator(timed_.begin()), std::make_move_iterator(firstLater));
    timed_.erase(timed_.begin(), firstLater);
    for (size_t i = 0; i < running_.size(); ++i) {
        // Moving the closure out first keeps it alive while it runs; otherwise a callback that
        // deletes its own listener would make forget() destroy the very closure being executed.
        auto run = std::move(running_[i].run);
        // Empty here means that forget() has cancelled the answer.
        if (run) run();
    }
    running_.clear();
}

// Called from the listener destructors, after which the pointer must not be used again. Queued
// answers are blanked instead of erased, because deliverDue() may be walking running_ at that
// moment. Cancelling a load answer drops all of it, so its placement is not marked as loaded
// either.
void AdSimulation::forget(const void* listener) {
    for (auto* list : {&timed_, &running_})
        for (auto& t : *list)
            if (t.listener == listener) t.run = nullptr;
    std::erase_if(waitingForInit_, [&](const PendingLoad& p) { return p.listener == listener; });
    // The show itself stays on screen and can still be closed; it just has nobody left to tell.
    if (secondaryShow_ && secondaryShow_->listener == listener) secondaryShow_->listener = nullptr;
}

bool AdSimulation::fullScreenShowing() const {
    if (secondaryShow_) return true;
    for (auto& w : fullScreens_)
        if (auto ad = w.lock(); ad && ad->isShowing()) return true;
    return false;
}

// ---- primary

void AdSimulation::initializePrimary(std::function<void()> done) {
    // Deferred so that `done` runs from a later delivery and not inside the caller's initialize().
    after(0, nullptr, [done = std::move(done)] {
        if (done) done();
    });
}

// Has to happen before requestLoad(), which looks the view up in this list. Holding it weakly
// leaves its lifetime to the game, and expired entries are swept out on each new registration.
void AdSimulation::track(const std::shared_ptr<BannerView>& view) {
    std::erase_if(banners_, [](auto& w) { return w.expired(); });
    banners_.push_back(view);
}

void AdSimulation::track(const std::shared_ptr<FullScreenAd>& ad) {
    std::erase_if(fullScreens_, [](auto& w) { return w.expired(); });
    fullScreens_.push_back(ad);
}

void AdSimulation::requestLoad(BannerView& view) {
    if (!config_.fills(view.adUnitId())) return;  // the primary network does not report failures
    // The reference alone cannot tell whether the view still exists when the answer falls due, so
    // the matching weak pointer is found by address and captured instead. A view created while no
    // simulation was current is not in the list and gets no answer.
    for (auto& w : banners_)
        if (auto v = w.lock(); v.get() == &view) {
            after(config_.latencyOf(view.adUnitId()), nullptr, [w] {
                if (auto v = w.lock(); v && !v->isDestroyed()) v->deliverLoaded();
            });
            return;
        }
}

void AdSimulation::requestLoad(FullScreenAd& ad) {
    if (!config_.fills(ad.adUnitId())) return;
    // As for banners, the pending answer holds only a weak pointer, so it does not keep a dropped
    // ad alive.
    for (auto& w : fullScreens_)
        if (auto a = w.lock(); a.get() == &ad) {
            after(config_.latencyOf(ad.adUnitId()), nullptr, [w] {
                if (auto a = w.lock()) a->deliverLoaded();
            });
            return;
        }
}

// The start time is what closeDueFullScreens() measures closeAfter from.
void AdSimulation::shown(FullScreenAd& ad) { ad.shownAt = now(); }

// ---- secondary

void AdSimulation::initializeSecondary(const std::string& gameId, bool testMode) {
    // Counts every request, including the repeats that the next line ignores.
    ++initRequests_;
    if (secondaryReady_ || secondaryInitRequested_) return;
    // While this is set, load() parks its requests in waitingForInit_ instead of failing them. It
    // is cleared when the answer arrives, so after a failed start a later call can try again.
    secondaryInitRequested_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
    after(config_.initLatency, nullptr, [this] {
        secondaryInitRequested_ = false;
        std::vector<PendingLoad> waiting;
        // Emptying the member first means the loop below works on a private list that no callback
        // can change.
        waiting.swap(waitingForInit_);
        if (gameId_.empty()) {
            Log::error("ads: the secondary network cannot start without a game id");
            for (auto& p : waiting)
                after(0, p.listener, [p] { p.listener->onPlacementFailedToLoad(p.placement, LoadError::NotInitialized, "no game id"); });
            return;
        }
        // Must precede the loop: the requested flag is already cleared, so load() would otherwise
        // answer each parked request with NotInitialized. A parked load pays its latency from this
        // point; with the defaults it is answered about 0.2 + 0.5 = 0.7 seconds after
        // initialisation was requested.
        secondaryReady_ = true;
        for (auto& p : waiting) load(p.placement, p.listener);
    });
}

// There are three outcomes: parked while initialisation is under way, failed at the next delivery
// if it was never requested or did not succeed, and otherwise answered after the placement's
// latency with a fill or NoFill.
void AdSimulation::load(const std::string& placement, SecondaryAds::LoadListener* listener) {
    if (!secondaryReady_ && secondaryInitRequested_) {
        waitingForInit_.push_back({placement, listener});  // served once the network is up
        return;
    }
    if (!secondaryReady_) {
        after(0, listener, [placement, listener] {
            if (listener) listener->onPlacementFailedToLoad(placement, LoadError::NotInitialized, "the network is not initialised");
        });
        return;
    }
    if (config_.fills(placement)) {
        after(config_.latencyOf(placement), listener, [this, placement, listener] {
            // Loading the same placement twice still leaves one entry, so it allows one show and
            // not two.
            if (std::find(loadedPlacements_.begin(), loadedPlacements_.end(), placement) == loadedPlacements_.end())
                loadedPlacements_.push_back(placement);
            if (listener) listener->onPlacementLoaded(placement);
        });
    } else {
        after(config_.latencyOf(placement), listener, [placement, listener] {
            if (listener) listener->onPlacementFailedToLoad(placement, LoadError::NoFill, "no fill for " + placement);
        });
    }
}

void AdSimulation::show(const std::string& placement, SecondaryAds::ShowListener* listener) {
    // Failures are queued like successes, so a listener is never called from inside its own show()
    // call.
    auto fail = [&](std::string why) {
        after(0, listener, [placement, listener, why] {
            if (listener) listener->onShowFailed(placement, ShowError::NotReady, why);
        });
    };
    if (secondaryShow_) return fail("another ad is on screen");
    auto it = std::find(loadedPlacements_.begin(), loadedPlacements_.end(), placement);
    if (it == loadedPlacements_.end()) return fail("placement " + placement + " is not loaded");
    // A load is used up by a show; showing the placement again needs a new load.
    loadedPlacements_.erase(it);
    // The ad occupies the screen at once, before onShowStarted is delivered, so a second show() in
    // the same frame is refused.
    secondaryShow_ = SecondaryShow{placement, listener, now()};
    after(0, listener, [placement, listener] {
        if (listener) listener->onShowStarted(placement);
    });
}

void AdSimulation::closeSecondaryShow() {
    if (!secondaryShow_) return;
    // Copied because the reset destroys the original, and reset before the completion is delivered
    // so that the listener can show the next ad from onShowCompleted. The copied listener pointer
    // stays covered by forget(), since the queued answer is registered under it.
    SecondaryShow s = *secondaryShow_;
    secondaryShow_.reset();
    CompletionState state = config_.completionOf(s.placement);
    after(0, s.listener, [s, state] {
        if (s.listener) s.listener->onShowCompleted(s.placement, state);
    });
}

void AdSimulation::bannerLoad(const std::string& placement, std::function<void()> onLoaded,
                              std::function<void(const std::string&)> onError) {
    bannerLoading_ = true;
    bool fills = config_.fills(placement);
    // Whether the placement fills was settled at request time. Without a fill, bannerLoaded_ and
    // bannerPlacement_ keep their values, so a banner loaded earlier remains.
    after(config_.latencyOf(placement), nullptr, [this, placement, fills, onLoaded, onError] {
        bannerLoading_ = false;
        if (fills) {
            bannerLoaded_ = true;
            bannerPlacement_ = placement;
            if (onLoaded) onLoaded();
        } else if (onError) {
            onError("no fill for banner " + placement);
        }
    });
}

void AdSimulation::bannerShow(const std::string& placement) {
    // Records the wish to be visible even when nothing is loaded; the banner then appears once a
    // load succeeds, because secondaryBannerVisible() needs both flags.
    bannerVisible_ = true;
    // Showing without a prior load starts one without callbacks. A load already in flight is left
    // to finish rather than doubled.
    if ((!bannerLoaded_ || bannerPlacement_ != placement) && !bannerLoading_) bannerLoad(placement, {}, {});
}

void AdSimulation::bannerHide(bool destroy) {
    bannerVisible_ = false;
    // A plain hide keeps the loaded banner, so showing the same placement again is immediate;
    // after a destroy, bannerShow() has to load again.
    if (destroy) bannerLoaded_ = false;
}

// ---- drawing

void AdSimulation::closeDueFullScreens() {
    // Runs in headless mode only; elsewhere the overlay's closure does the closing. With
    // closeAfter at 3, an ad shown at 10.0 closes in the first pump at or after 13.0.
    double t = now();
    for (auto& w : fullScreens_)
        if (auto ad = w.lock(); ad && ad->isShowing() && t - ad->shownAt >= config_.closeAfter) ad->closed();
    if (secondaryShow_ && t - secondaryShow_->shownAt >= config_.closeAfter) closeSecondaryShow();
}

Rect AdSimulation::bannerRect(AdSize size, AdPosition position) const {
    float W = static_cast<float>(rt_.input().width()), H = static_cast<float>(rt_.input().height());
    // Scales sizes given for a 360-unit-wide phone, never below 1. On a 1080 x 1920 screen the
    // factor is 3, so a 320 x 50 banner becomes 960 x 150, and at Bottom its corner lies at ((1080
    // - 960) / 2, 1920 - 150) = (60, 1770).
    float s = std::max(1.0f, std::min(W, H) / 360.0f);  // phone-like density
    Dimensions d = dimensionsOf(size);
    // A width of 0 from dimensionsOf() stands for the full screen width; the height is scaled in
    // either case.
    float w = d.width > 0 ? d.width * s : W, h = d.height * s;
    float left = 0, centre = (W - w) / 2, right = W - w, top = 0, middle = (H - h) / 2, bottom = H - h;
    switch (position) {
        case AdPosition::Top: return {centre, top, w, h};
        case AdPosition::Bottom: return {centre, bottom, w, h};
        case AdPosition::TopLeft: return {left, top, w, h};
        case AdPosition::TopRight: return {right, top, w, h};
        case AdPosition::BottomLeft: return {left, bottom, w, h};
        case AdPosition::BottomRight: return {right, bottom, w, h};
        case AdPosition::Center: return {centre, middle, w, h};
    }
    return {left, top, w, h};
}

Rect AdSimulation::secondaryBannerRect() const {
    using P = SecondaryAds::Banner::Position;
    // Translates to the primary network's positions so that both networks share the layout in
    // bannerRect().
    static const std::pair<P, AdPosition> map[] = {
        {P::TopLeft, AdPosition::TopLeft},       {P::TopCenter, AdPosition::Top},
        {P::TopRight, AdPosition::TopRight},     {P::BottomLeft, AdPosition::BottomLeft},
        {P::BottomCenter, AdPosition::Bottom},   {P::BottomRight, AdPosition::BottomRight},
        {P::Center, AdPosition::Center}};
    for (auto& [from, to] : map)
        if (from == bannerPosition_) return bannerRect(AdSize::Banner, to);
    return bannerRect(AdSize::Banner, AdPosition::Bottom);
}

// The list is rebuilt from scratch each frame, so hiding, closing or destroying an ad only has to
// change its state. Banners are appended first and full-screen ads after them.
void AdSimulation::buildOverlays() {
    auto& list = overlays();
    list.clear();
    for (auto& w : banners_) {
        auto v = w.lock();
        // Visible and loaded are independent: a view may be shown before its load is answered, and
        // it gets an overlay only once both hold.
        if (!v || !v->isVisible() || !v->isLoaded()) continue;
        list.push_back({bannerRect(v->size(), v->position()), {0.16f, 0.22f, 0.32f, 0.95f}, "Advertisement",
                        v->adUnitId(), false, {}});
    }
    if (secondaryBannerVisible())
        list.push_back({secondaryBannerRect(), {0.30f, 0.18f, 0.36f, 0.95f}, "Advertisement", bannerPlacement_, false, {}});
    Rect screen{0, 0, static_cast<float>(rt_.input().width()), static_cast<float>(rt_.input().height())};
    for (auto& w : fullScreens_) {
        auto ad = w.lock();
        if (!ad || !ad->isShowing()) continue;
        // The overlay's closure holds the ad weakly, so an entry in the list does not prolong the
        // ad's life.
        std::weak_ptr<FullScreenAd> weak = ad;
        const char* kind = ad->kind() == FullScreenAd::Kind::Interstitial ? "interstitial " : "rewarded ";
        list.push_back({screen, {0.05f, 0.06f, 0.09f, 0.97f}, "Advertisement", kind + ad->adUnitId(), true, [weak] {
                            if (auto a = weak.lock()) a->closed();
                        }});
    }
    if (secondaryShow_)
        list.push_back({screen, {0.08f, 0.05f, 0.10f, 0.97f}, "Advertisement", secondaryShow_->placement, true,
                        [this] { closeSecondaryShow(); }});
}

// ------------------------------------------------------------------ platform side

namespace PrimaryAds {

Dimensions dimensionsOf(AdSize size) {
    switch (size) {
        case AdSize::Banner: return {320, 50};
        case AdSize::MediumRectangle: return {300, 250};
        // Zero width tells bannerRect() to span the screen.
        case AdSize::SmartBanner: return {0, 50};
    }
    return {320, 50};
}

void initialize(std::function<void()> done) {
    // With no simulation running, `done` is dropped without being called.
    if (auto* s = AdSimulation::current()) s->initializePrimary(std::move(done));
}

BannerView::BannerView(std::string id, AdSize size, AdPosition position)
    : id_(std::move(id)), size_(size), position_(position) {}
BannerView::~BannerView() = default;

std::shared_ptr<BannerView> BannerView::create(std::string adUnitId, AdSize size, AdPosition position) {
    std::shared_ptr<BannerView> view(new BannerView(std::move(adUnitId), size, position));
    // Registration happens only here, so later loads depend on a simulation being current at
    // creation.
    if (auto* s = AdSimulation::current()) s->track(view);
    return view;
}

void BannerView::onAdLoaded(LoadedHandler handler) { loadedHandlers_.push_back(std::move(handler)); }

void BannerView::loadAd(const AdRequest&) {
    if (destroyed_) return;
    if (auto* s = AdSimulation::current()) s->requestLoad(*this);
}

void BannerView::show() {
    // Destruction is final: a destroyed view cannot be made visible or loaded again.
    if (!destroyed_) visible_ = true;
}
void BannerView::hide() { visible_ = false; }
void BannerView::destroy() {
    destroyed_ = true;
    visible_ = false;
}

void BannerView::deliverLoaded() {
    // Checked here too because destroy() can come between the request and its answer.
    if (destroyed_) return;
    loaded_ = true;
    // The copy keeps the loop's iterators valid if the member vector grows; a handler attached
    // during delivery is first called for the next load.
    auto handlers = loadedHandlers_;  // a handler may attach another
    for (auto& h : handlers)
        if (h) h(*this, AdEventArgs{});
}

FullScreenAd::FullScreenAd(std::string id, Kind kind) : id_(std::move(id)), kind_(kind) {}
FullScreenAd::~FullScreenAd() = default;

void FullScreenAd::loadAd(const AdRequest&) {
    if (destroyed_) return;
    if (auto* s = AdSimulation::current()) s->requestLoad(*this);
}

void FullScreenAd::show() {
    if (!isLoaded()) return;
    auto* s = AdSimulation::current();
    if (!s) return;
    // Showing the ad again takes another loadAd() and its answer.
    loaded_ = false;  // one ad, one showing
    showing_ = true;
    s->shown(*this);
}

void FullScreenAd::destroy() {
    destroyed_ = true;
    loaded_ = false;
    // Dropping this flag is enough to take the ad off the screen, as the next pump builds no
    // overlay for it.
    showing_ = false;
}

std::shared_ptr<InterstitialAd> InterstitialAd::create(std::string adUnitId) {
    auto ad = std::make_shared<InterstitialAd>(std::move(adUnitId));
    // The cast pointer shares ownership with `ad`, so the weak pointer kept by track() expires
    // together with the ad.
    if (auto* s = AdSimulation::current()) s->track(std::static_pointer_cast<FullScreenAd>(ad));
    return ad;
}

std::shared_ptr<RewardedAd> RewardedAd::create(std::string adUnitId) {
    auto ad = std::make_shared<RewardedAd>(std::move(adUnitId));
    if (auto* s = AdSimulation::current()) s->track(std::static_pointer_cast<FullScreenAd>(ad));
    return ad;
}

}  // namespace PrimaryAds

namespace SecondaryAds {

std::string_view nameOf(LoadError e) {
    switch (e) {
        case LoadError::NotInitialized: return "NOT_INITIALIZED";
        case LoadError::NoFill: return "NO_FILL";
        case LoadError::Timeout: return "TIMEOUT";
        case LoadError::Internal: return "INTERNAL_ERROR";
        case LoadError::InvalidArgument: return "INVALID_ARGUMENT";
    }
    // Reached only by a value outside the enumerators listed above.
    return "UNKNOWN";
}

std::string_view nameOf(ShowError e) {
    switch (e) {
        case ShowError::NotInitialized: return "NOT_INITIALIZED";
        case ShowError::NotReady: return "NOT_READY";
        case ShowError::Internal: return "INTERNAL_ERROR";
        case ShowError::InvalidArgument: return "INVALID_ARGUMENT";
    }
    return "UNKNOWN";
}

std::string_view nameOf(CompletionState s) {
    switch (s) {
        case CompletionState::Skipped: return "SKIPPED";
        case CompletionState::Completed: return "COMPLETED";
        case CompletionState::Unknown: return "UNKNOWN";
    }
    return "UNKNOWN";
}

LoadListener::~LoadListener() {
    // Withdraws this listener from queued answers and parked loads, which hold it as a raw
    // pointer. An object deriving from both listener types has two base addresses, and each base
    // destructor withdraws its own.
    if (auto* s = AdSimulation::current()) s->forget(this);
}
ShowListener::~ShowListener() {
    if (auto* s = AdSimulation::current()) s->forget(this);
}

void initialize(const std::string& gameId, bool testMode, bool) {
    if (auto* s = AdSimulation::current()) s->initializeSecondary(gameId, testMode);
}
bool isInitialized() {
    auto* s = AdSimulation::current();
    // Stays false while initialisation is pending, and also after it failed for want of a game id.
    return s && s->secondaryInitialized();
}
void load(const std::string& placementId, LoadListener* listener) {
    if (auto* s = AdSimulation::current()) s->load(placementId, listener);
}
void show(const std::string& placementId, ShowListener* listener) {
    // Without a simulation the listener hears nothing, not even a failure.
    if (auto* s = AdSimulation::current()) s->show(placementId, listener);
}

namespace Banner {
void setPosition(Position position) {
    // Takes effect at the next overlay rebuild, also for a banner that is already on screen.
    if (auto* s = AdSimulation::current()) s->bannerPosition(position);
}
void load(const std::string& placementId, std::function<void()> onLoaded,
          std::function<void(const std::string&)> onError) {
    if (auto* s = AdSimulation::current()) s->bannerLoad(placementId, std::move(onLoaded), std::move(onError));
}
void show(const std::string& placementId) {
    if (auto* s = AdSimulation::current()) s->bannerShow(placementId);
}
void hide(bool destroy) {
    if (auto* s = AdSimulation::current()) s->bannerHide(destroy);
}
}  // namespace Banner

}  // namespace SecondaryAds

}  // namespace straddle
