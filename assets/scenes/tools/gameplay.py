"""The gameplay scene "GamePlay_A22": the main camera with the mission controller, the vehicle
manager, the driving screen and its dialogs, two environments and the fourteen levels.

Every level lives in its own strip of the world (slot * SLOT_X along x) and drives along +z;
the mission controller shows the level's group and places the cars at its anchors.
"""
import math
import os

from common import *
from props import mesh, model, GLASS, BUILDING_STYLES
import controls as ctl_
import feel_ui as feel
from menus import LEVEL_NAMES

SLOT_X = 110.0
HARBOUR_SLOT = 3
CAR_Y = 0.0          # height of a vehicle's origin above the road when it stands at rest
ROAD = [0.28, 0.29, 0.31, 1]
MARK = [0.96, 0.96, 0.92, 1]
CITY_GROUND = [0.55, 0.57, 0.56, 1]
HILL_GROUND = [0.36, 0.62, 0.3, 1]
WATER = [0.12, 0.42, 0.78, 1]
FENCE_CITY = [0.85, 0.2, 0.18, 1]
FENCE_HILL = [0.55, 0.38, 0.22, 1]
PARKED_COLOURS = [[0.85, 0.25, 0.2, 1], [0.95, 0.85, 0.2, 1], [0.3, 0.75, 0.35, 1], [0.6, 0.35, 0.75, 1],
                  [0.95, 0.55, 0.15, 1], [0.9, 0.9, 0.92, 1], [0.25, 0.3, 0.35, 1]]
PREFABS = os.path.join(ASSETS, "prefabs")
# The elevating car, the opponent car and the loaded truck come from the car kit; until their
# prefabs exist the scene uses plain stand-ins that drive but cannot stand up.
CAR_PREFAB = "elevating_car"
TRUCK_PREFAB = "loaded_truck"
OPPONENT_PREFAB = "opponent_car"


# ---------------------------------------------------------------- geometry of a route

class Route:
    """A road of straight segments: each (length, heading in degrees, pitch in degrees)."""

    def __init__(self, slot, segments, width=10.0, start=(0.0, 0.0, 0.0)):
        self.slot, self.width, self.segments = slot, width, []
        x, y, z = SLOT_X * slot + start[0], start[1], start[2]
        for length, heading, pitch in segments:
            self.segments.append((x, y, z, length, heading, pitch))
            h, p = math.radians(heading), math.radians(pitch)
            x += math.sin(h) * math.cos(p) * length
            y += math.sin(p) * length
            z += math.cos(h) * math.cos(p) * length

    def at(self, seg, s, lateral=0.0, up=0.0):
        """World position and rotation of a point s metres along segment seg, `lateral` to the right."""
        x, y, z, _, heading, pitch = self.segments[seg]
        h, p = math.radians(heading), math.radians(pitch)
        d = (math.sin(h) * math.cos(p), math.sin(p), math.cos(h) * math.cos(p))
        r = (math.cos(h), 0.0, -math.sin(h))
        pos = [x + d[0] * s + r[0] * lateral, y + d[1] * s + up, z + d[2] * s + r[2] * lateral]
        return pos, [-pitch, heading, 0]

    def end(self, seg=-1):
        x, y, z, length, heading, pitch = self.segments[seg]
        return self.at(len(self.segments) - 1 if seg == -1 else seg, length)


class Level:
    """Collects the objects of one level and the anchors the mission controller uses."""

    def __init__(self, n, route, env):
        self.n, self.route, self.env = n, route, env
        self.objects = []      # children of the level's group
        self.count = 0
        # strips (start, end, half width) in x-z that dressing keeps clear of: the road and any lane
        self.keepout = []
        for i, seg in enumerate(route.segments):
            a, _ = route.at(i, -route.width / 2)
            b, _ = route.at(i, seg[3] + route.width / 2)
            self.keepout.append(((a[0], a[2]), (b[0], b[2]), route.width / 2 + 1.0))

    def clear_of(self, pos, radius):
        """True when a thing of this radius at pos stands off every keep-out strip."""
        px, pz = pos[0], pos[2]
        for (ax, az), (bx, bz), half in self.keepout:
            dx, dz = bx - ax, bz - az
            t = max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / (dx * dx + dz * dz)))
            if math.hypot(px - ax - t * dx, pz - az - t * dz) < half + radius:
                return False
        return True

    def uid(self, what):
        self.count += 1
        return "L%d_%s%d" % (self.n, what, self.count)


def road_pieces(level, fence_colour, closed_start=True, closed_end=True):
    """Asphalt, centre dashes and a fence on each side of every segment; a square at each bend."""
    R = level.route
    W = R.width
    out = []
    for i, (x, y, z, length, heading, pitch) in enumerate(R.segments):
        turn_in = i > 0 and R.segments[i - 1][4] != heading
        turn_out = i + 1 < len(R.segments) and R.segments[i + 1][4] != heading
        s0 = W / 2 if turn_in else 0.0
        s1 = length - (W / 2 if turn_out else 0.0)
        mid = (s0 + s1) / 2
        pos, rot = R.at(i, mid)
        span = s1 - s0 + (0.4 if not (turn_in or turn_out) else 0)
        out.append(obj(level.uid("road"), "Road", pos=pos, rot=rot, comps=[
            mesh("box", [W, 0.06, span], ROAD, (0, 0.03, 0), shine=0.05),
            comp("BoxCollider", size=[W + 0.8, 0.4, span], center=[0, -0.17, 0])]))
        k = s0 + 3
        while k < s1 - 2:
            p2, r2 = R.at(i, k)
            out.append(obj(level.uid("dash"), "RoadMark", pos=p2, rot=r2,
                           comps=[mesh("box", [0.2, 0.07, 2.4], MARK, (0, 0.04, 0), shine=0.0)]))
            k += 6
        for side in (-1, 1):
            p3, r3 = R.at(i, mid, side * (W / 2 + 0.25))
            out.append(fence(level, p3, r3, span, fence_colour))
        if turn_out:
            nxt = R.segments[i + 1][4]
            # the corner square: walls on the far side and on the side the road does not turn to
            pc, rc = R.at(i, length)
            out.append(obj(level.uid("corner"), "RoadCorner", pos=pc, rot=rc, comps=[
                mesh("box", [W, 0.06, W], ROAD, (0, 0.03, 0), shine=0.05),
                comp("BoxCollider", size=[W + 0.8, 0.4, W + 0.8], center=[0, -0.17, 0])]))
            turn_right = ((nxt - heading) % 360) == 90
            pf, rf = R.at(i, length + W / 2 + 0.25)
            out.append(fence(level, pf, [rf[0], rf[1] + 90, 0], W + 1, fence_colour))
            ps, rs = R.at(i, length, (-1 if turn_right else 1) * (W / 2 + 0.25))
            out.append(fence(level, ps, rs, W + 1, fence_colour))
    if closed_start:
        p, r = R.at(0, -0.25)
        out.append(fence(level, p, [r[0], r[1] + 90, 0], W + 1, fence_colour))
    if closed_end:
        last = len(R.segments) - 1
        p, r = R.at(last, R.segments[last][3] + 0.25)
        out.append(fence(level, p, [r[0], r[1] + 90, 0], W + 1, fence_colour))
    return out


def fence(level, pos, rot, length, colour, height=1.3):
    """A solid fence: a rail on posts, high enough that a lowered car cannot climb it."""
    return obj(level.uid("fence"), "Fence", pos=pos, rot=rot, comps=[
        comp("BoxCollider", size=[0.3, height + 0.4, length], center=[0, (height + 0.4) / 2, 0]),
        mesh("box", [0.22, 0.35, length], colour, (0, height - 0.2, 0)),
        mesh("box", [0.12, 0.25, length], WHITE, (0, height * 0.45, 0)),
        mesh("box", [0.3, 0.12, length], [0.7, 0.7, 0.7, 1], (0, 0.06, 0))])


def outer_lane(width, n=3, car_width=1.8):
    """Distance from the road's centre line to the outer cars of a parked row."""
    gap = (width - car_width * n) / (n + 1)
    return width / 2 - gap - car_width / 2


def parked_row(level, seg, s, n=None, colour_seed=0, name="Row"):
    """Parked cars side by side across the road, gaps too narrow for a lowered car."""
    W = level.route.width
    if n is None:
        n = 3 if W >= 9.5 else 2
    gap = (W - 1.8 * n) / (n + 1)
    cars = []
    for k in range(n):
        lateral = -W / 2 + gap * (k + 1) + 1.8 * k + 0.9
        pos, rot = level.route.at(seg, s, lateral)
        cid = level.uid("parked")
        cars.append(inst(cid, "parked_car", "Parked L%d %s %d" % (level.n, name, k + 1), pos=pos, rot=rot,
                         overrides={"body": {"components": {"MeshRenderer": {
                             "node": ("sedan", "hatch")[(colour_seed + k) % 2],
                             "color": PARKED_COLOURS[(colour_seed + k) % len(PARKED_COLOURS)]}}}}))
    return cars


def side_cars(level, seg, s, side, colour_seed=0):
    """A parked car against one side of the road: an obstacle for trucks."""
    W = level.route.width
    pos, rot = level.route.at(seg, s, side * (W / 2 - 1.3))
    return inst(level.uid("parked"), "parked_car", "Parked L%d side %d" % (level.n, level.count), pos=pos, rot=rot,
                overrides={"body": {"components": {"MeshRenderer": {
                    "color": PARKED_COLOURS[colour_seed % len(PARKED_COLOURS)]}}}})


def checkpoints(level, points, ctrl_id, prkingpoint=None):
    """The route controller (tag "checkpoint_Cont") and its gates, all hidden until their turn."""
    gates = []
    W = level.route.width
    for k, (seg, s) in enumerate(points):
        pos, rot = level.route.at(seg, s)
        gid = "L%d_cp%d" % (level.n, k)
        fields = {"ChckpointHandler": ref(ctrl_id)}
        if prkingpoint and k == len(points) - 1:
            fields["prkingpoint"] = ref(prkingpoint)
        gates.append(inst(gid, "checkpoint", "Checkpoint L%d %d" % (level.n, k + 1), pos=pos, rot=rot, active=False,
                          overrides={"root": {"scale": [W / 10.0, 1, 1], "components": {"Checkpointt_MG22": fields}}}))
    ctrl = obj(ctrl_id, "Route L%d" % level.n, tag="checkpoint_Cont", comps=[
        comp("CheckpointController_MG22", checkpoints=[ref(g["id"]) for g in gates], checkpointsound="checkpoint"),
        comp("AudioSource")], children=gates)
    return ctrl


def bay(level, prefab, bid, pos, rot, nextprk=None, objcont=None, active=True, name=None):
    fields = {"objcont": ref(objcont) if objcont else None, "FinishCam": ref("finishCam"),
              "FinishCamOuter": ref("finishCamOuter"), "counterBack": ref("hitText")}
    if nextprk:
        fields["nextprk"] = ref(nextprk)
    return inst(bid, prefab, name or ("Bay L%d" % level.n), pos=pos, rot=rot, active=active,
                overrides={"root": {"components": {"Parkingtwoo_A22": fields}}})


def anchor(aid, pos, rot, up=CAR_Y):
    return obj(aid, aid, pos=[pos[0], pos[1] + up, pos[2]], rot=rot)


# ---------------------------------------------------------------- vehicles

def elevate_buttons(car_id, k, shown):
    """The stand-up and sit-down pair of one car, on a canvas that hides with the car."""
    # under the game canvas, so the mission dialog and the dialogs cover these buttons
    return canvas(car_id + "_ui", "Car%d UI" % k, sort=-1, portrait=PORTRAIT_DRIVING, children=[
        obj("elevBtns%d" % k, "ElevateButtons%d" % k, active=shown,
            comps=[rect(stretch=((0, 0), (1, 1)), size=(0, 0))] + feel.elevation_progress(k),
            children=[feel.elevation_ring(car_id, k),
                button("standUp%d" % k, "STAND UP", name="StandUp %d" % k, anchor=(1, 0), pivot=(1, 0),
                       pos=(-420, 250), size=(300, 150), color=ORANGE, font=36, icon="stand_up", icon_size=90,
                       on_click=[bind(car_id, "ElevatorScript_A22", "bodyUp")]),
                button("sitDown%d" % k, "SIT DOWN", name="SitDown %d" % k, anchor=(1, 0), pivot=(1, 0),
                       pos=(-420, 250), size=(300, 150), color=BLUE, font=36, icon="sit_down", icon_size=90,
                       active=False, on_click=[bind(car_id, "ElevatorScript_A22", "sitDown")]),
            ])])


def closeup_camera(car_id):
    """A camera beside the car's front wheel, for the pictures of the stand-up in the docs
    (tools/standup_closeup.txt). Like the overview cameras it waits hidden until a script shows
    it through its disabled starter."""
    cam_id = car_id + "_closeupCam"
    return [obj(cam_id, "CloseupCam", tag="MainCamera", active=False, pos=[4.2, 1.3, 4.6], rot=[3, 222, 0],
                comps=[comp("Camera", fieldOfView=50, depth=30, clearColor=[0.55, 0.75, 0.95, 1])]),
            obj(car_id + "_closeup", "Closeup " + car_id, comps=[
                comp("Start_game_A22", enabled=False, dialogmission=ref(cam_id), animationstopbt=ref("gameCanvas"))])]


def player_car(car_id, k, name, colour, pos, rot, active, buttons_shown, arrow_mount):
    children = [elevate_buttons(car_id, k, buttons_shown)]
    if arrow_mount:
        children.append(obj(car_id + "_arrowMount", "ArrowMount", pos=[0, 4.5, 0],
                            comps=[comp("Carposeeee_MG22", carrr=ref("guideArrow"))]))
    if k == 1:
        children += closeup_camera(car_id)
    elevator = {"ElevatorScript_A22": {"StandUp": ref("standUp%d" % k), "SitDown": ref("sitDown%d" % k)}}
    # the scene's own button pair per car (under the dialogs, swapped by the bays) replaces the
    # prefab's canvas, which would otherwise sit over the mission dialog
    own_ui = {"elevateUI": {"active": False}}
    return inst(car_id, CAR_PREFAB, name, pos=pos, rot=rot, active=active, children=children, overrides={
        **own_ui,
        "root": {"components": {
            **elevator,
            "HitParkingCar_A22": {"MainCamera": ref("cam"), "targetFixedPositionss": ref(car_id + "_failCam"),
                                  "HitText": ref("hitText"), "firstAndSecondExp": "hit_spark",
                                  "LastExp": "hit_smoke", "feedback": ref("strikeFlash")}}}}) | {"_fail": car_id + "_failCam"}


def fix_fail_cam(car):
    """The fixed camera point used after the fourth strike, behind and above the car."""
    fail = car.pop("_fail")
    car.setdefault("children", []).append(obj(fail, "FailCam", pos=[6, 7, -10]))
    return car


# ---------------------------------------------------------------- the screen

def input_pieces():
    """Keyboard and controller shortcuts, the controller's focus ring and the controls card's holder."""
    elevation = ["standUp%d" % k for k in range(1, 5)] + ["sitDown%d" % k for k in range(1, 5)]
    main = ["btnControlsOk", "btnDirectionsOk", "btnStart", "BtnResume", "BtnNext", "BtnRestartFailed",
            "BtnRestartTimesUp", "BtnRestartGameOver"]
    return (ctl_.gameplay_shortcuts(elevation, main) + [ctl_.controls_card_holder("missionDialog")] +
            ctl_.focus_layer("game", preferred=main, off_while_shown="gameControls", keys=False))


def game_ui():
    P, T = "cam", "cam"
    vm = "vManager"
    ctl = lambda comp_, op: [bind(vm if comp_ == "Controlsvertical" else "steerControl", comp_, op)]
    hud = [
        panel("timeBar", "TimeBar", anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -24), size=(340, 110), radius=30,
              active=False, children=[
                  label("timeText", "02:00", pos=(0, 0), size=(320, 100), font=64, bold=True, color=WHITE)]),
        button("btnPause", None, name="Pause", anchor=(1, 1), pivot=(1, 1), pos=(-30, -24), size=(120, 120),
               color=[0.1, 0.13, 0.2, 0.85], icon="pause", icon_size=80, active=False, radius=30,
               on_click=[bind(T, "TimeManager_A22", "Pasue")]),
        button("btnSkip", "SKIP", name="Skip", anchor=(1, 0), pivot=(1, 0), pos=(-40, 40), size=(240, 110),
               color=GREY, on_click=[bind("opening", "Start_game_A22", "stopstartanim")]),
    ]
    steer_pad = obj("steerPad", "SteerPad", comps=[rect((0, 0), (40, 40), (440, 200), (0, 0))], children=[
        button("btnLeft", None, name="Steer Left", anchor=(0, 0), pivot=(0, 0), pos=(0, 0), size=(200, 200),
               color=[0.1, 0.13, 0.2, 0.7], icon="arrow_left", icon_size=130, radius=100,
               on_press=ctl("Controlshorizontal", "OnBtnLeftPress"),
               on_release=ctl("Controlshorizontal", "OnBtnLeftRelease")),
        button("btnRight", None, name="Steer Right", anchor=(0, 0), pivot=(0, 0), pos=(240, 0), size=(200, 200),
               color=[0.1, 0.13, 0.2, 0.7], icon="arrow_right", icon_size=130, radius=100,
               on_press=ctl("Controlshorizontal", "OnBtnRightPress"),
               on_release=ctl("Controlshorizontal", "OnBtnRightRelease"))])
    pedal_pad = obj("pedalPad", "PedalPad", comps=[rect((1, 0), (-40, 40), (180, 440), (1, 0))], children=[
        button("btnGas", None, name="Gas", anchor=(1, 0), pivot=(1, 0), pos=(0, 210), size=(180, 230),
               color=[0.2, 0.7, 0.35, 0.85], icon="arrow_up", icon_size=130, radius=40,
               on_press=ctl("Controlsvertical", "OnBtnRightPress"),
               on_release=ctl("Controlsvertical", "OnBtnRightRelease")),
        button("btnReverse", None, name="Reverse", anchor=(1, 0), pivot=(1, 0), pos=(0, 0), size=(180, 180),
               color=[0.85, 0.25, 0.2, 0.85], icon="arrow_down", icon_size=110, radius=40,
               on_press=ctl("Controlsvertical", "OnBtnLeftPress"),
               on_release=ctl("Controlsvertical", "OnBtnLeftRelease"))])
    controls = obj("gameControls", "GameControls", active=False, comps=[rect(stretch=((0, 0), (1, 1)), size=(0, 0))],
                   children=[
        steer_pad, pedal_pad,
        panel("hitBox", "StrikeCounter", anchor=(0, 1), pivot=(0, 1), pos=(30, -24), size=(300, 110), radius=30,
              children=[label("hitLabel", "STRIKES", pos=(-50, 0), size=(180, 80), font=34, bold=True),
                        label("hitText", "0", name="HitText", pos=(90, 0), size=(100, 100), font=64, bold=True,
                              color=YELLOW),
                        label("hitMax", "/4", pos=(130, -18), size=(60, 50), font=28)]),
        *feel.hud_tips(),
        ctl_.key_legend(),
        panel("zoomHint", "ZoomHint", anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -150), size=(90, 90), image="star",
              color=[1, 1, 1, 0.0], raycast=False),
    ])
    mission = feel.mission_dialog([bind(P, "missionstart_A22", "StartMission")], LEVEL_NAMES)
    directions = obj("directionPanel", "DirectionPanel", active=False,
                     comps=[rect(stretch=((0, 0), (1, 1)), size=(0, 0))], children=[
        backdrop("directionDim"),
        panel("directionBox", "DirectionBox", size=(1100, 520), radius=40, children=[
            label("directionTitle", "HOW TO DRIVE", pos=(0, 180), size=(1000, 100), font=70, bold=True, color=YELLOW),
            label("directionText1", "Left and right arrows steer, green drives, red reverses.", pos=(0, 60),
                  size=(1060, 70), font=31),
            label("directionText2", "The guidance arrow points at the next gate.", pos=(0, 0), size=(1060, 70),
                  font=31),
            button("btnDirectionsOk", "OK", name="Directions OK", pos=(0, -160), size=(320, 130),
                   on_click=[bind(P, "PanelsHandler_A22", "PlayGame")])])])
    parking = panel("parkingBar", "ParkingBar", anchor=(0.5, 0), pivot=(0.5, 0), pos=(0, 120), size=(800, 130),
                    radius=30, active=False, children=[
                        label("parkingText", "PARKED!", pos=(0, 20), size=(700, 80), font=56, bold=True, color=GREEN),
                        panel("parkingFill", "ParkingFill", pos=(0, -40), size=(700, 22), color=GREEN,
                              fill="Horizontal", fill_amount=1, raycast=False)])
    main = canvas("gameCanvas", "GameCanvas", [*hud, controls, parking, feel.strike_feedback("cam"),
                                               feel.hand_over_note(), mission, directions], sort=0,
                  portrait=PORTRAIT_DRIVING)

    def dialog(id_, name, title, colour, lines, buttons, active=False):
        kids = [label(id_ + "_title", title, pos=(0, 190), size=(1000, 120), font=84, bold=True, color=colour)]
        for k, t in enumerate(lines):
            kids.append(label("%s_line%d" % (id_, k), t, pos=(0, 80 - 60 * k), size=(1060, 70), font=34,
                              name="%s line %d" % (name, k)))
        n = len(buttons)
        for k, (bid, text, op, col) in enumerate(buttons):
            x = (k - (n - 1) / 2) * 340
            kids.append(button(bid, text, name=bid, pos=(x, -170), size=(300, 130), color=col, font=40,
                               on_click=[bind(P, "PanelsHandler_A22", op)]))
        return obj(id_, name, active=active, comps=[rect(stretch=((0, 0), (1, 1)), size=(0, 0))], children=[
            backdrop(id_ + "_dim"), panel(id_ + "_box", name + " box", size=(1100, 560), radius=40, children=kids)])

    restart = lambda bid, op="Btn_Restart": (bid, "RESTART", op, ORANGE)
    menu = lambda bid: (bid, "MENU", "Btn_Main", GREY)
    dialogs = canvas("dialogCanvas", "DialogCanvas", sort=10, portrait=PORTRAIT_DRIVING, children=[
        dialog("pausedDialog", "PausedDialog", "PAUSED", WHITE, ["Take a breath."],
               [("BtnResume", "RESUME", "Btn_Resume", GREEN), restart("BtnRestartPaused"), menu("BtnMenuPaused")]),
        dialog("timesupDialog", "TimesUpDialog", "TIME'S UP", ORANGE, ["The clock ran out before the cars were parked."],
               [restart("BtnRestartTimesUp", "Btn_RestartTUP"), menu("BtnMenuTimesUp")]),
        dialog("failedDialog", "FailedDialog", "MISSION FAILED", RED, ["Four strikes on parked cars."],
               [restart("BtnRestartFailed", "Btn_RestartTUP"), menu("BtnMenuFailed")]),
        dialog("successDialog", "SuccessDialog", "MISSION COMPLETE", GREEN, [],
               [("BtnNext", "NEXT", "Btn_Next", GREEN), restart("BtnRestartSuccess"), menu("BtnMenuSuccess")]),
        dialog("gameoverDialog", "GameOverDialog", "GAME OVER", RED, ["Better luck next time."],
               [restart("BtnRestartGameOver"), menu("BtnMenuGameOver")]),
        dialog("nitroDialog", "GetMoreNitros", "MORE NITRO?", ORANGE, ["Watch a short video for a boost."],
               [("BtnNitroNo", "NO THANKS", "Nitrocross", GREY), ("BtnNitroYes", "CONTINUE", "GameResume", GREEN)]),
        dialog("healthDialog", "GetHealth", "REPAIR?", ORANGE, ["Watch a short video to repair the car."],
               [("BtnHealthNo", "NO THANKS", "cross", GREY), ("BtnHealthYes", "CONTINUE", "GameResume", GREEN)]),
        ctl_.controls_card(),
        obj("OUTER", "OUTER", comps=[rect(stretch=((0, 0), (1, 1)), size=(0, 0)),
                                     comp("Animator", enabled=False, keys=[{"time": 0, "position": [0, -40, 0]},
                                                                            {"time": 0.4, "position": [0, 0, 0]}])]),
        # The overlay stays up while a paused game waits for its advert, so it must neither hide
        # nor block the pause dialog's buttons: a small strip at the bottom, clear of the timer
        # and of the pause title, that lets touches by.
        obj("loadingOverlay", "LoadingOverlay", active=False, comps=[rect(stretch=((0, 0), (1, 1)), size=(0, 0))],
            children=[panel("loadingStrip", "LoadingStrip", anchor=(0.5, 0), pivot=(0.5, 0), pos=(0, 40),
                            size=(520, 90), color=[0.03, 0.05, 0.09, 0.85], radius=24, raycast=False,
                            children=[label("loadingText", "LOADING AD...", size=(500, 80), font=44, bold=True)])]),
    ])
    # the pause dialog opens the controls card and the options
    pause_box = dialogs["children"][0]["children"][1]
    pause_box["children"].append(button("BtnControlsPaused", "CONTROLS", name="BtnControlsPaused", pos=(-175, -30),
                                        size=(320, 100), color=BLUE, font=36,
                                        on_click=[bind("controlsCardHolder", "ControlsCard", "Open")]))
    pause_box["children"].append(button("BtnOptionsPaused", "OPTIONS", name="BtnOptionsPaused", pos=(175, -30),
                                        size=(320, 100), color=BLUE, font=36,
                                        on_click=[bind("gameOptions", "GameOptions", "open")]))
    # the success dialog also shows the time taken, the stars and the best time
    succ = dialogs["children"][3]
    succ_box = succ["children"][1]
    succ_box["children"].insert(1, label("finalTime", "Time recorded: 0 Sec", name="FinalTime", pos=(0, 20),
                                         size=(1000, 70), font=44, color=WHITE))
    succ_box["children"][2:2] = feel.result_lines()
    succ["components"].append(feel.result_component(P))
    options_dialog, options_holder = feel.options(
        P, sized=["steerPad", "pedalPad"],
        mirrored=["steerPad", "pedalPad"] + ["%s%d" % (b, k) for k in (1, 2, 3, 4)
                                             for b in ("standUp", "sitDown", "elevRing")])
    dialogs["children"].append(options_dialog)
    return [main, dialogs, options_holder]


# ---------------------------------------------------------------- levels

def city_dressing(level, every=24, offset=18):
    R = level.route
    out = []
    for i, seg in enumerate(R.segments):
        length = seg[3]
        s = 8
        while s < length - 4:
            for side in (-1, 1):
                pos, rot = R.at(i, s, side * (R.width / 2 + offset))
                pos[1] = 0
                if not level.clear_of(pos, 8.5):
                    continue
                out.append(inst(level.uid("bld"), "building", "Building", pos=pos, rot=[0, rot[1], 0],
                                overrides={"block": {"components": {"MeshRenderer": {
                                    "node": BUILDING_STYLES[(level.count + side * 2 + i) % 3],
                                    "color": [[0.82, 0.78, 0.7, 1], [0.7, 0.75, 0.82, 1], [0.86, 0.7, 0.6, 1],
                                              [0.75, 0.8, 0.72, 1]][(level.count + side) % 4]}}}}))
            s += every
    return out + street_lamps(level, every)


def street_lamps(level, every):
    """Lamps at the kerbs, their arms over the road, half a block apart from the buildings."""
    R, out = level.route, []
    for i, seg in enumerate(R.segments):
        s = every / 2
        while s < seg[3] - 2:
            for side in (-1, 1):
                pos, rot = R.at(i, s, side * (R.width / 2 + 1.2))
                if level.clear_of(pos, 0.15):
                    out.append(obj(level.uid("lamp"), "StreetLamp", pos=pos, rot=[0, rot[1] - side * 90, 0],
                                   comps=[model("city", "lamp")]))
            s += every
    return out


def hills_dressing(level):
    R = level.route
    out = []
    for i, seg in enumerate(R.segments):
        s = 5
        while s < seg[3]:
            for side in (-1, 1):
                pos, rot = R.at(i, s, side * (R.width / 2 + 7 + (level.count % 3) * 3))
                pos[1] = min(pos[1], 0)
                if not level.clear_of(pos, 1.8):
                    level.count += 1
                    continue
                out.append(inst(level.uid("tree"), "tree", "Tree", pos=pos,
                                overrides=None if level.count % 2 else {"crown": {"components": {"MeshRenderer": {
                                    "node": "pine"}}}}))
            s += 11
    return out


def hill_mounds(slot):
    x0 = SLOT_X * slot
    out = []
    for k, (dx, dz, r, h) in enumerate([(-38, 40, 16, 9), (40, 90, 20, 12), (-42, 140, 18, 10), (36, 10, 12, 6),
                                       (-30, 200, 22, 14), (44, 180, 14, 8)]):
        out.append(obj("hill%d_%d" % (slot, k), "Hill", pos=[x0 + dx, 0, dz],
                       comps=[mesh("sphere", [r * 2, h * 2, r * 2], [0.32 + 0.03 * (k % 3), 0.58, 0.28, 1])]))
        # rocks at the foot of each hill, turned and sized so no two look alike
        for j in range(3):
            a = math.radians(k * 67 + j * 120)
            size = 0.8 + 0.35 * ((k + j) % 3)
            out.append(obj("rock%d_%d_%d" % (slot, k, j), "Rock", rot=[0, (k * 47 + j * 83) % 360, 0],
                           pos=[x0 + dx + math.cos(a) * r * 0.95, 0, dz + math.sin(a) * r * 0.95],
                           comps=[model("city", "rock", size=[size, size * 0.8, size])]))
    return out


def slot_ground(slot, colour, name):
    x0 = SLOT_X * slot
    return obj("ground%s%d" % (name, slot), name, pos=[x0, 0, 110], comps=[
        mesh("box", [SLOT_X, 0.2, 280], colour, (0, -0.1, 0), shine=0.0),
        comp("BoxCollider", size=[SLOT_X, 1, 280], center=[0, -0.5, 0])])


class Scene:
    def __init__(self):
        self.anchors = []
        self.groups = {}       # field name -> group object
        self.roots = []        # other root-level pieces
        self.enemies = []
        self.slots = {"city": set(), "hills": set()}
        self.groups_shared = {}
        self.routes = {}       # level number -> its Route (for the overview cameras)


def two_car_end(level, sc, group_id, objcont, bay_prefab="bay", bay_width=3.2, s_end=None, seg=-1):
    """Two bays side by side at the end of the route: the first hands over, the second ends."""
    R = level.route
    seg = len(R.segments) - 1 if seg == -1 else seg
    s = (R.segments[seg][3] - 4.0) if s_end is None else s_end
    # the bays lie in the cars' lanes as far as the fences allow
    lateral = min(outer_lane(R.width), R.width / 2 - bay_width / 2 - 0.6)
    a_pos, a_rot = R.at(seg, s, -lateral)
    b_pos, b_rot = R.at(seg, s, lateral)
    second = bay(level, bay_prefab, "L%d_bay2" % level.n, b_pos, b_rot, objcont=objcont, active=False,
                 name="Bay L%d final" % level.n)
    first = bay(level, bay_prefab, "L%d_bay1" % level.n, a_pos, a_rot, nextprk=second["id"], objcont=objcont,
                name="Bay L%d first" % level.n)
    return [first, second]


def car_level(sc, n, slot, env, segments, rows, cps, anchors, group, objcont, width=10.0, extra=None,
              bay_prefab="bay", bay_width=3.2):
    R = Route(slot, segments, width)
    L = Level(n, R, env)
    sc.slots[env].add(slot)
    kids = road_pieces(L, FENCE_CITY if env == "city" else FENCE_HILL)
    for k, (seg, s, cnt) in enumerate(rows):
        kids += parked_row(L, seg, s, cnt, colour_seed=k * 2 + n, name="row %d" % (k + 1))
    kids += two_car_end(L, sc, group, objcont, bay_prefab, bay_width)
    kids.append(checkpoints(L, cps, "L%d_route" % n))
    if extra:
        kids += extra(L)
    kids += city_dressing(L) if env == "city" else hills_dressing(L)
    sc.groups[group] = obj(group, group, active=False, children=kids)
    sc.routes[n] = L
    first, second = anchors[0], anchors[1]
    # each car starts lined up with an outer car of a row of three, so that, raised, its wheels
    # pass the parked car with the same room on both sides
    lane = outer_lane(width)
    p1, r1 = R.at(0, 7, -lane)
    p2, r2 = R.at(0, 7, lane)
    sc.anchors += [anchor(first, p1, r1), anchor(second, p2, r2)]
    if len(anchors) > 2:
        seg, s, lat = anchors[3]
        pt, rt = R.at(seg, s, lat)
        sc.anchors.append(anchor(anchors[2], pt, rt, up=0))
    return L


def truck_level(sc, n, slot, env, segments, obstacles, cps, group, anchor_id=None, width=12.0, park_anim=False):
    R = Route(slot, segments, width)
    L = Level(n, R, env)
    sc.slots[env].add(slot)
    kids = road_pieces(L, FENCE_CITY if env == "city" else FENCE_HILL)
    for k, (seg, s, side) in enumerate(obstacles):
        kids.append(side_cars(L, seg, s, side, colour_seed=k + n))
    last = len(R.segments) - 1
    end = R.segments[last][3]
    bpos, brot = R.at(last, end - 6.5)
    if not park_anim:
        kids.append(bay(L, "truck_bay", "L%d_bay" % n, bpos, brot, name="Bay L%d" % n))
    elif "depot" not in sc.groups_shared:
        # the depot with its loading platform serves every ambulance delivery
        # the truck's front (4 m ahead of its centre) goes 0.3 m into the kerb stone 5.25 m past the bay's centre
        rig = park_animation(L, "depot", R.at(last, end - 26), R.at(last, end - 6.5), R.at(last, end - 15),
                             reach=5.25 - 4.0 + 0.3)
        rig.append(bay(L, "truck_bay", "depot_bay", bpos, brot, name="Depot bay"))
        sc.groups_shared["depot"] = obj("depot", "Depot", children=rig)
    kids.append(checkpoints(L, cps, "L%d_route" % n))
    kids += city_dressing(L) if env == "city" else hills_dressing(L)
    sc.groups[group] = obj(group, group, active=False, children=kids)
    sc.routes[n] = L
    p, r = R.at(0, 9)
    if anchor_id:
        sc.anchors.append(anchor(anchor_id, p, r))
    return L, (p, r)


def park_animation(L, tag, trigger, target, gate, reach, lift=0.4, deck=0.3, vehicle_length=8.0):
    """A loading platform: the vehicle that drives onto it is carried into the bay, `reach` metres
    past the bay's centre, so that its front touches the bay's kerb stone and the bay ends the
    mission. `lift` raises the platform off the road, `deck` is its thickness under the wheels."""
    (tp, tr), (bp, br) = trigger, target
    span = math.dist(tp, bp)
    d = [(bp[i] - tp[i]) / span for i in range(3)]
    end = [bp[0] + d[0] * reach, bp[1] + lift, bp[2] + d[2] * reach]
    ramp = "%s_ramp" % tag
    return [
        obj("%s_parkAnim" % tag, "ParkAnim %s" % tag, tag="ParkAnim", pos=[tp[0], tp[1] + CAR_Y, tp[2]], rot=tr, comps=[
            comp("BoxCollider", size=[6, 4, 3], center=[0, 2, 0], isTrigger=True),
            comp("ParkAnimScript_MG22", truckramp=ref(ramp), truckramp0=ref(ramp + "0"),
                 parkanimcam=ref("%s_animCam" % tag), animcontent1=ref("%s_gate" % tag))],
            children=[obj("%s_pad" % tag, "LoadingPadMark", comps=[
                mesh("box", [6, 0.05, 3], [1, 0.84, 0.2, 0.6], (0, 0.02, 0))]),
                # where a vehicle waits, lined up, to drive onto the platform (tests place it here)
                obj("%s_approach" % tag, "ParkAnimApproach", pos=[0, 0, -vehicle_length / 2 - 4])]),
        obj(ramp, "LoadingPlatform", pos=[tp[0], tp[1], tp[2]], rot=tr, comps=[
            mesh("box", [5.5, 0.3, 12], [0.5, 0.52, 0.56, 1], (0, 0.15, 0), shine=0.6),
            comp("Animator", enabled=False, keys=[{"time": 0, "position": [tp[0], tp[1], tp[2]]},
                                                  {"time": 1.5, "position": [tp[0], tp[1] + lift, tp[2]]},
                                                  {"time": 6.0, "position": end, "rotation": tr}]),
            comp("AudioSource", enabled=False, clip="ramp")],
            children=[obj("%s_carpos" % tag, "Carrier", pos=[0, CAR_Y + deck, 0],
                          comps=[comp("Carposeeee_MG22", enabled=False)])]),
        obj(ramp + "0", "LoadingPlatformParked", pos=[tp[0], tp[1], tp[2] - 8], rot=tr,
            comps=[mesh("box", [5.5, 0.3, 12], [0.4, 0.4, 0.42, 1], (0, 0.15, 0))]),
        obj("%s_animCam" % tag, "ParkAnimCamera", tag="MainCamera", active=False,
            pos=[tp[0] + 14, tp[1] + 9, tp[2] - 6], rot=[28, -60, 0],
            comps=[comp("Camera", fieldOfView=55, depth=5)]),
        obj("%s_gate" % tag, "DepotGate", pos=gate[0], rot=gate[1], comps=[
            mesh("box", [9, 0.3, 0.3], [0.95, 0.2, 0.2, 1], (0, 1.2, 0)),
            mesh("box", [0.4, 1.4, 0.4], [0.3, 0.3, 0.3, 1], (-4.6, 0.7, 0))]),
    ]


def opponent_lane(L, sc, seg, s0, s1, rows_at, speed=6.0, exit_car=False):
    """A fenced service lane beside the road where opponent cars loop and lift themselves over
    their own parked row."""
    R, W = L.route, L.route.width
    inner, outer = W / 2 + 4.5, W / 2 + 10.5
    mid = (s0 + s1) / 2
    out = []
    a, _ = R.at(seg, s0 - 4, (inner + outer) / 2)
    b, _ = R.at(seg, s1 + 4, (inner + outer) / 2)
    L.keepout.append(((a[0], a[2]), (b[0], b[2]), (outer - inner) / 2 + 3 + 4.0))
    pos, rot = R.at(seg, mid, (inner + outer) / 2)
    out.append(obj(L.uid("lane"), "OpponentLane", pos=pos, rot=rot,
                   comps=[mesh("box", [outer - inner + 6, 0.06, s1 - s0 + 8], ROAD, (0, 0.03, 0), shine=0.05)]))
    p, r = R.at(seg, mid, outer + 3.6)
    out.append(fence(L, p, r, s1 - s0 + 10, FENCE_CITY if L.env == "city" else FENCE_HILL))
    path_id = L.uid("path")
    points = [(s0, inner), (s1, inner), (s1, outer), (s0, outer)]
    wps = []
    for k, (s, lat) in enumerate(points):
        p, r = R.at(seg, s, lat, CAR_Y)
        wps.append(obj("%s_wp%d" % (path_id, k), "Waypoint %d" % k, pos=p))
    out.append(obj(path_id, "OpponentPath", comps=[comp("PathShow_A22")], children=wps))
    for k, s in enumerate(rows_at):
        p, r = R.at(seg, s, inner)
        out.append(inst(L.uid("oppParked"), "parked_car", "Opponent row car L%d %d" % (L.n, k), pos=p, rot=r,
                        overrides={"body": {"components": {"MeshRenderer": {"color": PARKED_COLOURS[k + 3]}}}}))
        for tagname, ds in (("EnableEnemyElevator", -12), ("DisableEnemyElevator", 8)):
            zp, zr = R.at(seg, s + ds, inner)
            out.append(obj(L.uid("zone"), tagname, tag=tagname, pos=zp, rot=zr,
                           comps=[comp("BoxCollider", size=[4, 3, 1.2], center=[0, 1.5, 0], isTrigger=True)]))
    opp_id = "L%d_opponent%d" % (L.n, len(sc.enemies))
    p, r = R.at(seg, s0, inner, CAR_Y)
    out.append(inst(opp_id, OPPONENT_PREFAB, "Opponent L%d" % L.n, tag="Enemy", pos=p, rot=r, active=False,
                    overrides={"root": {"components": {"CharterScript_A22": {
                        "pathsGiven": ref(path_id), "speed": speed, "frontoffSets": [0, 0.8, 0]}}}}))
    sc.enemies.append(opp_id)
    if exit_car:
        # one opponent only passes through: it leaves at the far end, where a zone takes it away
        ep = L.uid("exitPath")
        a, _ = R.at(seg, s1 - 4, outer, CAR_Y)
        b, _ = R.at(seg, s1 + 14, outer, CAR_Y)
        out.append(obj(ep, "ExitPath", comps=[comp("PathShow_A22")],
                       children=[obj(ep + "_wp0", "Waypoint 0", pos=a), obj(ep + "_wp1", "Waypoint 1", pos=b)]))
        zp, zr = R.at(seg, s1 + 14, outer)
        out.append(obj(L.uid("exitZone"), "OpponentExit", pos=zp, rot=zr, comps=[
            comp("BoxCollider", size=[6, 4, 4], center=[0, 2, 0], isTrigger=True), comp("DisableEnemyCar_A22")]))
        eid = "L%d_opponent%d" % (L.n, len(sc.enemies))
        p, r = R.at(seg, s0 + 6, outer, CAR_Y)
        out.append(inst(eid, OPPONENT_PREFAB, "Passing car L%d" % L.n, tag="car", pos=p, rot=r, active=False,
                        overrides={"root": {"components": {"CharterScript_A22": {
                            "pathsGiven": ref(ep), "speed": speed + 2, "frontoffSets": [0, 0.8, 0]}}}}))
        sc.enemies.append(eid)
    return out


def harbour(sc):
    """The harbour shared by the two ship levels: a quay-walled basin, buoy gates, moored boats
    and the dock between them."""
    slot = HARBOUR_SLOT
    R = Route(slot, [(200, 0, 0)], 44.0, start=(0, 0, 0))
    L = Level(3, R, "city")
    x0 = SLOT_X * slot
    kids = []
    kids.append(obj("harbourWater", "Water", pos=[x0, 0, 100], comps=[
        dict(mesh("box", [44, 0.1, 210], [0.06, 0.38, 0.6, 0.85], (0, -0.3, 0), shine=0.9), surface="water")]))
    for side in (-1, 1):
        kids.append(obj("quay%d" % side, "QuayWall", pos=[x0 + side * 24, 0, 100], comps=[
            mesh("box", [4, 2.4, 214], [0.6, 0.6, 0.62, 1], (0, 0.6, 0)),
            comp("BoxCollider", size=[4, 6, 214], center=[0, 1.5, 0])]))
    kids.append(obj("quayBack", "QuayWall", pos=[x0, 0, -6], comps=[
        mesh("box", [52, 2.4, 4], [0.6, 0.6, 0.62, 1], (0, 0.6, 0)),
        comp("BoxCollider", size=[52, 6, 4], center=[0, 1.5, 0])]))
    kids.append(obj("dockWall", "DockWall", pos=[x0, 0, 212], comps=[
        mesh("box", [52, 2.4, 6], [0.55, 0.5, 0.45, 1], (0, 0.6, 0)),
        comp("BoxCollider", size=[52, 6, 6], center=[0, 1.5, 0])]))
    for k, (dx, dz) in enumerate([(-14, 186), (14, 186), (-14, 160), (15, 150)]):
        kids.append(inst("moored%d" % k, "moored_boat", "Moored boat %d" % (k + 1), pos=[x0 + dx, 0, dz]))
    for k, z in enumerate([40, 80, 120]):
        for side in (-1, 1):
            kids.append(obj("buoy%d_%d" % (k, side), "Buoy", pos=[x0 + side * 8 + (k - 1) * 4, 0, z],
                            comps=[model("city", "buoy", RED if side < 0 else GREEN)]))
    gates = [(0, 40), (0, 80), (0, 120), (0, 160)]
    route = checkpoints(L, gates, "harbour_route")
    for g, (dx) in zip(route["children"], [-4, 0, 4, 0]):
        g["position"][0] += dx
        g["overrides"]["root"]["scale"] = [1.6, 1.4, 1]
    kids.append(route)
    kids.append(bay(L, "ship_bay", "harbour_bay", [x0, 0, 196], [0, 0, 0], name="Dock"))
    # the tug keeps the ship at the water line and tows it until its bow (10 m ahead) meets the dock's kerb
    kids += park_animation(L, "harbour", ([x0, 0, 165], [0, 0, 0]), ([x0, 0, 196], [0, 0, 0]), ([x0, 0, 176], [0, 0, 0]),
                           reach=12.0 - 10.0 + 0.3, lift=0.0, deck=0.0, vehicle_length=20.0)
    sc.groups["L4Data"] = obj("L4Data", "L4Data", active=False, children=kids)
    sc.routes[3] = sc.routes[10] = L
    sc.slots["city"].add(slot)
    return [x0, 0, 14], [0, 0, 0]


def levels(sc):
    objA, objB = "objContA", "objContB"
    # 0 – first straddle: one short row, two bays side by side
    car_level(sc, 0, 0, "city", [(100, 0, 0)], [(0, 45, 3)], [(0, 22), (0, 60), (0, 84)],
              ["L1CP1", "L1cp2"], "PPL1", objA)
    # 1 – the loaded truck to the loading bay, past cars parked on both sides
    _, truck_home = truck_level(sc, 1, 1, "city", [(70, 0, 0), (60, 90, 0)],
                                [(0, 30, -1), (0, 45, 1), (0, 60, -1), (1, 22, 1), (1, 36, -1)],
                                [(0, 25), (0, 55), (1, 20), (1, 40)], "PPL5")
    # 2 – two rows with a parked truck between them
    car_level(sc, 2, 2, "city", [(115, 0, 0)], [(0, 38, 3), (0, 82, 3)], [(0, 22), (0, 55), (0, 96)],
              ["L6CP1", "L6cp2", "L6truckpos", (0, 62, -3.2)], "PPL6", objA)
    # 3 and 10 – the harbour
    ship_home = harbour(sc)
    # 4 – climbing road with one row on the slope
    car_level(sc, 4, 4, "hills", [(30, 0, 0), (50, 0, 6), (40, 0, 0)], [(1, 25, 3)],
              [(0, 20), (1, 40), (2, 18)], ["L5NCP1", "L5Ncp2", "dummytruckpose", (2, 8, -3.2)], "PPL5N", objA)
    # 5 – narrow hill road for the truck
    truck_level(sc, 5, 5, "hills", [(40, 0, 0), (40, 0, 4), (50, 0, 0)],
                [(0, 28, 1), (1, 20, -1), (2, 12, 1), (2, 26, -1)], [(0, 20), (1, 30), (2, 20)], "PPL6N",
                anchor_id="loadedtruckposeL6", width=9.0)
    # 6 – two rows and a bend between them
    car_level(sc, 6, 6, "hills", [(60, 0, 0), (66, 90, 0)], [(0, 36, 3), (1, 26, 3)],
              [(0, 20), (0, 52), (1, 12), (1, 42)], ["L7NCP1", "L7Ncp2", "L7Ntruckpos", (1, 44, -3.2)], "PPL7N", objA)
    # 7 – opponents beside the road, tight bays
    car_level(sc, 7, 7, "hills", [(110, 0, 0)], [(0, 45, 3)], [(0, 22), (0, 62), (0, 90)],
              ["L8NCP1", "L8Ncp2", "L8Ntruckpos", (0, 72, -3.2)], "PPL8N", objB, bay_width=2.8,
              extra=lambda L: opponent_lane(L, sc, 0, 20, 95, [58]))
    # 8 – the ambulance truck and the loading platform
    truck_level(sc, 8, 8, "hills", [(110, 0, 0)], [(0, 30, -1), (0, 45, 1), (0, 60, -1)],
                [(0, 25), (0, 55), (0, 75)], "PPL9N", anchor_id="loadedtruckposeL9", park_anim=True)
    # 9 – three rows and an opponent loop
    car_level(sc, 9, 9, "hills", [(130, 0, 0)], [(0, 35, 3), (0, 62, 3), (0, 92, 3)],
              [(0, 20), (0, 48), (0, 76), (0, 110)], ["L10NCP1", "L10Ncp2", "dummytruckposeL10N", (0, 104, -3.2)],
              "PPL10N", objB, extra=lambda L: opponent_lane(L, sc, 0, 25, 115, [75], exit_car=True))
    # 11 – rows at a junction, opponents
    car_level(sc, 11, 11, "city", [(62, 0, 0), (66, -90, 0)], [(0, 40, 3), (1, 26, 3)],
              [(0, 22), (0, 54), (1, 12), (1, 44)], ["L11NCP1", "L11Ncp2", "dummytruckposeL11N", (1, 40, 3.2)],
              "PPL11N", objB, extra=lambda L: opponent_lane(L, sc, 0, 14, 50, [32]))
    # 12 – city delivery through traffic, then the loading platform
    truck_level(sc, 12, 8, "city", [(110, 0, 0)], [(0, 26, -1), (0, 38, 1), (0, 50, -1), (0, 62, 1)],
                [(0, 20), (0, 44), (0, 70)], "PPL12N", anchor_id="loadedtruckposeL12N", park_anim=True)
    # 13 – the final test: three rows, two more groups of parked cars, opponents
    car_level(sc, 13, 13, "city", [(140, 0, 0)], [(0, 34, 3), (0, 64, 3)],
              [(0, 20), (0, 50), (0, 80), (0, 118)], ["L14CP1", "L14cp2", "L14truckpos", (0, 74, 3.2)], "PPL8", objB,
              extra=lambda L: opponent_lane(L, sc, 0, 20, 130, [100], exit_car=True))
    # level 13's two extra groups of parked cars
    R13 = Route(13, [(140, 0, 0)], 10.0)
    L13 = Level(13, R13, "city")
    L13.count = 500
    sc.groups["L6DummyCars"] = obj("L6DummyCars", "L6DummyCars", active=False,
                                   children=parked_row(L13, 0, 96, 3, 1, "dummy row"))
    sc.groups["L7DummyCars"] = obj("L7DummyCars", "L7DummyCars", active=False,
                                   children=[side_cars(L13, 0, s, side, k) for k, (s, side) in
                                             enumerate([(80, -1), (86, 1), (108, 1)])])
    return truck_home, ship_home


def harbour_ground(slot, colour):
    """The quays either side of the basin: the basin itself has no ground, the ship floats there."""
    x0, w = SLOT_X * slot, (SLOT_X - 44) / 2
    return [obj("groundQuay%d_%d" % (slot, side), "CityGround", pos=[x0 + side * (22 + w / 2), 0, 110], comps=[
        mesh("box", [w, 0.2, 280], colour, (0, -0.1, 0), shine=0.0),
        comp("BoxCollider", size=[w, 1, 280], center=[0, -0.5, 0])]) for side in (-1, 1)] + quay_dressing(slot)


def quay_dressing(slot):
    """Bollards along the top of the quay walls and tyre fenders hung on their water side:
    looks only, no colliders (the walls stop the ship)."""
    x0, out = SLOT_X * slot, []
    for side in (-1, 1):
        for k, z in enumerate(range(8, 204, 14)):
            out.append(obj("bollard%d_%d" % (side, k), "Bollard", pos=[x0 + side * 23.2, 1.8, z],
                           comps=[model("city", "bollard")]))
            out.append(obj("fender%d_%d" % (side, k), "Fender", pos=[x0 + side * 21.85, 0.7, z + 7],
                           rot=[0, 90, 0], comps=[model("city", "fender")]))
    return out


def overviews(sc):
    """A camera high above each level, looking straight down with the route running left to right,
    for the pictures of docs/levels.md. Each waits hidden; the overview object's starter (disabled,
    so it never runs by itself) shows it when a script calls `stopstartanim` on it, and hides the
    driving screen with it."""
    out = []
    for n in range(14):
        L = sc.routes[n]
        xs, zs = [], []
        for (ax, az), (bx, bz), half in L.keepout:
            for x, z in ((ax, az), (bx, bz)):
                xs += [x - half, x + half]
                zs += [z - half, z + half]
        cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
        # room for the screen's buttons along the picture's edges
        span_z = max(zs) - min(zs) + 10
        span_x = max(xs) - min(xs) + 24
        # a 60 degree lens on a 16:9 picture: 1.155 h tall (x), 2.05 h wide (z)
        h = max(span_z / 2.05, span_x / 1.155, 30)
        cam_id = "overviewCam%d" % n
        out.append(obj(cam_id, "OverviewCam L%d" % n, tag="MainCamera", active=False, pos=[cx, h, cz],
                       rot=[90, -90, 0], comps=[comp("Camera", fieldOfView=60, depth=20,
                                                     clearColor=[0.55, 0.75, 0.95, 1])]))
        out.append(obj("overview%d" % n, "Overview L%d" % n, comps=[
            comp("Start_game_A22", enabled=False, dialogmission=ref(cam_id), animationstopbt=ref("gameCanvas"))]))
    # the same trick clears a car's own stand-up buttons off the picture
    for k in (1, 3):
        out.append(obj("overviewCarUi%d" % k, "Overview car%d UI" % k, comps=[
            comp("Start_game_A22", enabled=False, dialogmission=ref("overviewMarkCar%d" % k),
                 animationstopbt=ref("car%d_ui" % k))], children=[obj("overviewMarkCar%d" % k, "OverviewMark")]))
    return out


def environments(sc):
    city = []
    for s in sorted(sc.slots["city"] | {10}):
        city += harbour_ground(s, CITY_GROUND) if s == HARBOUR_SLOT else [slot_ground(s, CITY_GROUND, "CityGround")]
    hills = [slot_ground(s, HILL_GROUND, "HillGround") for s in sorted(sc.slots["hills"])]
    for s in sorted(sc.slots["hills"]):
        hills += hill_mounds(s)
    # far land under and around every strip, so the horizon does not end at a strip's edge
    city.append(obj("cityBackdrop", "CityBackdrop", pos=[SLOT_X * 7, -0.4, 110],
                    comps=[mesh("box", [3000, 0.1, 3000], [0.5, 0.52, 0.5, 1], (0, 0, 0), shine=0.0)]))
    hills.append(obj("hillsBackdrop", "HillsBackdrop", pos=[SLOT_X * 7, -0.4, 110],
                     comps=[mesh("box", [3000, 0.1, 3000], [0.33, 0.56, 0.28, 1], (0, 0, 0), shine=0.0)]))
    return [obj("cityEnv", "Cityenv", children=city), obj("hillsEnv", "HillsEnv", active=False, children=hills)]


def set_pieces():
    """Pieces of level 2's street that other levels keep and level 2 clears at the start."""
    x0 = SLOT_X * 2
    fence_ = obj("L3Hidefnce", "RoadClosedFence", pos=[x0, 0, 14], comps=[
        comp("BoxCollider", size=[10, 1.6, 0.4], center=[0, 0.8, 0]),
        mesh("box", [10, 0.4, 0.2], [1, 0.55, 0.1, 1], (0, 1.1, 0)),
        mesh("box", [10, 0.4, 0.2], WHITE, (0, 0.6, 0))])
    trailers = []
    for k, name in enumerate(["loaded2", "loaded3", "loaded4"]):
        trailers.append(inst(name, "parked_truck", "LoadedTrailer %d" % (k + 2), pos=[x0 - 3.5 + k * 3.5, 0, 24 + k * 6],
                             overrides={"box": {"components": {"MeshRenderer": {"color": PARKED_COLOURS[k + 2]}}}}))
    return [fence_] + trailers


def build():
    sc = Scene()
    truck_home, ship_home = levels(sc)
    car_home = [a for a in sc.anchors if a["id"] in ("L1CP1", "L1cp2")]
    p1, p2 = car_home[0]["position"], car_home[1]["position"]
    cars = [
        fix_fail_cam(player_car("car1", 1, "Car blue_1", BLUE, p1, [0, 0, 0], True, True, True)),
        fix_fail_cam(player_car("car2", 2, "Car blue_2", BLUE, p2, [0, 0, 0], True, False, False)),
        fix_fail_cam(player_car("car3", 3, "Car blue_1", BLUE, [p1[0] + 20, p1[1], p1[2]], [0, 0, 0], False, True, True)),
        fix_fail_cam(player_car("car4", 4, "Car blue_2", BLUE, [p2[0] + 20, p2[1], p2[2]], [0, 0, 0], False, False, False)),
    ]
    tp, tr = truck_home
    truck = inst("truck", TRUCK_PREFAB, "Car blue_3", pos=[tp[0], tp[1] + CAR_Y, tp[2]], rot=tr, active=False,
                 children=[obj("truck_arrowMount", "ArrowMount", pos=[0, 6, 0],
                               comps=[comp("Carposeeee_MG22", carrr=ref("guideArrow"))]),
                           obj("truck_failCam", "FailCam", pos=[8, 9, -14])],
                 overrides={"root": {"components": {"HitParkingCar_A22": {
                     "MainCamera": ref("cam"), "targetFixedPositionss": ref("truck_failCam"), "HitText": ref("hitText"),
                     "firstAndSecondExp": "hit_spark", "LastExp": "hit_smoke", "feedback": ref("strikeFlash")}}},
                     "loadAmbulance": {"components": {"ParkAnimContt_MG22": {
                     "car": ref("truck"), "racebtn": ref("vManager"), "carpos": ref("depot_carpos")}}}})
    sp, sr = ship_home
    ship = inst("ship", "ship", "Car blue_3", pos=sp, rot=sr, active=False,
                overrides={"arrowMount": {"components": {"Carposeeee_MG22": {"carrr": ref("guideArrow")}}},
                           "ambulance": {"components": {
                               "ParkAnimContt_MG22": {"car": ref("ship"), "racebtn": ref("vManager"),
                                                      "carpos": ref("harbour_carpos")}}}})
    dp = [a for a in sc.anchors if a["id"] == "L1CP1"][0]["position"]
    # parked out of sight behind the first level's start until a level places it
    dummy = inst("dummyTruck", "parked_truck", "Dummytruck", pos=[dp[0] - 30, 0, dp[2] - 22], rot=[0, 90, 0])

    M = "missionstart_A22"
    mission = comp(M, car1=ref("car1"), car2=ref("car2"), car3=ref("car3"), car4=ref("car4"),
                   LoadedTruck=ref("truck"), Dummytruck=ref("dummyTruck"), Shipp=ref("ship"),
                   LoadedAmbulance=ref("truck.loadAmbulance"), LoadedCar=ref("truck.loadCar"),
                   ShipAmbulance=ref("ship.ambulance"), ShipCar=ref("ship.car"),
                   Cityenv=ref("cityEnv"), HillsEnv=ref("hillsEnv"), L3Hidefnce=ref("L3Hidefnce"),
                   loaded2=ref("loaded2"), loaded3=ref("loaded3"), loaded4=ref("loaded4"),
                   L4Data=ref("L4Data"), lftbtn=ref("tipLeft"), rghtbtn=ref("tipRight"),
                   myCars=[ref(c) for c in ("car1", "car2", "car3", "car4", "truck", "ship")],
                   enemyCar=[ref(e) for e in sc.enemies], missionDialoge=ref("missionDialog"),
                   pauseButton=ref("btnPause"), Timebar=ref("timeBar"), gamecontrols=ref("gameControls"),
                   parkingbar=ref("parkingBar"), FINISHCAMOUTER=ref("finishCamOuter"), finishcam=ref("finishCam"))
    for g in sc.groups:
        mission[g] = ref(g)
    for a in sc.anchors:
        mission[a["id"]] = ref(a["id"])

    camera = obj("cam", "Main Camera", tag="MainCamera", pos=[p1[0], 6, p1[2] - 12], rot=[18, 0, 0], comps=[
        comp("Camera", fieldOfView=60, clearColor=[0.55, 0.75, 0.95, 1], depth=0),
        comp("AudioSource", clip="music", loop=True, volume=0.6, music=True),
        mission,
        comp("PanelsHandler_A22", paused=ref("pausedDialog"), timesup=ref("timesupDialog"),
             failed=ref("failedDialog"), success=ref("successDialog"), gameover=ref("gameoverDialog"),
             GetMoreNitros=ref("nitroDialog"), DiagetHealth=ref("healthDialog"), DirectionPanal=ref("directionPanel"),
             DialogMission=ref("missionDialog"), btn_Paused=ref("btnPause"), timebg=ref("timeBar"),
             GameControls=ref("gameControls"), zoomSprite=ref("zoomHint"), Loadingpanelll=ref("loadingOverlay"),
             lvlfail="fail", buttonSound="button", finalTime=ref("finalTime"), controlsCard=ref("controlsCard")),
        comp("TimeManager_A22", enabled=False, timeTM=ref("timeText"), timeToCompleteLevel=120,
             buttonPaused=ref("btnPause"), GameControls=ref("gameControls"), zoomSprite=ref("zoomHint")),
        comp("SmoothFollow", distance=10, height=5, heightDamping=2, rotationDamping=3),
        comp("CameraController", mode="SmoothFollow", followDistance=9, followHeight=4.5),
    ])
    finish = [obj("finishCamOuter", "FinishCamRig", active=False, children=[
        obj("finishCam", "FinishCam", pos=[9, 8, -9])])]
    truck_cams = [obj("truckCam1", "TruckCam1", tag="truckCam1", comps=[comp("PositionTween", enabled=False)]),
                  obj("truckCam2", "TruckCam2", tag="truckCam2", comps=[comp("PositionTween", enabled=False)])]
    vmanager = obj("vManager", "VManager", tag="VManager", comps=[
        comp("VehicleManager", vehicles=[ref("car1"), ref("car2")], ourvehicles=[ref("car1"), ref("car2")],
             defaultVehicle=0, playmode="touch", cameraController=ref("cam"), overrideVehicleComponents=True,
             **ctl_.DEBUG_KEYS_OFF),
        comp("Controlsvertical", LeftRect=[0, 0, 0, 0], RightRect=[0, 0, 0, 0], **ctl_.PEDAL_KEYS),
        # no handbrake axis: Space is the elevation key now
        comp("Vechiclemmobileinputs", continuousForwardAndReverse=True, handbrakeAxis="", **ctl_.RESET_KEY_OFF),
        comp("StandardInput"),
        comp("VehicleTelemetry"),
    ])
    steer = obj("steerControl", "SteerControl", comps=[comp("Controlshorizontal", LeftRect=[0, 0, 0, 0],
                                                            RightRect=[0, 0, 0, 0], **ctl_.STEER_KEYS)])
    opening = obj("opening", "Opening", comps=[comp("Start_game_A22", dialogmission=ref("missionDialog"),
                                                     animationstopbt=ref("btnSkip"))])
    arrow = obj("guideArrow", "GuideArrow", tag="arrow", comps=[
        comp("DirectionalArroww_MG22"),
        model("markers", "guide_arrow", [1, 0.84, 0.2, 1], surface="glow")])
    holders = [
        obj("objContA", "ObjContA", comps=[comp("Objconttt_A22", elvatebtn2=ref("elevBtns2"),
                                                elvatebtn3=ref("elevBtns1"), Elevator=ref("liftA"))],
            children=[obj("liftA", "LiftAnimA", comps=[comp("Animator", enabled=False)])]),
        obj("objContB", "ObjContB", comps=[comp("Objconttt_A22", elvatebtn2=ref("elevBtns4"),
                                                elvatebtn3=ref("elevBtns3"), Elevator=ref("liftB"))],
            children=[obj("liftB", "LiftAnimB", comps=[comp("Animator", enabled=False)])]),
    ]
    sun = obj("sun", "Sun", rot=[55, -35, 0], comps=[comp("Light", intensity=1.05)])
    objects = ([camera, sun, vmanager, steer, opening, arrow] + environments(sc) + set_pieces() +
               [dummy] + cars + [truck, ship] + sc.anchors + list(sc.groups.values()) + list(sc.groups_shared.values()) + finish + truck_cams +
               holders + overviews(sc) + game_ui() + input_pieces() + [feel.engine_sound("vManager")])
    return write_scene("4_gameplay.json", "GamePlay_A22", 4, objects)
