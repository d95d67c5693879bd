#pragma once
// Pictures that outside services draw above every scene (banners, full-screen adverts). The
// services fill the list each frame; the window draws it last; taps on a close box go back to
// whoever put the overlay there.

#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace straddle {

struct Overlay {
    Rect rect;            ///< screen pixels, origin top left
    Color color;          ///< background
    std::string title;    ///< large text in the middle
    std::string detail;   ///< small text below it
    bool hasCloseBox = false;
    std::function<void()> onClose;  ///< run on the frame loop when the close box is tapped
};

/// The overlays of the current frame, drawn in order.
std::vector<Overlay>& overlays();
/// The close box of an overlay (top right, 9 mm on a phone): where the window hit-tests taps.
Rect closeBoxOf(const Overlay& overlay);
/// Runs the onClose of the topmost overlay whose close box contains the point; true if one did.
bool tapOverlays(Vec2 pointTopLeft);

}  // namespace straddle
