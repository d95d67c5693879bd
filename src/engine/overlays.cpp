/*
 * Holds the one shared overlay list and offers each tap to the overlays from last drawn to first.
 * A hit on a close box counts as taken even without a callback.
 */
#include "engine/overlays.h"

#include <algorithm>

namespace straddle {

std::vector<Overlay>& overlays() {
    static std::vector<Overlay> list;
    return list;
}

Rect closeBoxOf(const Overlay& o) {
    // A 1000 x 500 overlay gets 500 * 0.12 = 60 pixels; a 300 x 200 one gets the minimum of 56.
    float side = std::max(56.0f, std::min(o.rect.width, o.rect.height) * 0.12f);
    return {o.rect.x + o.rect.width - side - 8, o.rect.y + 8, side, side};
}

bool tapOverlays(Vec2 p) {
    auto& list = overlays();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->hasCloseBox && closeBoxOf(*it).contains(p)) {
            if (it->onClose) {
                auto close = it->onClose;  // the callback may change the list
                close();
            }
            return true;
        }
    }
    return false;
}

}  // namespace straddle
