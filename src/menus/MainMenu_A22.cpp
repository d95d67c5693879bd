/*
 * Runs the main menu by showing and hiding its objects: the exit dialogue takes the place of the
 * main buttons, and Play clears the menu and loads the next scene. The back key and the Exit
 * button share openExitDialogue, and ButtonNo brings back most of what that hid. The link buttons
 * read their targets from the settings at each press, so a value saved while the menu is open is
 * used.
 */
#include "menus/MainMenu_A22.h"

#include "ads/AdFacade.h"
#include "menus/ScreenSteps.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/settings.h"
#include "state/keys.h"

namespace straddle {

STRADDLE_REGISTER(MainMenu_A22) {
    type.field("play", &MainMenu_A22::play);
    type.field("privacypolicy", &MainMenu_A22::privacypolicy);
    type.field("moreapps", &MainMenu_A22::moreapps);
    type.field("feedback", &MainMenu_A22::feedback);
    type.field("share", &MainMenu_A22::share);
    type.field("exitbt", &MainMenu_A22::exitbt);
    type.field("miniadicon", &MainMenu_A22::miniadicon);
    type.field("dialogexit", &MainMenu_A22::dialogexit);
    type.field("buttonSound", &MainMenu_A22::buttonSound);
    type.field("Circleimage", &MainMenu_A22::Circleimage);
    type.property("BundleIdentifier", &MainMenu_A22::bundleIdentifier, &MainMenu_A22::setBundleIdentifier);
    type.operation("Play", &MainMenu_A22::Play);
    type.operation("PrivacyPolicy", &MainMenu_A22::PrivacyPolicy);
    type.operation("MoreApps", &MainMenu_A22::MoreApps);
    type.operation("FeedBack", &MainMenu_A22::FeedBack);
    type.operation("Exit", &MainMenu_A22::Exit);
    type.operation("ButtonYes", &MainMenu_A22::ButtonYes);
    type.operation("ButtonNo", &MainMenu_A22::ButtonNo);
}

void MainMenu_A22::onStart() {
    // The menu must stay usable whatever the ad layer does.
    try {
        // The first step that throws also skips the ones after it; if reading the identifier
        // fails, the banners stay as they were.
        BundleIdentifier = Settings::getString(keys::kBundleIdentifier);
        AdFacade::hideBanner2();
        AdFacade::showBanner();
        AdFacade::hideBigBanner();
    } catch (...) {
    }
}

// The key only opens the dialogue; pressing it again while the dialogue is up leaves it up.
void MainMenu_A22::onUpdate() {
    if (!Input::keyDown(Key::Escape)) return;
    click();
    openExitDialogue();
}

void MainMenu_A22::click() { menus::playOnce(*this, buttonSound); }

// The privacy-policy and share buttons are not hidden here, which is why ButtonNo has no need to
// show them again.
void MainMenu_A22::openExitDialogue() {
    menus::show(dialogexit, "dialogexit");
    menus::hide(play, "play");
    menus::hide(moreapps, "moreapps");
    menus::hide(feedback, "feedback");
    menus::hide(exitbt, "exitbt");
    menus::hide(miniadicon, "miniadicon");
}

void MainMenu_A22::Play() {
    menus::hide(privacypolicy, "privacypolicy");
    menus::hide(play, "play");
    menus::hide(feedback, "feedback");
    menus::hide(moreapps, "moreapps");
    menus::hide(exitbt, "exitbt");
    menus::hide(share, "share");
    startSequence("delay7seconds", delay7seconds());
    // Loads by position, so the scene that follows the menu must have the next higher index. The
    // load is requested in this same call and does not wait for the sequence started above.
    Scenes::load(Scenes::currentIndex() + 1);
}

// The wait is one second, whatever the name says.
Sequence MainMenu_A22::delay7seconds() {
    co_await wait(1.0);
    click();
    click();
    need(Circleimage, "Circleimage").fillAmount = 0;
}

void MainMenu_A22::PrivacyPolicy() {
    click();
    App::openUrl(Settings::getString(keys::kPrivacyPolicy));
}

void MainMenu_A22::MoreApps() {
    click();
    App::openUrl(Settings::getString(keys::kMoreApps));
}

void MainMenu_A22::FeedBack() {
    BundleIdentifier = Settings::getString(keys::kBundleIdentifier);
    click();
    App::openUrl("market://details?id=" + BundleIdentifier);
}

void MainMenu_A22::Exit() {
    Log::info("SBB exit");
    click();
    openExitDialogue();
}

void MainMenu_A22::ButtonYes() {
    click();
    App::quit();
}

void MainMenu_A22::ButtonNo() {
    Log::info("HBB exit");
    click();
    Log::info("quit");
    menus::hide(dialogexit, "dialogexit");
    menus::show(play, "play");
    menus::show(moreapps, "moreapps");
    // The feedback button and the advertising icon stay away after a cancelled exit.
    menus::hide(feedback, "feedback");
    menus::show(exitbt, "exitbt");
    menus::hide(miniadicon, "miniadicon");
}

}  // namespace straddle
