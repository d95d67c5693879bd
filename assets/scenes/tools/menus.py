"""The start-up scene, the main menu, the mission screen and the level screen."""
from common import *
from controls import focus_layer

BUTTON_SOUND = "button"


def menu_music():
    """The menu theme, from the top on each menu screen."""
    return [obj("menuMusic", "MenuMusic", comps=[comp("AudioSource", clip="music_menu", loop=True, volume=0.55,
                                                      music=True, playOnCreate=True)])]


def menu_camera(clear=(0.42, 0.66, 0.92, 1)):
    return [obj("menuCamera", "Main Camera", tag="MainCamera", pos=[0, 2.2, -7.5], rot=[10, 0, 0],
                comps=[comp("Camera", fieldOfView=50, clearColor=list(clear))]),
            obj("sun", "Sun", rot=[50, -30, 0], comps=[comp("Light", intensity=1.0)])]


def loading_overlay(id_, name, text="LOADING...", active=False, spinner=True, extra=None):
    children = [backdrop(id_ + "_dim", [0.04, 0.06, 0.1, 0.96]),
                label(id_ + "_text", text, pos=(0, -40), size=(900, 100), font=64, bold=True)]
    if spinner:
        children.append(panel(id_ + "_ring", id_ + " ring", pos=(0, 110), size=(160, 160), color=ORANGE,
                              image="ring", fill="Radial", fill_amount=0, raycast=False,
                              ))
        children[-1]["components"].append(comp("SpinnerScript", circularSilder=ref(id_ + "_ring"), time=1.2))
    if extra:
        children.extend(extra)
    return obj(id_, name, active=active, comps=[rect(stretch=((0, 0), (1, 1)), size=(0, 0))], children=children)


def startup():
    ui = canvas("splashCanvas", "SplashCanvas", [
        backdrop("splashBg", [0.1, 0.14, 0.24, 1]),
        label("splashTitle", "STRADDLE", pos=(0, 120), size=(1400, 200), font=150, bold=True, color=YELLOW),
        label("splashSub", "raise the car, cross the row, park it", pos=(0, -10), size=(1400, 90), font=48),
        loading_overlay("splashLoading", "SplashLoading", text="", active=True),
    ])
    ads = obj("adsManager", "AdsManager", comps=[
        comp("AdsScript", secondaryLoader=ref("adsManager"),
             MainBannerId="straddle-banner-0", MainInterstitialID="straddle-interstitial-0",
             MainRewardedID="straddle-rewarded-0", MainNativeId="straddle-native-0", TarsiId="straddle-game-1",
             MainBannerId01="straddle-banner-1", MainInterstitialID01="straddle-interstitial-1",
             MainRewardedID01="straddle-rewarded-1", MainBannerId02="straddle-banner-2",
             MainInterstitialID02="straddle-interstitial-2", MainRewardedID02="straddle-rewarded-2",
             MainAppId="straddle-app"),
        comp("SecondaryAdLoader"),
    ])
    return write_scene("0_startup.json", "Startup", 0, menu_camera((0.1, 0.14, 0.24, 1)) + [ads, ui])


def main_menu():
    M = "mainMenu"
    click = lambda op: [bind(M, "MainMenu_A22", op)]
    side = dict(size=(420, 110), font=40)
    ui = canvas("menuCanvas", "MenuCanvas", [
        panel("menuBand", "TitleBand", anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -40), size=(1300, 220),
              color=[0.08, 0.1, 0.18, 0.8], radius=40, children=[
                  label("menuTitle", "STRADDLE", pos=(0, 22), size=(1200, 160), font=130, bold=True, color=YELLOW),
                  label("menuTag", "the car that stands up", pos=(0, -72), size=(1200, 60), font=42)]),
        panel("playRing", "PlayRing", pos=(0, -80), size=(330, 330), color=[1, 1, 1, 0], image="ring",
              fill="Radial", fill_amount=1, raycast=False),
        button("btnPlay", "PLAY", name="Play", pos=(0, -80), size=(420, 170), font=80, color=GREEN,
               on_click=click("Play"), radius=60),
        button("btnPrivacy", "PRIVACY", name="Privacy Policy", anchor=(0, 0), pivot=(0, 0), pos=(40, 180),
               color=BLUE, on_click=click("PrivacyPolicy") + [bind("linkNote", "LinkNote", "explainIfMissing")],
               **side),
        button("btnMore", "MORE GAMES", name="More Games", anchor=(0, 0), pivot=(0, 0), pos=(40, 40),
               color=BLUE, on_click=click("MoreApps"), **side),
        button("btnRate", "RATE US", name="Rate", anchor=(1, 0), pivot=(1, 0), pos=(-40, 320),
               color=ORANGE, on_click=click("FeedBack"), **side),
        button("btnShare", "SHARE", name="Share", anchor=(1, 0), pivot=(1, 0), pos=(-40, 180),
               color=ORANGE, **side),
        button("btnExit", "EXIT", name="Exit", anchor=(1, 0), pivot=(1, 0), pos=(-40, 40),
               color=RED, on_click=click("Exit"), **side),
        button("btnOptions", "OPTIONS", name="Options", anchor=(0, 0), pivot=(0, 0), pos=(40, 320),
               color=GREY, on_click=[bind("menuOptions", "GameOptions", "open")], **side),
        on_phone(panel("miniAdIcon", "MiniAdIcon", anchor=(0, 1), pivot=(0, 1), pos=(40, -300), size=(180, 180),
                       color=[1, 1, 1, 0.9], radius=30, children=[
                           label("miniAdText", "AD", size=(160, 80), font=48, color=INK, bold=True)]),
                 landscape=((40, -250), (150, 150))),
        obj("exitDialog", "ExitDialog", active=False, comps=[rect(stretch=((0, 0), (1, 1)), size=(0, 0))], children=[
            backdrop("exitDim"),
            panel("exitBox", "ExitBox", size=(900, 460), radius=40, children=[
                label("exitText", "Leave the game?", pos=(0, 110), size=(820, 120), font=64, bold=True),
                button("btnYes", "YES", name="Yes", pos=(-200, -100), size=(320, 130), color=RED,
                       on_click=click("ButtonYes")),
                button("btnNo", "NO", name="No", pos=(200, -100), size=(320, 130), color=GREEN,
                       on_click=click("ButtonNo")),
            ])]),
    ])
    side_columns(ui)
    # The consent panel holds game time until the player agrees; its own picture (a plain one,
    # dimmed) lets the close logic of the mini-ad panel show its button and hide it again.
    consent = canvas("consentCanvas", "ConsentCanvas", sort=20, children=[
        obj("consentPanel", "ConsentPanel", comps=[rect(stretch=((0, 0), (1, 1)), size=(0, 0)),
                                                    comp("UIImage", color=[0, 0, 0, 0.72], image="backdrop",
                                                         raycastTarget=True),
                                                    comp("PPSCRIPT"),
                                                    comp("MiniAd_Hide", closebtn=ref("btnAgree"),
                                                         MiniADPanell=ref("consentPanel"))],
            children=[
                panel("consentBox", "ConsentBox", size=(1200, 620), radius=40, color=[0.12, 0.15, 0.24, 1], children=[
                    label("consentTitle", "Before you play", pos=(0, 210), size=(1100, 100), font=64, bold=True,
                          color=YELLOW),
                    label("consentText", "We keep your progress on this device and show adverts.",
                          pos=(0, 95), size=(1120, 70), font=36),
                    label("consentText2", "Read how we treat your data in our privacy policy.",
                          pos=(0, 25), size=(1120, 70), font=36),
                    button("btnConsentPolicy", "PRIVACY POLICY", name="Consent Policy", pos=(-260, -170),
                           size=(460, 130), color=BLUE, on_click=[bind("consentPanel", "PPSCRIPT", "PrivacyPolicy"),
                                                                bind("linkNote", "LinkNote", "explainIfMissing")]),
                    button("btnAgree", "I AGREE", name="Agree", pos=(260, -170), size=(460, 130), color=GREEN,
                           on_click=[bind("consentPanel", "PPSCRIPT", "AGREE"),
                                     bind("consentPanel", "MiniAd_Hide", "HideMiniAd")]),
                ])])])
    # above the consent panel too: both PRIVACY buttons open the same address
    link_note = canvas("linkNote", "LinkNoteCanvas", sort=30, children=[
        panel("linkNotePanel", "LinkNotePanel", anchor=(0.5, 0), pivot=(0.5, 0), pos=(0, 60), size=(900, 100),
              color=[0.05, 0.07, 0.12, 0.92], radius=30, raycast=False, children=[
                  label("linkNoteText", "", name="LinkNoteText", size=(880, 90), font=40, bold=True, color=YELLOW)])])
    link_note["components"].append(comp("LinkNote", note=ref("linkNotePanel"), noteText=ref("linkNoteText"),
                                        key="PrivacyPolicy", message="Privacy policy not available yet"))
    options, values = options_dialog("menuOptionsDialog", "menuOptions")
    ui["children"].append(options)
    options_holder = obj("menuOptions", "MenuOptions", comps=[comp("GameOptions", dialog=ref("menuOptionsDialog"),
                                                                    audio=ref("menuOptions"), buttonSound=BUTTON_SOUND,
                                                                    **values), comp("AudioSource")])
    menu = obj(M, "MainMenu", comps=[
        comp("MainMenu_A22", play=ref("btnPlay"), privacypolicy=ref("btnPrivacy"), moreapps=ref("btnMore"),
             feedback=ref("btnRate"), share=ref("btnShare"), exitbt=ref("btnExit"), miniadicon=ref("miniAdIcon"),
             dialogexit=ref("exitDialog"), buttonSound=BUTTON_SOUND, Circleimage=ref("playRing")),
        comp("AudioSource"),
        comp("Analytics_Ini"),
    ])
    showroom = showroom_car()
    return write_scene("1_main_menu.json", "MainMenu", 1, menu_camera() + menu_music() + showroom + [menu, options_holder, ui, consent, link_note] +
                       focus_layer("menu", preferred=["btnAgree", "btnNo", "btnPlay"]))


def side_columns(ui):
    """The two columns of three buttons in the bottom corners, spaced for a fingertip on a phone."""
    for column in (("btnMore", "btnPrivacy", "btnOptions"), ("btnExit", "btnShare", "btnRate")):
        for k, id_ in enumerate(column):
            x = 40 if column[0] == "btnMore" else -40
            land, up = FINGER_LANDSCAPE, FINGER_PORTRAIT_MENU
            on_phone(find(ui, id_), landscape=((x, 40 + k * (land + 40)), (420, land)),
                     portrait=((x, 40 + k * (up + 60)), (420, up)))


def showroom_car():
    """A parked car turning on a turntable behind the menu."""
    return [
        obj("showGround", "ShowroomFloor", pos=[0, 0, 0], comps=[
            comp("MeshRenderer", mesh="cylinder", size=[9, 0.2, 9], color=[0.25, 0.28, 0.34, 1])]),
        obj("turntable", "Turntable", pos=[0, 0.1, 0], comps=[comp("RotateCam_A22")], children=[
            inst("showCar", "parked_car", "ShowroomCar", pos=[0, 0, 0], overrides={
                "body": {"components": {"MeshRenderer": {"color": [0.15, 0.45, 0.95, 1]}}}})]),
    ]


def mission_screen():
    S = "missionSelection"
    entries, names = [], ["CITY STREETS", "HILL ROADS", "HARBOUR", "GRAND TOUR", "COMING SOON"]
    colors = [BLUE, GREEN, [0.1, 0.6, 0.75, 1], ORANGE, GREY]
    for k in range(5):
        x = -720 + k * 360
        bindings = []
        if k < 4:
            bindings = [bind(S, "MissionOneSelection_A22", "OnBtnLevel%d" % (k + 1)),
                        bind(S, "MissionOneSelection_A22", "PlayerModeS")]
        entries.append(button("mission%d" % k, None, name="Mission %d" % (k + 1), pos=(x, -20), size=(320, 460),
                              color=colors[k], interactable=False, on_click=bindings or None, radius=36,
                              extra_children=[
                                  # child 0: the lock, hidden when the mission opens
                                  panel("missionLock%d" % k, "MissionLock%d" % (k + 1), stretch=((0, 0), (1, 1)),
                                        size=(0, 0), color=[0, 0, 0, 0.55], radius=36, raycast=False, children=[
                                            panel("missionLockIcon%d" % k, "MissionLockIcon%d" % (k + 1),
                                                  pos=(0, 20), size=(150, 150), image="lock", color=WHITE,
                                                  raycast=False)]),
                                  label("missionNum%d" % k, str(k + 1), pos=(0, 120), size=(300, 140), font=120,
                                        bold=True),
                                  label("missionName%d" % k, names[k], pos=(0, -150), size=(300, 80), font=34,
                                        bold=True)]))
    ui = canvas("missionCanvas", "MissionCanvas", [
        label("missionTitle", "CHOOSE A MISSION", anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -50), size=(1400, 130),
              font=90, bold=True, color=YELLOW),
        *entries,
        button("missionBack", "BACK", name="Back", anchor=(0, 1), pivot=(0, 1), pos=(40, -40), size=(260, 110),
               color=RED, on_click=[bind(S, "MissionOneSelection_A22", "OnBtnBack")]),
        loading_overlay("missionLoading", "MissionLoading"),
        loading_overlay("missionAdOverlay", "MissionAdOverlay", text="PLEASE WAIT...", active=False),
    ])
    screen = obj(S, "MissionSelection", comps=[
        comp("MissionOneSelection_A22", levelsContent=[ref("mission%d" % k) for k in range(5)],
             loading=ref("missionLoading"), Loadingpanelll=ref("missionAdOverlay"), buttonSound=BUTTON_SOUND),
        comp("AudioSource")])
    return write_scene("2_mission_selection.json", "MissionSelection", 2, menu_camera() + menu_music() + [screen, ui] +
                       focus_layer("mission", preferred=["mission0"]))


LEVEL_NAMES = ["First straddle", "Truck delivery", "Two rows", "Harbour", "Hill climb", "Hill truck", "The bend",
               "Opponents", "Ambulance truck", "Three rows", "Long sail", "Junction", "City delivery", "Final test"]


def level_tile_parts(n):
    """A level tile's parts. Child 0 is the number, child 1 the lock (hidden when the level
    opens): a light dim and a badge in the corner, so a locked level's number stays readable.
    After them the name, and what the player has won there (filled by LevelTileResults)."""
    return [
        label("levelNum%d" % n, str(n + 1), pos=(0, 42), size=(220, 110), font=90, bold=True),
        panel("levelLock%d" % n, "LevelLock%d" % n, stretch=((0, 0), (1, 1)), size=(0, 0), color=[0, 0, 0, 0.42],
              radius=30, raycast=False, children=[
                  panel("levelLockBadge%d" % n, "LevelLockBadge%d" % n, anchor=(1, 1), pivot=(1, 1), pos=(-10, -10),
                        size=(64, 64), color=[0.1, 0.12, 0.18, 0.9], radius=32, raycast=False, children=[
                            panel("levelLockIcon%d" % n, "LevelLockIcon%d" % n, size=(44, 44), image="lock",
                                  color=WHITE, raycast=False)])]),
        label("levelName%d" % n, LEVEL_NAMES[n], pos=(0, -78), size=(224, 64), font=24, bold=True),
        label("levelStars%d" % n, "", name="LevelStars%d" % n, pos=(0, -26), size=(220, 40), font=32, color=YELLOW),
        label("levelBest%d" % n, "", name="LevelBest%d" % n, anchor=(0, 1), pivot=(0, 1), pos=(12, -8),
              size=(120, 38), font=24, bold=True, align="Left"),
        # under the tile, in the gap between the rows: the level PLAY NEXT starts after a win
        panel("levelNext%d" % n, "LevelNext%d" % n, anchor=(0.5, 0), pivot=(0.5, 1), pos=(0, -6), size=(170, 44),
              color=YELLOW, radius=22, raycast=False, active=False, children=[
                  label("levelNextText%d" % n, "\u25B6 NEXT", size=(160, 40), font=26, bold=True, color=INK)]),
        panel("levelTick%d" % n, "LevelTick%d" % n, anchor=(1, 1), pivot=(1, 1), pos=(-10, -10), size=(52, 52),
              color=[1, 1, 1, 0.95], radius=26, raycast=False, active=False, children=[
                  label("levelTickMark%d" % n, "\u2713", size=(52, 52), font=38, bold=True, color=GREEN)]),
    ]


def level_screen():
    S = "levelSelection"
    entries = []
    for n in range(14):
        col, row = n % 7, n // 7
        x, y = -780 + col * 260, 150 - row * 300
        tile = button("level%d" % n, None, name="Level %d" % n, pos=(x, y), size=(230, 250),
                      color=GREEN if n not in (1, 5, 8, 12, 3, 10) else (ORANGE if n not in (3, 10) else BLUE),
                      enabled=False, on_click=[bind(S, "LevelSelection_A22", "LevelSelect", n)],
                      radius=30, extra_children=level_tile_parts(n))
        # upright on a phone: four columns of fingertip-sized tiles
        entries.append(on_phone(tile, portrait=((-720 + (n % 4) * 480, 700 - (n // 4) * 400), (420, 340))))
    # WATCH RUNS lays a WATCH button over each tile whose best run is kept (BestRunWatch)
    # (upright on a phone, over the tiles' four columns)
    watch_overlays = [on_phone(button("levelWatch%d" % n, "WATCH", name="Watch %d" % n,
                                      pos=(-780 + (n % 7) * 260, 150 - (n // 7) * 300), size=(230, 250),
                                      color=[0.08, 0.1, 0.15, 0.92], font=44, active=False, radius=30,
                                      on_click=[bind(S, "BestRunWatch", "watch", n)]),
                               portrait=((-720 + (n % 4) * 480, 700 - (n // 4) * 400), (420, 340))) for n in range(14)]
    loading = loading_overlay("levelLoading", "LevelLoading", extra=[
        panel("levelLoadingAd", "LoadingMiniAd", anchor=(0.5, 0), pivot=(0.5, 0), pos=(0, 60), size=(640, 120),
              color=[1, 1, 1, 0.12], radius=20, children=[
                  label("levelLoadingTip", "Tip: stand up before the row, sit down before the bay", size=(620, 100),
                        font=30)])])
    ui = canvas("levelCanvas", "LevelCanvas", [
        label("levelTitle", "CHOOSE A LEVEL", anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -50), size=(1400, 130),
              font=90, bold=True, color=YELLOW),
        *entries,
        button("levelBack", "BACK", name="Back", anchor=(0, 1), pivot=(0, 1), pos=(40, -40), size=(260, 110),
               color=RED, on_click=[bind(S, "LevelSelection_A22", "OnBtnBack")]),
        button("levelContinue", "PLAY NEXT", name="Play Next", anchor=(0.5, 0), pivot=(0.5, 0), pos=(0, 50),
               size=(480, 130), color=ORANGE, icon="play",
               on_click=[bind(S, "LevelSelection_A22", "LevelSelectForLockbtn")]),
        *watch_overlays,
        button("levelWatchRuns", "WATCH RUNS", name="Watch Runs", anchor=(0.5, 0), pivot=(0.5, 0), pos=(-560, 60),
               size=(320, 110), color=BLUE, font=36, active=False,
               on_click=[bind(S, "BestRunWatch", "toggleOverlays")]),
        loading,
    ])
    screen = obj(S, "LevelSelection", comps=[
        comp("LevelSelection_A22", levelsContent=[ref("level%d" % n) for n in range(14)], loading=ref("levelLoading"),
             lodingminiad=ref("levelLoadingAd"), buttonSound=BUTTON_SOUND),
        comp("LevelTileResults", stars=[ref("levelStars%d" % n) for n in range(14)],
             bestTimes=[ref("levelBest%d" % n) for n in range(14)], ticks=[ref("levelTick%d" % n) for n in range(14)],
             nextBadges=[ref("levelNext%d" % n) for n in range(14)], playNextText=ref("levelContinue_label")),
        comp("BestRunWatch", overlays=[ref("levelWatch%d" % n) for n in range(14)], toggle=ref("levelWatchRuns"),
             toggleLabel=ref("levelWatchRuns_label")),
        comp("AudioSource")])
    return write_scene("3_level_selection.json", "LevelSelection_A22", 3, menu_camera() + menu_music() + [screen, ui] +
                       focus_layer("level", preferred=["levelContinue"]))


def build():
    return [startup(), main_menu(), mission_screen(), level_screen()]
