/*
 * Asks the facade to show the rewarded video, then to load one under the same id.
 */
#include "ads/SHow_Rvdo_MG22.h"

#include "ads/AdFacade.h"

namespace straddle {

STRADDLE_REGISTER(SHow_Rvdo_MG22) { type.operation("Show_video", &SHow_Rvdo_MG22::Show_video); }

void SHow_Rvdo_MG22::Show_video() {
    AdFacade::ShowRewardedVideo(AdFacade::_VideoOnRewardId);
    AdFacade::loadRewardedVideo(AdFacade::_VideoOnRewardId);
}

}  // namespace straddle
