/*
 * Forwards the button's registered operation to the ad facade and keeps no state.
 */
#include "ads/ForAdPanel.h"

#include "ads/AdFacade.h"

namespace straddle {

STRADDLE_REGISTER(ForAdPanel) { type.operation("HideBigBannerAD", &ForAdPanel::HideBigBannerAD); }

void ForAdPanel::HideBigBannerAD() { AdFacade::hideBigBanner(); }

}  // namespace straddle
