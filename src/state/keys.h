#pragma once
// Every saved-settings key, spelled exactly as the saved files hold them (misspellings
// included). Type and default are given with each; readers pass the default.

#include <string>

namespace straddle::keys {

inline constexpr const char* kLevelNumber = "level_number";              // int, 0: level the gameplay scene builds
inline constexpr const char* kLevelUnlock = "level_numberUnlock";        // int, 0: highest unlocked level entry, 0–27
inline constexpr const char* kMissionOpen = "MissionOpen";               // int, 0: open mission entries, 1–5
inline constexpr const char* kMission1LevelOpen = "Missio1_levelOpen";   // int, 0: kept within 1–8
inline constexpr const char* kMission2LevelOpen = "Missio2_levelOpen";
inline constexpr const char* kMission3LevelOpen = "Missio3_levelOpen";
inline constexpr const char* kMission4LevelOpen = "Missio4_levelOpen";
inline constexpr const char* kSelectedPlayer = "SelectedPlayer";         // int, 0: chosen mission / car index
inline constexpr const char* kPreviousPlayer = "PreviousPlayer";         // int, 0: car applied last
inline constexpr const char* kBundleIdentifier = "BundleIdentifier";     // string, "": store id
inline constexpr const char* kPrivacyPolicy = "PrivacyPolicy";           // string, "": address
inline constexpr const char* kMoreApps = "MoreApps";                     // string, "": address
inline constexpr const char* kDelayButtonsOnDialogs = "EnableDelayForbuttonsOnDialogs";           // int, 0
inline constexpr const char* kDelayLevelSelectionPanel = "EnableDelayForLevelSelectionLoadingPanel";  // int, 0
inline constexpr const char* kStart = "start";                           // int, 0: first-launch marker
inline constexpr const char* kMainBannerId = "MainBannerId";             // string, "": primary ad ids ...
inline constexpr const char* kMainNativeId = "MainNativeId";
inline constexpr const char* kMainInterstitialId = "MainInterstitialID";
inline constexpr const char* kMainRewardedId = "MainRewardedID";
inline constexpr const char* kMainBannerId01 = "MainBannerId01";
inline constexpr const char* kMainInterstitialId01 = "MainInterstitialID01";
inline constexpr const char* kMainRewardedId01 = "MainRewardedID01";
inline constexpr const char* kMainBannerId02 = "MainBannerId02";
inline constexpr const char* kMainInterstitialId02 = "MainInterstitialID02";
inline constexpr const char* kMainRewardedId02 = "MainRewardedID02";
inline constexpr const char* kTarsiId = "TarsiId";                       // string, "": secondary network game id
inline constexpr const char* kCash = "Cash";                             // int, 0: only logged

/// "Missio<k>_levelOpen" for mission k in 1..4; null otherwise.
inline const char* missionLevelOpen(int k) {
    switch (k) {
        case 1: return kMission1LevelOpen;
        case 2: return kMission2LevelOpen;
        case 3: return kMission3LevelOpen;
        case 4: return kMission4LevelOpen;
        default: return nullptr;
    }
}

}  // namespace straddle::keys

// ---- our own keys (results and options); prefixed so they can never meet a key above ----
namespace straddle::keys {

inline constexpr const char* kBestSecondsPrefix = "straddle.best_seconds.";  // int, 0: fastest win of level N, s
inline constexpr const char* kStarsPrefix = "straddle.stars.";               // int, 0: most stars won on level N, 0–3
inline constexpr const char* kMusicVolume = "straddle.music_volume";        // float, 1: 0–1
inline constexpr const char* kEffectsVolume = "straddle.effects_volume";    // float, 1: 0–1
inline constexpr const char* kButtonSize = "straddle.button_size";          // int, 1: 0 small, 1 medium, 2 large
inline constexpr const char* kSteeringSide = "straddle.steering_side";      // int, 0: 0 steer left, 1 steer right
inline constexpr const char* kCameraDistance = "straddle.camera_distance";  // int, 0: 0 near, 1 far
inline constexpr const char* kGhostCar = "straddle.ghost_car";              // int, 0: 1 shows the best run's ghost

inline std::string bestSecondsKey(int level) { return kBestSecondsPrefix + std::to_string(level); }
inline std::string starsKey(int level) { return kStarsPrefix + std::to_string(level); }

}  // namespace straddle::keys
