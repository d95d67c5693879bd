/*
 * Works out the close button's visibility afresh at creation and on every update, so a later
 * change of picture is followed.
 */
#include "ads/MiniAd_Hide.h"

#include "platform/object.h"
#include "platform/ui.h"

namespace straddle {

STRADDLE_REGISTER(MiniAd_Hide) {
    type.field("closebtn", &MiniAd_Hide::closebtn);
    type.field("MiniADPanell", &MiniAd_Hide::MiniADPanell);
    type.operation("HideMiniAd", &MiniAd_Hide::HideMiniAd);
}

void MiniAd_Hide::showCloseWithPicture() {
    const UIImage* image = gameObject().getComponent<UIImage>();
    // A missing image component counts as no picture, just like an empty one.
    bool hasPicture = image && !image->image.empty();
    need(closebtn, "closebtn").setActive(hasPicture);
}

void MiniAd_Hide::HideMiniAd() {
    gameObject().hide();
    need(MiniADPanell, "MiniADPanell").hide();
}

}  // namespace straddle
