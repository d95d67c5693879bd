#pragma once
// Whether the screen as laid out now fits the display it is on: what a player sees of the top
// layer (everything drawn after the last layer that covers the whole screen) is walked, and
// every fault is named with the objects' rectangles.

#include <string>
#include <vector>

namespace straddle {

/// The faults of the current screen on the current display (its size, DPI and safe area):
/// two touch targets that overlap, a target that covers a text not its own, a target or a text
/// outside the safe area, a text wider or taller than its box, a target smaller than
/// `leastMillimetres` a side (skipped while the DPI is unknown). Rectangles are given as
/// "[x,y WxH]" in screen pixels, origin top left. Empty when the screen fits.
std::vector<std::string> layoutFaults(float leastMillimetres);

}  // namespace straddle
