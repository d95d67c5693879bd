#pragma once
// The sound device behind AudioSource: SDL_mixer, opened by the window. Without it (headless,
// or no audio device) sources still count their plays and time their clips, silently.

#include <string>

namespace straddle::audio {

/// Opens the mixer; false with the reason when there is no usable device (the game goes on
/// silently).
bool openDevice(const std::string& assetsDir, std::string& error);
void closeDevice();
bool deviceOpen();

/// Length of assets/audio/NAME.wav in seconds from its header; 0 when missing or unreadable.
double clipSeconds(const std::string& assetsDir, const std::string& name);

/// A clip name is a file stem under assets/audio: no path separators or parent steps.
bool validClipName(const std::string& name);

}  // namespace straddle::audio
