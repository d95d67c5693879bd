"""The driving screen's feedback and briefing parts: the level's mission dialog, the tips, the
strike flash, the hand-over note, the stand-up progress ring, the results on the success dialog,
the options, and the engine's sound. gameplay.py places them; the words and numbers live here."""
from common import *

CAR, TRUCK, SHIP = "The stand-up car", "The loaded truck", "The ship"
BOTH_CARS = "Park both cars in their bays, one after the other."
# the strike rule and the time-up line, by vehicle (the ship has no strikes: boats and buoys
# only push it)
RULES = {CAR: "Four strikes fail the mission. Strikes reset at each bay.",
         TRUCK: "Four strikes on parked cars fail the mission.",
         SHIP: "Bumping the buoys and boats costs only time."}
TIMES_UP = {CAR: "The clock ran out before the cars were parked.",
            TRUCK: "The clock ran out before the truck reached its bay.",
            SHIP: "The clock ran out before the ship was docked."}
CAR_TIPS = ("STAND UP to pass over parked cars", "SIT DOWN again before you park")

# level: (vehicle, goal, tip on the dialog, the two tip lines on the driving screen)
BRIEFS = [
    (CAR, BOTH_CARS, "Tip: stand up before the row, sit down again before the bay.", CAR_TIPS),
    (TRUCK, "Bring the truck and the car on its back to the loading bay.",
     "Tip: the truck cannot stand up. Steer round the parked cars.",
     ("Steer round the parked cars", "Follow the arrow to the bay")),
    (CAR, BOTH_CARS, "Tip: straddle the cars, steer round the parked truck between the rows.", CAR_TIPS),
    (SHIP, "Sail through the buoy gates into the dock.", "Tip: the ship turns slowly. Start each turn early.",
     ("Sail through the buoy gates", "Dock between the moored boats")),
    (CAR, BOTH_CARS, "Tip: the row is on the slope. Keep a little gas while you are raised.", CAR_TIPS),
    (TRUCK, "Bring the truck and its load up the narrow road to the bay.",
     "Tip: the road is narrow here. Take the chicane slowly.",
     ("Steer round the parked cars", "Follow the arrow to the bay")),
    (CAR, BOTH_CARS, "Tip: line up straight before each row; the bend comes between them.", CAR_TIPS),
    (CAR, BOTH_CARS, "Tip: an opponent loops the lane beside you, and the bays are tight. Come in straight.",
     CAR_TIPS),
    (TRUCK, "Drive the ambulance truck onto the depot's loading platform.",
     "Tip: stop on the platform. It carries the truck into the bay.",
     ("Steer round the parked cars", "Stop on the loading platform")),
    (CAR, BOTH_CARS, "Tip: three rows. Stay raised until the last one is behind you.", CAR_TIPS),
    (SHIP, "Bring the ship with the ambulance on deck into the dock.",
     "Tip: at the last gate a tug takes over and tows you in.",
     ("Sail through the buoy gates", "The tug tows you in at the end")),
    (CAR, BOTH_CARS, "Tip: rows before and after the junction. Line up again after the turn.", CAR_TIPS),
    (TRUCK, "Deliver the ambulance on the truck to the depot's platform.",
     "Tip: the truck cannot stand up. Steer round the parked traffic.",
     ("Steer round the parked traffic", "Stop on the loading platform")),
    (CAR, BOTH_CARS, "Tip: everything at once. Take your time lining up before each row.", CAR_TIPS),
]


def mission_dialog(start_binding, level_names):
    """The mission dialog: this level's name, vehicle, goal, time limit and tip (MissionBrief
    writes them when it shows), over a dim backdrop that keeps the car's buttons out of it."""
    # (id, y, colour, height): the tip may take two lines
    lines = [("missionVehicle", 155, WHITE, 56), ("missionGoal", 100, WHITE, 56), ("missionTime", 45, YELLOW, 56),
             ("missionTip", -25, [0.7, 0.88, 1, 1], 84), ("missionText3", -95, [1, 0.75, 0.7, 1], 56)]
    kids = [label("missionTitle", "MISSION", pos=(0, 235), size=(1040, 110), font=64, bold=True, color=YELLOW)]
    for id_, y, colour, height in lines:
        text = ""
        kids.append(label(id_, text, name=id_, pos=(0, y), size=(1040, height), font=29 if height > 56 else 31,
                          color=colour))
    kids.append(on_phone(button("btnStart", "START", name="Start", pos=(0, -205), size=(420, 140), font=64,
                                on_click=start_binding),
                         landscape=((0, -250), (420, FINGER_LANDSCAPE)),
                         portrait=((0, -250), (420, FINGER_PORTRAIT_DRIVING))))
    kids.append(on_phone(button("btnMissionBack", "BACK", name="Mission Back", pos=(-385, -205), size=(240, 120),
                                font=44, color=GREY, on_click=[bind("missionDialog", "MissionBrief", "backToLevels")]),
                         landscape=((-390, -250), (240, FINGER_LANDSCAPE)),
                         portrait=((-390, -250), (240, FINGER_PORTRAIT_DRIVING))))
    brief = comp("MissionBrief", title=ref("missionTitle"), vehicleLine=ref("missionVehicle"),
                 goalLine=ref("missionGoal"), timeLine=ref("missionTime"), tipLine=ref("missionTip"),
                 ruleLine=ref("missionText3"), timesUpLine=ref("timesupDialog_line0"),
                 rules=[RULES[b[0]] for b in BRIEFS], timesUp=[TIMES_UP[b[0]] for b in BRIEFS],
                 hudTip=ref("tipLeftText"), hudTipSecond=ref("tipRightText"), names=list(level_names),
                 vehicles=["Vehicle: " + b[0].lower() for b in BRIEFS], goals=[b[1] for b in BRIEFS],
                 tips=[b[2] for b in BRIEFS], hudTips=[b[3][0] for b in BRIEFS],
                 hudTipsSecond=[b[3][1] for b in BRIEFS])
    return obj("missionDialog", "MissionDialog", active=False,
               comps=[rect(stretch=((0, 0), (1, 1)), size=(0, 0)), brief], children=[
                   backdrop("missionDim", [0, 0, 0, 0.45]),
                   on_phone(panel("missionBox", "MissionBox", pos=(0, -20), size=(1100, 640), radius=40, children=kids),
                            landscape=((0, -50), (1100, 710)), portrait=((0, -50), (1100, 710)))])


def hud_tips():
    """The two tip lines in one band at the top right under the pause button: clear of the thumbs'
    controls below, of the road, its gates and barriers in the middle, and of the key legend on the
    left; one band reads over a bright wall or sky and is one panel fewer than two. Levels without
    tips hide both (tipLeft is the band, tipRight its second line)."""
    def line(id_, text, y):
        return label(id_, text, pos=(14, y), size=(532, 46), font=27, align="Left", color=[1, 1, 1, 0.95])
    second = obj("tipRight", "TipRight", comps=[rect((0.5, 0.5), (0, -25), (560, 50))],
                 children=[line("tipRightText", CAR_TIPS[1], 0)])
    # on a phone the pause button grows to a fingertip: the band steps down below it
    return [on_phone(panel("tipLeft", "TipLeft", anchor=(1, 1), pivot=(1, 1), pos=(-30, -150), size=(560, 106),
                           color=[0.05, 0.07, 0.12, 0.6], radius=18, raycast=False,
                           children=[line("tipLeftText", CAR_TIPS[0], 25), second]),
                     landscape=((-30, -220), (560, 106)), portrait=((-30, -240), (560, 106)))]


def strike_feedback(camera_id):
    """The red edges, the "same car" note and the behaviour that plays a strike."""
    edge = [0.9, 0.08, 0.05, 0]
    bars = [("strikeTop", ((0, 1), (1, 1)), (0, 90), (0, -45)), ("strikeBottom", ((0, 0), (1, 0)), (0, 90), (0, 45)),
            ("strikeLeft", ((0, 0), (0, 1)), (90, 0), (45, 0)), ("strikeRight", ((1, 0), (1, 1)), (90, 0), (-45, 0))]
    flash = obj("strikeFlash", "StrikeFlash", comps=[
        rect(stretch=((0, 0), (1, 1)), size=(0, 0)),
        comp("StrikeFeedback", edges=[ref(b[0]) for b in bars], counter=ref("hitText"), sameCarNote=ref("sameCarNote"),
             noteText=ref("sameCarText"),
             camera=ref(camera_id), audio=ref("strikeFlash"), crunch="crunch"),
        comp("AudioSource")], children=[
        *[panel(bid, bid, stretch=st, size=size, pos=pos, color=edge, raycast=False) for bid, st, size, pos in bars],
        on_phone(panel("sameCarNote", "SameCarNote", anchor=(1, 1), pivot=(1, 1), pos=(-30, -264), size=(360, 56),
                       color=[0.05, 0.07, 0.12, 0.75], radius=18, raycast=False, children=[
                           label("sameCarText", "Same car: not counted", size=(350, 50), font=26, color=WHITE)]),
                 landscape=((-30, -334), (360, 56)), portrait=((-30, -354), (360, 56)))])
    return flash


def hand_over_note():
    return obj("handOver", "HandOver", comps=[rect(stretch=((0, 0), (1, 1)), size=(0, 0)),
                                             comp("HandOverNote", note=ref("handOverNote"),
                                                  noteText=ref("handOverText"), seconds=2)], children=[
        panel("handOverNote", "HandOverNote", pos=(0, 230), size=(900, 110), radius=30,
              color=[0.05, 0.07, 0.12, 0.8], raycast=False, children=[
                  label("handOverText", "", size=(880, 100), font=50, bold=True, color=GREEN)])])


def bay_hint_note():
    """What a vehicle waiting in a bay still needs (BayHint on each bay writes it): under the
    timer, between the key legend and the tips, clear of the thumbs' controls below."""
    return panel("bayHintNote", "BayHintNote", anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -150), size=(700, 100),
                 radius=30, color=[0.05, 0.07, 0.12, 0.8], raycast=False, active=False, children=[
                     label("bayHintText", "", name="BayHintText", size=(680, 90), font=46, bold=True,
                           color=YELLOW)])


def elevation_ring(car_id, k):
    """Where the stand-up and sit-down buttons sit, a ring that fills while the body moves."""
    return panel("elevRing%d" % k, "ElevationRing %d" % k, anchor=(1, 0), pivot=(1, 0), pos=(-420, 300),
                 size=(300, 150), color=[0.05, 0.07, 0.12, 0.7], radius=24, raycast=False, children=[
                     panel("elevRingBack%d" % k, "RingBack", anchor=(0, 0.5), pivot=(0, 0.5), pos=(14, 0),
                           size=(120, 120), image="ring", color=[1, 1, 1, 0.25], raycast=False),
                     panel("elevRingFill%d" % k, "RingFill", anchor=(0, 0.5), pivot=(0, 0.5), pos=(14, 0),
                           size=(120, 120), image="ring", color=ORANGE, fill="Radial", fill_amount=0, raycast=False),
                     label("elevRingText%d" % k, "RISING", anchor=(1, 0.5), pivot=(1, 0.5), pos=(-10, 0),
                           size=(150, 60), font=28, bold=True)])


def elevation_progress(k):
    return [comp("ElevationProgress", standUp=ref("standUp%d" % k), sitDown=ref("sitDown%d" % k),
                 ring=ref("elevRing%d" % k), fill=ref("elevRingFill%d" % k), label=ref("elevRingText%d" % k),
                 seconds=3, audio=ref("elevBtns%d" % k), riseSound="hydraulic_up", lowerSound="hydraulic_down"),
            comp("AudioSource", volume=0.7)]


def result_lines():
    """Stars and best time on the success dialog (MissionResult writes them)."""
    return [label("resultStars", "", name="ResultStars", pos=(0, 100), size=(600, 100), font=80, color=YELLOW),
            label("resultBest", "", name="ResultBest", pos=(0, -50), size=(1000, 60), font=34, color=WHITE)]


def result_component(countdown_id):
    return comp("MissionResult", countdown=ref(countdown_id), stars=ref("resultStars"), best=ref("resultBest"),
                ghost=ref("runGhost"))


def run_ghost(camera_id):
    """The best run's see-through car (RunGhost dresses it as the driven car's body)."""
    return obj("runGhost", "RunGhost", comps=[comp("RunGhost", countdown=ref(camera_id), camera=ref(camera_id)),
                                               comp("MeshRenderer", enabled=False, castShadows=False)])


def engine_sound(manager_id):
    return obj("engineSound", "EngineSound", comps=[comp("EngineSound", manager=ref(manager_id))])


def options(camera_id, sized, mirrored):
    """The options dialog of the pause screen and its behaviour, which also applies the saved
    choices when the level opens."""
    dialog, values = options_dialog("gameOptionsDialog", "gameOptions", portrait_finger=FINGER_PORTRAIT_DRIVING)
    holder = obj("gameOptions", "GameOptions", comps=[comp("GameOptions", dialog=ref("gameOptionsDialog"),
                                                           sizedButtons=[ref(o) for o in sized],
                                                           mirrored=[ref(o) for o in mirrored],
                                                           camera=ref(camera_id), audio=ref("gameOptions"),
                                                           buttonSound="button", **values),
                                                      comp("AudioSource")])
    return dialog, holder
