// The main menu: its banners, its links, Play, the exit dialogue and the back key; the consent
// panel and the spinner that share the menu screens.
#include <gtest/gtest.h>

#include <cmath>

#include "menus/MainMenu_A22.h"
#include "menus/PPSCRIPT.h"
#include "menus/SpinnerScript.h"
#include "menus/menu_fixture.h"
#include "platform/ui.h"
#include "state/keys.h"

namespace straddle {
namespace {

using testing::MenuTest;

// Runs the main menu, the consent panel and the spinner on small scenes written as JSON, calling
// the button methods directly and reading the result from the log, the recorded ad calls, the
// click count and the visible elements. Most menu tests load this one scene through open(), which
// also runs the frame in which the menu starts, so settings needed at the start are stored before
// it. The dialogue begins hidden and the circle partly full, which makes opening the one and
// emptying the other visible. The second fixture covers the panel and the spinner, which both set
// the time scale when they start.
const char* kMenu = R"([
  {"id": "menu", "name": "Menu", "components": [{"type": "AudioSource"},
    {"type": "MainMenu_A22", "play": "#play", "privacypolicy": "#privacy", "moreapps": "#more",
     "feedback": "#feedback", "share": "#share", "exitbt": "#exit", "miniadicon": "#miniad",
     "dialogexit": "#dialog", "buttonSound": "click", "Circleimage": "#circle"}]},
  {"id": "play", "name": "Play"}, {"id": "privacy", "name": "Privacy"}, {"id": "more", "name": "More"},
  {"id": "feedback", "name": "Feedback"}, {"id": "share", "name": "Share"}, {"id": "exit", "name": "ExitButton"},
  {"id": "miniad", "name": "MiniAdIcon"}, {"id": "dialog", "name": "Dialog", "active": false},
  {"id": "circle", "name": "Circle", "components": [{"type": "UIImage", "fillAmount": 0.7}]}
])";

class MainMenu : public MenuTest {
protected:
    // The identifier is static and outlives the scene; a value left by an earlier test could
    // otherwise satisfy a later check.
    void SetUp() override { MainMenu_A22::BundleIdentifier.clear(); }
    // Play loads the scene after this index, so the argument decides whether there is one to go
    // to.
    void open(int buildIndex = 1) {
        loadScreen(buildIndex, "MainMenu", kMenu);
        frames(1);
    }
    MainMenu_A22& menu() { return component<MainMenu_A22>("Menu"); }
    /// Which of the menu's elements are shown, as a string of 1s and 0s.
    std::string shown() {
        std::string s;
        // The order fixes how the strings below read: "00000111" is the dialogue, Privacy and
        // Share, and "11010011" is Play, More, ExitButton, Privacy and Share.
        for (auto* n : {"Play", "More", "Feedback", "ExitButton", "MiniAdIcon", "Dialog", "Privacy", "Share"})
            s += active(n) ? '1' : '0';
        return s;
    }
};

TEST_F(MainMenu, StartsWithTheTopLeftBannerAndNoOthers) {
    useRecordingAds();
    Settings::setString(keys::kBundleIdentifier, "org.example.game");
    open();
    EXPECT_EQ(ads_.calls, (std::vector<std::string>{"Hide_TopRightB", "Show_TopLeftB", "Hide_TopLeftLargeB",
                                                    "Hide_TopRightLargeB", "Hide_BottomLeftLargeB",
                                                    "Hide_BottomRightLargeB"}));
    EXPECT_EQ(MainMenu_A22::BundleIdentifier, "org.example.game");
}

TEST_F(MainMenu, WorksWithoutAnAdManager) {
    open();
    EXPECT_EQ(LogSink::get().errorCount(), 0);
    menu().Exit();
    EXPECT_TRUE(active("Dialog"));
}

TEST_F(MainMenu, WithAnEmptyStoreTheLinksAskForTheBareStorePageAndEmptyAddresses) {
    open();
    menu().FeedBack();
    EXPECT_TRUE(logged("open-url market://details?id="));
    EXPECT_FALSE(logged("open-url refused: market://details?id="));  // an empty id is passed on
    menu().PrivacyPolicy();
    menu().MoreApps();
    // This counts lines with nothing after "open-url ", one from each of the two empty addresses.
    // The feedback line carries a store address and is not among them.
    EXPECT_EQ(timesLogged("open-url "), 2);
    EXPECT_EQ(clicks("Menu"), 3);
}

TEST_F(MainMenu, TheLinksOpenTheSavedAddresses) {
    Settings::setString(keys::kPrivacyPolicy, "https://example.org/privacy");
    Settings::setString(keys::kMoreApps, "market://search?q=pub:Example");
    open();
    Settings::setString(keys::kBundleIdentifier, "org.example.game");  // read afresh by the button
    menu().PrivacyPolicy();
    menu().MoreApps();
    menu().FeedBack();
    EXPECT_TRUE(logged("open-url https://example.org/privacy"));
    EXPECT_TRUE(logged("open-url market://search?q=pub:Example"));
    EXPECT_TRUE(logged("open-url market://details?id=org.example.game"));
    EXPECT_EQ(MainMenu_A22::BundleIdentifier, "org.example.game");
    EXPECT_EQ(LogSink::get().errorCount(), 0);
}

TEST_F(MainMenu, RemoteAddressesOfOtherKindsAreRefused) {
    // The third address begins with https like one that is opened above, so the scheme alone
    // doesn't decide: what follows it can get an address refused too.
    for (const char* address : {"javascript:alert(1)", "file:///etc/passwd", "https://x.org/a;rm -rf ~\n"}) {
        Settings::setString(keys::kMoreApps, address);
        LogSink::get().forget();
        open();
        menu().MoreApps();
        EXPECT_TRUE(logged(std::string("open-url refused: ") + address)) << address;
    }
}

TEST_F(MainMenu, ExitOpensTheDialogueAndNoBringsBackOnlyPlayMoreGamesAndExit) {
    open();
    menu().Exit();
    EXPECT_TRUE(logged("SBB exit"));
    EXPECT_EQ(shown(), "00000111");
    menu().ButtonNo();
    // No writes the word "quit", but that line doesn't mean the application ends; the request flag
    // below stays false.
    EXPECT_EQ(messages().back(), "quit");
    EXPECT_TRUE(logged("HBB exit"));
    EXPECT_EQ(shown(), "11010011");
    EXPECT_EQ(clicks("Menu"), 2);
    EXPECT_FALSE(rt_.quitRequested());
}

TEST_F(MainMenu, YesQuitsTheApplication) {
    open();
    menu().Exit();
    menu().ButtonYes();
    EXPECT_TRUE(logged("quit requested"));
    EXPECT_TRUE(rt_.quitRequested());
}

TEST_F(MainMenu, TheBackKeyOpensTheDialogueWithoutTheExitLogAndAgainWhileItIsOpen) {
    open();
    pressKey(Key::Escape);
    EXPECT_EQ(shown(), "00000111");
    EXPECT_EQ(clicks("Menu"), 1);
    EXPECT_FALSE(logged("SBB exit"));
    // The key is let go so that the next press counts as a new one. Here the click comes on the
    // press, since it was already counted above while the key was down.
    releaseKey(Key::Escape);
    pressKey(Key::Escape);
    EXPECT_EQ(shown(), "00000111");
    EXPECT_EQ(clicks("Menu"), 2);
    menu().ButtonNo();
    EXPECT_EQ(shown(), "11010011");
}

TEST_F(MainMenu, PlayHidesTheButtonsAndLoadsTheNextScene) {
    open();
    menu().Play();
    EXPECT_EQ(shown(), "00001000");  // the advertising icon stays
    EXPECT_EQ(clicks("Menu"), 0);
    frames(1);
    EXPECT_EQ(sceneIndex(), 2);
}

TEST_F(MainMenu, WhenPlayFindsNoNextSceneTheSpinnerEmptiesASecondLaterWithTwoClicks) {
    // Play asks for index 5, which doesn't exist, so the menu stays alive long enough for its
    // delayed step to come due. With a next scene it would have been replaced after one frame.
    open(4);  // the last scene of the build
    menu().Play();
    frames(1);
    EXPECT_EQ(sceneName(), "MainMenu");
    EXPECT_TRUE(logged("no scene at build index 5"));
    // With the frame above this makes 59, just short of a second; two more go past it and bring
    // both clicks.
    frames(58);
    EXPECT_EQ(clicks("Menu"), 0);
    frames(2);
    EXPECT_EQ(clicks("Menu"), 2);
    EXPECT_EQ(component<UIImage>("Circle").fillAmount, 0.0f);
}

TEST_F(MainMenu, AMissingReferenceFailsTheStepWithAnErrorNamingIt) {
    loadScreen(1, "MainMenu", R"([{"id": "menu", "name": "Menu",
        "components": [{"type": "AudioSource"}, {"type": "MainMenu_A22"}]}])");
    frames(1);
    std::string why;
    runOperation(object("Menu"), "MainMenu_A22", "Exit", OpArg{}, why);
    frames(1);
    bool named = false;
    // A substring is enough here: the line may say more, but it must name the missing reference.
    for (auto& line : LogSink::get().recent()) named |= line.find("missing dialogexit") != std::string::npos;
    EXPECT_TRUE(named);
}

// ---- consent panel and spinner ----

class ConsentAndSpinner : public MenuTest {
protected:
    float fill() { return component<UIImage>("Circle").fillAmount; }
    // The extra text puts other objects before or after the spinner in the list, and the caller
    // supplies the joining comma. The fill of 0.4 lets a test see the spinner empty itself at the
    // start.
    void spinner(float turn, const char* extraBefore = "", const char* extraAfter = "") {
        loadObjects(std::string("[") + extraBefore +
                    R"({"id": "circle", "name": "Circle", "components": [{"type": "UIImage", "fillAmount": 0.4},
                       {"type": "SpinnerScript", "circularSilder": "#circle", "time": )" +
                    std::to_string(turn) + "}]}" + extraAfter + "]");
    }
};

TEST_F(ConsentAndSpinner, TheConsentPanelHoldsGameTimeUntilThePlayerAgrees) {
    Settings::setString(keys::kPrivacyPolicy, "https://example.org/p");
    loadObjects(R"([{"id": "pp", "name": "Consent", "components": [{"type": "PPSCRIPT"}]}])");
    frames(1);
    EXPECT_EQ(rt_.timeScale(), 0.0f);
    component<PPSCRIPT>("Consent").PrivacyPolicy();
    EXPECT_TRUE(logged("open-url https://example.org/p"));
    // Reading the policy does not count as agreeing, so time stays stopped.
    EXPECT_EQ(rt_.timeScale(), 0.0f);
    component<PPSCRIPT>("Consent").AGREE();
    EXPECT_EQ(rt_.timeScale(), 1.0f);
}

TEST_F(ConsentAndSpinner, TheSpinnerStartsEmptyAndSweepsOnceInItsTurnTime) {
    spinner(2.0f);
    frames(1);
    EXPECT_NEAR(fill(), 1.0f / 120, 1e-4);  // emptied before its first frame, then one frame's share
    // A turn of two seconds takes 120 frames: 60 give 0.5, 118 give about 0.983, and three more go
    // past the full turn and leave just a sliver.
    frames(59);
    EXPECT_NEAR(fill(), 0.5f, 1e-3);
    frames(58);
    EXPECT_GT(fill(), 0.98f);
    frames(3);
    EXPECT_LT(fill(), 0.02f);  // full again means empty
}

TEST_F(ConsentAndSpinner, TheSpinnerStandsStillWithTime) {
    spinner(2.0f);
    frames(30);
    float before = fill();
    rt_.setTimeScale(0);
    frames(30);
    EXPECT_EQ(fill(), before);
}

TEST_F(ConsentAndSpinner, ASpinnerWithoutTurnTimeStaysEmptyEvenWithTimeFrozen) {
    spinner(0.0f);
    // Dividing by a turn time of zero would give infinity while time runs and NaN while it is
    // frozen; neither equals 0, so both scales are tried.
    for (float scale : {1.0f, 0.0f}) {
        rt_.setTimeScale(scale);
        for (int i = 0; i < 3; ++i) {
            frames(1);
            EXPECT_EQ(fill(), 0.0f) << "scale " << scale;
        }
    }
}

TEST_F(ConsentAndSpinner, ThePanelAndASpinnerInOneSceneLeaveTheTimeScaleOfTheLastToStart) {
    const char* panel = R"({"id": "pp", "name": "Consent", "components": [{"type": "PPSCRIPT"}]})";
    // With the panel listed after the spinner its zero is written last and holds. Below, the order
    // is reversed and the spinner's 1 wins. The joined string is a temporary, but it lives until
    // the call has returned.
    spinner(1.0f, "", (std::string(", ") + panel).c_str());
    frames(1);
    EXPECT_EQ(rt_.timeScale(), 0.0f);
    spinner(1.0f, (std::string(panel) + ", ").c_str());
    frames(1);
    EXPECT_EQ(rt_.timeScale(), 1.0f);
}

}  // namespace
}  // namespace straddle
