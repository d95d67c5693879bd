#pragma once
// The two ad networks as the game sees them. Every notification arrives on the frame loop.
// Without a running network (tests without services) nothing ever loads: loads simply never
// report, shows do nothing, and the is-loaded queries answer false.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace straddle {

// ---------------------------------------------------------------- primary network
namespace PrimaryAds {

enum class AdSize { Banner, MediumRectangle, SmartBanner };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// Width and height in density-independent pixels (SmartBanner: 0 width means full width).
struct Dimensions { int width, height; };
Dimensions dimensionsOf(AdSize size);

/// An ad request; built fresh for each load.
struct AdRequest {};
/// The arguments of a loaded notification (nothing the game reads).
struct AdEventArgs {};

/// Starts the network; `done` runs on the frame loop once it is ready.
void initialize(std::function<void()> done);

class BannerView {
public:
    using LoadedHandler = std::function<void(BannerView& sender, const AdEventArgs& args)>;

    /// A hidden, unloaded banner for an ad unit id, size and screen position.
    static std::shared_ptr<BannerView> create(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    /// Attaches a handler to the loaded notification.
    void onAdLoaded(LoadedHandler handler);
    void loadAd(const AdRequest& request);
    void show();
    void hide();
    /// Takes the banner off the network for good; a destroyed view never shows again.
    void destroy();

    const std::string& adUnitId() const { return id_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool isVisible() const { return visible_ && !destroyed_; }
    bool isLoaded() const { return loaded_; }
    bool isDestroyed() const { return destroyed_; }

    // Network side.
    void deliverLoaded();

private:
    BannerView(std::string id, AdSize size, AdPosition position);
    std::string id_;
    AdSize size_;
    AdPosition position_;
    bool visible_ = false, loaded_ = false, destroyed_ = false;
    std::vector<LoadedHandler> loadedHandlers_;
};

/// A full-screen ad (interstitial or rewarded): load, ask whether it has loaded, show.
class FullScreenAd {
public:
    enum class Kind { Interstitial, Rewarded };
    ~FullScreenAd();
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    void loadAd(const AdRequest& request);
    /// True once an ad has arrived and until it is shown.
    bool isLoaded() const { return loaded_ && !destroyed_; }
    /// Shows the ad above everything when it has loaded; does nothing otherwise.
    void show();
    void destroy();

    const std::string& adUnitId() const { return id_; }
    Kind kind() const { return kind_; }
    bool isShowing() const { return showing_; }
    bool isDestroyed() const { return destroyed_; }

    // Network side.
    void deliverLoaded() { if (!destroyed_) loaded_ = true; }
    void closed() { showing_ = false; }
    double shownAt = 0;

protected:
    FullScreenAd(std::string id, Kind kind);

private:
    std::string id_;
    Kind kind_;
    bool loaded_ = false, showing_ = false, destroyed_ = false;
};

class InterstitialAd : public FullScreenAd {
public:
    static std::shared_ptr<InterstitialAd> create(std::string adUnitId);
    explicit InterstitialAd(std::string id) : FullScreenAd(std::move(id), Kind::Interstitial) {}
};

class RewardedAd : public FullScreenAd {
public:
    static std::shared_ptr<RewardedAd> create(std::string adUnitId);
    explicit RewardedAd(std::string id) : FullScreenAd(std::move(id), Kind::Rewarded) {}
};

}  // namespace PrimaryAds

// ---------------------------------------------------------------- secondary network
namespace SecondaryAds {

enum class LoadError { NotInitialized, NoFill, Timeout, Internal, InvalidArgument };
enum class ShowError { NotInitialized, NotReady, Internal, InvalidArgument };
enum class CompletionState { Skipped, Completed, Unknown };

std::string_view nameOf(LoadError e);
std::string_view nameOf(ShowError e);
std::string_view nameOf(CompletionState s);

class LoadListener {
public:
    virtual ~LoadListener();
    virtual void onPlacementLoaded(const std::string& placementId) = 0;
    virtual void onPlacementFailedToLoad(const std::string& placementId, LoadError error,
                                         const std::string& message) = 0;
};

class ShowListener {
public:
    virtual ~ShowListener();
    virtual void onShowStarted(const std::string& placementId) = 0;
    virtual void onShowClicked(const std::string& placementId) = 0;
    virtual void onShowFailed(const std::string& placementId, ShowError error, const std::string& message) = 0;
    virtual void onShowCompleted(const std::string& placementId, CompletionState state) = 0;
};

/// Starts the network for a game id. With explicit loading, placements load only on request.
void initialize(const std::string& gameId, bool testMode, bool explicitLoading);
bool isInitialized();
/// Loads a placement; the listener hears the outcome on the frame loop. A listener destroyed
/// before then is forgotten (its destructor tells the network).
void load(const std::string& placementId, LoadListener* listener);
/// Shows a loaded placement full screen; the listener hears start, clicks and completion.
void show(const std::string& placementId, ShowListener* listener);

namespace Banner {
enum class Position { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };
void setPosition(Position position);
/// Loads the network's banner placement; exactly one of the callbacks runs, on the frame loop.
void load(const std::string& placementId, std::function<void()> onLoaded,
          std::function<void(const std::string& message)> onError);
/// Shows the banner placement (loading it first when needed).
void show(const std::string& placementId);
/// Hides the banner; with `destroy` it must be loaded again before it shows.
void hide(bool destroy);
}  // namespace Banner

}  // namespace SecondaryAds

}  // namespace straddle
