#pragma once
// The build order of the scenes. Indices 0–2 are only ever loaded by index, the level screen
// and the gameplay scene by name.

namespace straddle::scenes {

inline constexpr int kStartup = 0;          // the ad manager's scene; leaves to 1 after 3 s
inline constexpr int kMainMenu = 1;
inline constexpr int kMissionSelection = 2;
inline constexpr int kLevelSelectionIndex = 3;
inline constexpr const char* kLevelSelection = "LevelSelection_A22";
inline constexpr const char* kGamePlay = "GamePlay_A22";  // build index 4

}  // namespace straddle::scenes
