#pragma once
// Says so when a button's address is not set (the privacy policy before remote settings name
// one): the button's own operation opens nothing then, and a player saw nothing happen. A
// second binding on the button calls `explainIfMissing`; the note stays for `seconds` of real
// time (the consent screen holds game time at 0).

#include <string>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace straddle {

class LinkNote : public Component {
    STRADDLE_COMPONENT(LinkNote)
    GameObject* note = nullptr;
    UIText* noteText = nullptr;
    /// The saved-settings key holding the address.
    std::string key;
    std::string message = "Not available yet";
    float seconds = 2.5f;

    void onStart() override;
    void onUpdate() override;
    void explainIfMissing();

private:
    float left_ = 0;
};

}  // namespace straddle
