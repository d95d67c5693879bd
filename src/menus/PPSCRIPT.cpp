/*
 * Stops game time when the panel starts and lets it run again on AGREE; opening the policy page
 * leaves it stopped.
 */
#include "menus/PPSCRIPT.h"

#include "platform/engine.h"
#include "platform/settings.h"
#include "state/keys.h"

namespace straddle {

STRADDLE_REGISTER(PPSCRIPT) {
    type.operation("AGREE", &PPSCRIPT::AGREE);
    type.operation("PrivacyPolicy", &PPSCRIPT::PrivacyPolicy);
}

void PPSCRIPT::onStart() { Time::setScale(0); }

void PPSCRIPT::AGREE() { Time::setScale(1); }

void PPSCRIPT::PrivacyPolicy() { App::openUrl(Settings::getString(keys::kPrivacyPolicy)); }

}  // namespace straddle
