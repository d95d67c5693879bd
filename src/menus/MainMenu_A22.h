#pragma once
// The main menu: Play, the privacy-policy, more-games and store links, the exit dialogue and
// the device's back key, and the banners the menu wants on screen.

#include <string>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace straddle {

class MainMenu_A22 : public Component {
    STRADDLE_COMPONENT(MainMenu_A22)
    GameObject* play = nullptr;
    GameObject* privacypolicy = nullptr;
    GameObject* moreapps = nullptr;
    GameObject* feedback = nullptr;
    GameObject* share = nullptr;
    GameObject* exitbt = nullptr;
    GameObject* miniadicon = nullptr;
    GameObject* dialogexit = nullptr;
    AudioClip buttonSound;
    UIImage* Circleimage = nullptr;

    /// The store identifier last copied from the saved settings; kept across scene loads.
    static inline std::string BundleIdentifier;

    void onStart() override;
    void onUpdate() override;

    void Play();
    void PrivacyPolicy();
    void MoreApps();
    void FeedBack();
    void Exit();
    void ButtonYes();
    void ButtonNo();

    // The class-wide identifier as scripts and scene checks read it.
    std::string bundleIdentifier() const { return BundleIdentifier; }
    void setBundleIdentifier(std::string id) { BundleIdentifier = std::move(id); }

private:
    Sequence delay7seconds();
    void click();
    void openExitDialogue();
};

}  // namespace straddle
