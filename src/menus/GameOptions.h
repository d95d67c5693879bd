#pragma once
// The options, from the main menu and from the pause dialog: music and effects volume, the size
// of the driving buttons, the side the steering sits on, a near or far camera, and the ghost of
// the level's best run (RunGhost reads it when a level opens). Each change
// is saved under our own keys (state/keys.h) and applied at once; a scene that opens applies
// the saved choices when this starts, whether or not the options dialog is ever shown.

#include <array>
#include <vector>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace straddle {

class GameOptions : public Component {
    STRADDLE_COMPONENT(GameOptions)
    /// The dialog shown by open() and hidden by close().
    GameObject* dialog = nullptr;
    UIText *musicValue = nullptr, *effectsValue = nullptr, *sizeValue = nullptr, *sideValue = nullptr,
           *cameraValue = nullptr, *ghostValue = nullptr;
    /// Driving buttons that grow and shrink with the button size (may be empty: the menus).
    std::vector<GameObject*> sizedButtons;
    /// Controls that change sides: the steering pair is mirrored with the pedals and the
    /// stand-up buttons, so the two thumbs swap places.
    std::vector<GameObject*> mirrored;
    /// Carries the driving camera's controller (may be unset).
    GameObject* camera = nullptr;
    float smallButtons = 0.8f, largeButtons = 1.25f, farCamera = 1.35f;
    /// Heard on every options button, as on the other menu buttons.
    AudioSource* audio = nullptr;
    AudioClip buttonSound;

    void onStart() override;

    void open();
    void close();
    void cycleMusic();
    void cycleEffects();
    void cycleButtonSize();
    void toggleSteeringSide();
    void toggleCameraDistance();
    void toggleGhostCar();

    /// The saved choices applied to this scene (volumes, buttons, camera) and shown.
    void apply();

private:
    /// A rectangle as the scene laid it out: its anchors, and its position and size in each
    /// arrangement (as drawn, on a phone held sideways, upright).
    struct Placement {
        GameObject* object;
        Vec2 anchorMin, anchorMax, pivot;
        std::array<Vec2, 3> positions, sizes;
    };
    void remember(GameObject& o, std::vector<Placement>& into);
    void refreshTexts();
    void click();
    std::vector<Placement> sized_, mirroredAt_;
    bool remembered_ = false;
};

}  // namespace straddle
