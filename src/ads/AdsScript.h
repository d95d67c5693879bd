#pragma once
// The ad manager: starts with the app in the start-up scene, survives every scene load, and
// owns the placements of both ad networks. (Skeleton: fields and the rest of its operations
// come with the ad manager's own implementation.)

#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class AdsScript : public Component {
    STRADDLE_COMPONENT(AdsScript)
    ~AdsScript() override;

    /// The single live ad manager; null until one is created.
    static inline AdsScript* instance = nullptr;

    // What the facade forwards to. The show families act only while the ad switches are on.
    virtual void Show_TopLeftB();
    virtual void Show_TopRightB();
    virtual void Hide_TopLeftB();
    virtual void Hide_TopRightB();
    virtual void Show_BottomLeftLargeB();
    virtual void Show_TopLeftLargeB();
    virtual void Hide_TopLeftLargeB();
    virtual void Hide_TopRightLargeB();
    virtual void Hide_BottomLeftLargeB();
    virtual void Hide_BottomRightLargeB();
    virtual void Show_Interstitial();
    virtual void Show_Rewarded();
};

}  // namespace straddle
