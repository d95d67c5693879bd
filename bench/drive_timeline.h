#pragma once
// A drive as the car's physics step sees it: the pedal and steering values the two on-screen
// controls leave for every frame. Recorded by playing a drive script (tests/scenarios/
// level_NN_drive.txt) through the real game, so that the controls' ramps and the dialogs' timing
// are the game's own; played back by bench_peer and, from the same file, by the peer engine.
//
// The file: one frame a line, "pedal steer", from the first frame the game controls are shown
// to the script's end.

#include <string>
#include <vector>

namespace straddle {

struct DriveFrame {
    float pedal = 0;
    float steer = 0;
};

/// Plays `scriptPath` headless from the start-up scene with a fresh data folder; fills `frames`.
/// False, with why, when the script cannot be read or parsed, fails an expectation, or never
/// shows the game controls.
bool recordDrive(const std::string& assets, const std::string& scriptPath, std::vector<DriveFrame>& frames,
                 std::string& why);

bool writeTimeline(const std::string& path, const std::vector<DriveFrame>& frames, std::string& why);
/// False, with the line that is wrong, on anything but two numbers a line.
bool readTimeline(const std::string& path, std::vector<DriveFrame>& frames, std::string& why);

}  // namespace straddle
