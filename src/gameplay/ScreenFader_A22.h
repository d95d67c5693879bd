#pragma once
// Fades the colour of the image or sprite on its own object towards opaque white (fade-in) or
// transparent black (fade-out). Real time drives it, so fades run while the game is frozen; a
// fade never ends by itself.

#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class UIImage;
class SpriteRenderer;

class ScreenFader_A22 : public Component {
    STRADDLE_COMPONENT(ScreenFader_A22)
    /// Fraction per second of real time; 0 until an operation sets it.
    float fadeSpeed = 0;
    /// Fading out, towards 0 in every channel.
    bool DoFade = false;
    /// Fading in, towards 1 in every channel.
    bool UnDoFade = false;

    void onStart() override;
    void onUpdate() override;

    void FadeToClear(float setfadespeed);
    void FadeToBlack(float setfadespeed);

private:
    UIImage* image_ = nullptr;
    SpriteRenderer* sprite_ = nullptr;
};

}  // namespace straddle
