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
ROAD = [0.31, 0.32, 0.34, 1]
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



# each level's setting, for its music and ambient bed (docs/levels.md)
SETTING = ["city", "city", "city", "harbour", "hills", "hills", "hills", "hills", "hills", "hills", "harbour",
           "city", "city", "city"]

def fence_runs(s0, s1, cuts):
    """The stretches of [s0, s1] that the cuts (each (a, b)) leave standing."""
    runs, at = [], s0
    for a, b in sorted(cuts):
        if a > at:
            runs.append((at, min(a, s1)))
        at = max(at, b)
    if at < s1:
        runs.append((at, s1))
    return [(a, b) for a, b in runs if b - a > 0.3]


def road_pieces(level, fence_colour, closed_start=True, closed_end=True, openings=None):
    """Asphalt, centre dashes and a fence on each side of every segment; a square at each bend.
    `openings` cuts the fences where side streets join: {(seg, side): [(s0, s1), ...]} along a
    segment, and (seg, "far") or (seg, "side") for the walls of a bend's corner square."""
    R = level.route
    W = R.width
    openings = openings or {}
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
            asphalt(mesh("box", [W, 0.06, span], ROAD, (0, 0.03, 0), shine=0.05)),
            comp("BoxCollider", size=[W + 0.8, 0.4, span], center=[0, -0.17, 0])]))
        # the centre line stops short of a side street's give-way line and goes on past the street
        crossed = [(a - 1.8, b + 1.2) for a, b in openings.get((i, -1), [])]
        k = s0 + 3
        while k < s1 - 2:
            if not any(a < k + 1.2 and k - 1.2 < b for a, b in crossed):
                p2, r2 = R.at(i, k)
                out.append(obj(level.uid("dash"), "RoadMark", pos=p2, rot=r2,
                               comps=[mesh("box", [0.2, 0.07, 2.4], MARK, (0, 0.04, 0), shine=0.0)]))
            k += 6
        for side in (-1, 1):
            cuts = openings.get((i, side))
            if not cuts:
                p3, r3 = R.at(i, mid, side * (W / 2 + 0.25))
                out.append(fence(level, p3, r3, span, fence_colour))
                continue
            for a, b in fence_runs(s0, s1, cuts):
                p3, r3 = R.at(i, (a + b) / 2, side * (W / 2 + 0.25))
                out.append(fence(level, p3, r3, b - a, fence_colour))
        if turn_out:
            nxt = R.segments[i + 1][4]
            # the corner square: walls on the far side and on the side the road does not turn to
            pc, rc = R.at(i, length)
            out.append(obj(level.uid("corner"), "RoadCorner", pos=pc, rot=rc, comps=[
                asphalt(mesh("box", [W, 0.06, W], ROAD, (0, 0.03, 0), shine=0.05)),
                comp("BoxCollider", size=[W + 0.8, 0.4, W + 0.8], center=[0, -0.17, 0])]))
            turn_right = ((nxt - heading) % 360) == 90
            if (i, "far") not in openings:
                pf, rf = R.at(i, length + W / 2 + 0.25)
                out.append(fence(level, pf, [rf[0], rf[1] + 90, 0], W + 1, fence_colour))
            if (i, "side") not in openings:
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
        # a raised car's outer wheel beside it rolls on down to the ground rather than onto its top
        comp("BoxCollider", size=[0.3, height + 0.4, length], center=[0, (height + 0.4) / 2, 0], wheelSurface=False),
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
                overrides={"root": {"components": {"Parkingtwoo_A22": fields, "BayHint": {
                    "note": ref("bayHintNote"), "noteText": ref("bayHintText")}}}})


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
                       pos=(-420, 300), size=(300, 150), color=ORANGE, font=36, icon="stand_up", icon_size=90,
                       on_click=[bind(car_id, "ElevatorScript_A22", "bodyUp")]),
                button("sitDown%d" % k, "SIT DOWN", name="SitDown %d" % k, anchor=(1, 0), pivot=(1, 0),
                       pos=(-420, 300), size=(300, 150), color=BLUE, font=36, icon="sit_down", icon_size=90,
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
        # ahead of the bonnet and over the raised body's roof, under the follow camera's eye; straight
        # above the car at 4.5 m it sat at the camera's height, a yellow sliver under the timer
        children.append(obj(car_id + "_arrowMount", "ArrowMount", pos=[0, 3.0, 3.2],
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
    # The gaps between the thumbs' buttons leave room for each to grow to a fingertip on a phone,
    # at the small size of the options too (0.8), upright on a 4-inch phone too.
    steer_pad = on_phone(obj("steerPad", "SteerPad", comps=[rect((0, 0), (40, 40), (440, 200), (0, 0))], children=[
        button("btnLeft", None, name="Steer Left", anchor=(0, 0), pivot=(0, 0), pos=(0, 0), size=(200, 200),
               color=[0.1, 0.13, 0.2, 0.7], icon="arrow_left", icon_size=130, radius=100,
               on_press=ctl("Controlshorizontal", "OnBtnLeftPress"),
               on_release=ctl("Controlshorizontal", "OnBtnLeftRelease")),
        on_phone(button("btnRight", None, name="Steer Right", anchor=(0, 0), pivot=(0, 0), pos=(260, 0),
                        size=(200, 200), color=[0.1, 0.13, 0.2, 0.7], icon="arrow_right", icon_size=130, radius=100,
                        on_press=ctl("Controlshorizontal", "OnBtnRightPress"),
                        on_release=ctl("Controlshorizontal", "OnBtnRightRelease")),
                 portrait=((285, 0), (200, 200)))]),
        # mirrored to the right edge the pad must hold its buttons
        portrait=((40, 40), (485, 200)))
    pedal_pad = obj("pedalPad", "PedalPad", comps=[rect((1, 0), (-40, 40), (180, 440), (1, 0))], children=[
        on_phone(button("btnGas", None, name="Gas", anchor=(1, 0), pivot=(1, 0), pos=(0, 250), size=(180, 230),
                        color=[0.2, 0.7, 0.35, 0.85], icon="arrow_up", icon_size=130, radius=40,
                        on_press=ctl("Controlsvertical", "OnBtnRightPress"),
                        on_release=ctl("Controlsvertical", "OnBtnRightRelease")),
                 portrait=((0, 275), (180, 230))),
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
                                               feel.hand_over_note(), feel.bay_hint_note(), mission, directions],
                  sort=0,
                  portrait=PORTRAIT_DRIVING)

    def dialog(id_, name, title, colour, lines, buttons, active=False):
        kids = [label(id_ + "_title", title, pos=(0, 190), size=(1000, 120), font=84, bold=True, color=colour)]
        for k, t in enumerate(lines):
            kids.append(label("%s_line%d" % (id_, k), t, pos=(0, 80 - 60 * k), size=(1060, 70), font=34,
                              name="%s line %d" % (name, k)))
        n = len(buttons)
        for k, (bid, text, op, col) in enumerate(buttons):
            x = (k - (n - 1) / 2) * 340
            # on a phone the row grows to a fingertip: a little lower, in a taller box
            kids.append(on_phone(button(bid, text, name=bid, pos=(x, -170), size=(300, 130), color=col, font=40,
                                        on_click=[bind(P, "PanelsHandler_A22", op)]),
                                 landscape=((x, -200), (300, FINGER_LANDSCAPE)),
                                 portrait=((x, -205), (300, FINGER_PORTRAIT_DRIVING))))
        box = on_phone(panel(id_ + "_box", name + " box", size=(1100, 560), radius=40, children=kids),
                       landscape=((0, 0), (1100, 640)), portrait=((0, 0), (1100, 640)))
        return obj(id_, name, active=active, comps=[rect(stretch=((0, 0), (1, 1)), size=(0, 0))], children=[
            backdrop(id_ + "_dim"), box])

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
        obj("loadingOverlay", "LoadingOverlay", active=False, comps=[
            rect(stretch=((0, 0), (1, 1)), size=(0, 0)),
            comp("LoadingBadge", strip=ref("loadingStrip"), shownWith=ref("pausedDialog"),
                 hiddenWith=[ref("gameOptionsDialog"), ref("controlsCard")])],
            children=[panel("loadingStrip", "LoadingStrip", anchor=(0.5, 0), pivot=(0.5, 0), pos=(0, 40),
                            size=(520, 90), color=[0.03, 0.05, 0.09, 0.85], radius=24, raycast=False,
                            children=[label("loadingText", "LOADING AD...", size=(500, 80), font=44, bold=True)])]),
    ])
    pause_box = dialogs["children"][0]["children"][1]
    # the pause dialog opens the controls card and the options, and resets a stuck car
    pause_box["children"].append(button("BtnControlsPaused", "CONTROLS", name="BtnControlsPaused", pos=(-350, -30),
                                        size=(320, 100), color=BLUE, font=36,
                                        on_click=[bind("controlsCardHolder", "ControlsCard", "Open")]))
    pause_box["children"].append(button("BtnOptionsPaused", "OPTIONS", name="BtnOptionsPaused", pos=(0, -30),
                                        size=(320, 100), color=BLUE, font=36,
                                        on_click=[bind("gameOptions", "GameOptions", "open")]))
    pause_box["children"].append(button("BtnResetCar", "RESET CAR", name="BtnResetCar", pos=(350, -30),
                                        size=(320, 100), color=ORANGE, font=36,
                                        on_click=[bind(P, "CarReset", "ResetCar")]))
    pause_on_phone(pause_box)
    # the success dialog also shows the time taken, the stars and the best time
    succ = dialogs["children"][3]
    succ_box = succ["children"][1]
    succ_box["children"].insert(1, label("finalTime", "Time recorded: 0 Sec", name="FinalTime", pos=(0, 20),
                                         size=(1000, 70), font=44, color=WHITE))
    succ_box["children"][2:2] = feel.result_lines()
    succ["components"].append(feel.result_component(P))
    # above the box: the level's best run watched again (BestRunWatch shows it when one is kept)
    succ_box["children"].append(on_phone(button("BtnWatchBest", "WATCH BEST RUN", name="BtnWatchBest", pos=(0, 340),
                                                size=(460, 90), color=BLUE, font=34,
                                                on_click=[bind("successDialog", "BestRunWatch", "watchThisLevel")]),
                                         landscape=((0, 410), (460, FINGER_LANDSCAPE)),
                                         portrait=((0, 420), (460, FINGER_PORTRAIT_DRIVING))))
    succ["components"].append(comp("BestRunWatch", thisLevelButton=ref("BtnWatchBest")))
    options_dialog, options_holder = feel.options(
        P, sized=["steerPad", "pedalPad"],
        mirrored=["steerPad", "pedalPad"] + ["%s%d" % (b, k) for k in (1, 2, 3, 4)
                                             for b in ("standUp", "sitDown", "elevRing")])
    dialogs["children"].append(options_dialog)
    return [main, dialogs, options_holder]


def pause_on_phone(box):
    """On a phone the pause dialog's two rows of buttons grow to a fingertip: the rows move
    apart, title and line above them, in a box that holds just that."""
    for finger, which in ((FINGER_LANDSCAPE, "landscape"), (FINGER_PORTRAIT_DRIVING, "portrait")):
        top, bottom = finger + 240, -(finger + 20) - 40  # around the gap between the two rows
        middle = (top + bottom) / 2
        places = {"pausedDialog_title": (0, top - 90), "pausedDialog_line0": (0, top - 200),
                  "BtnControlsPaused": (-340, finger / 2 + 10), "BtnOptionsPaused": (0, finger / 2 + 10),
                  "BtnResetCar": (340, finger / 2 + 10),
                  "BtnResume": (-340, -finger / 2 - 20), "BtnRestartPaused": (0, -finger / 2 - 20),
                  "BtnMenuPaused": (340, -finger / 2 - 20)}
        for id_, (x, y) in places.items():
            o = find(box, id_)
            size = rect_of(o)["size"]
            size = (size[0], finger) if "Btn" in id_ else tuple(size)
            on_phone(o, **{which: ((x, y - middle), size)})
        on_phone(box, **{which: ((0, -20), (1100, top - bottom))})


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
    return out + street_lamps(level, every) + far_blocks(level)


def far_blocks(level, rows=(36, 62), every=26):
    """Rows of plain houses further out, behind the first row of buildings, so the town goes on
    to the skyline: boxes with a wall texture (one batch for all of them), no colliders (no
    vehicle gets past the fences). The outer row stands past the strip's own ground, on the far
    land half a metre lower, so each house reaches down into it."""
    R, out = level.route, []

    def house(pos, rot):
        pos[1] = 0
        if not level.clear_of(pos, 11):
            return
        k = level.count
        size = [12 + (k % 3) * 2, 9.5 + (k * 7) % 16, 14 + (k % 2) * 3]
        tint = [[0.92, 0.88, 0.8, 1], [0.8, 0.85, 0.92, 1], [0.95, 0.8, 0.7, 1], [0.85, 0.9, 0.82, 1]][k % 4]
        out.append(obj(level.uid("house"), "FarHouse", pos=pos, rot=[0, rot[1], 0], comps=[
            textured(mesh("box", size, tint, (0, size[1] / 2 - 0.5, 0), shine=0.05), "facade", -24)]))

    for i, seg in enumerate(R.segments):
        s = 6.0
        while s < seg[3]:
            for row, lateral in enumerate(rows):
                for side in (-1, 1):
                    house(*R.at(i, s + row * every / 2, side * (R.width / 2 + lateral)))
            s += every
    # and across the road's two ends, past the fences that close it
    last = len(R.segments) - 1
    for row in range(2):
        for lateral in range(-60, 61, 20):
            house(*R.at(last, R.segments[last][3] + 28 + row * 24, lateral + row * 10))
            house(*R.at(0, -28 - row * 24, lateral + row * 10))
    return out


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


def hill_mounds(slot, levels=()):
    """Green mounds beside the roads of the slot's levels (none may rise over a road)."""
    x0 = SLOT_X * slot
    out = []
    for k, (dx, dz, r, h) in enumerate([(-38, 40, 16, 9), (40, 90, 20, 12), (-42, 140, 18, 10), (36, 10, 12, 6),
                                       (-30, 200, 22, 14), (44, 180, 14, 8)]):
        if not all(L.clear_of([x0 + dx, 0, dz], r) for L in levels):
            continue
        out.append(obj("hill%d_%d" % (slot, k), "Hill", pos=[x0 + dx, 0, dz],
                       comps=[textured(mesh("sphere", [r * 2, h * 2, r * 2], [0.92 + 0.04 * (k % 3), 1, 0.95, 1]),
                                       "grass", 6)]))
        # rocks at the foot of each hill, turned and sized so no two look alike
        for j in range(3):
            a = math.radians(k * 67 + j * 120)
            size = 0.8 + 0.35 * ((k + j) % 3)
            out.append(obj("rock%d_%d_%d" % (slot, k, j), "Rock", rot=[0, (k * 47 + j * 83) % 360, 0],
                           pos=[x0 + dx + math.cos(a) * r * 0.95, 0, dz + math.sin(a) * r * 0.95],
                           comps=[model("city", "rock", size=[size, size * 0.8, size])]))
    return out


def textured(mesh_renderer, texture, metres):
    """The mesh drawn with a world-laid texture: one repeat every `metres` along each face."""
    mesh_renderer["texture"] = texture
    mesh_renderer["textureScale"] = metres
    return mesh_renderer


def asphalt(mesh_renderer):
    return textured(mesh_renderer, "asphalt", 4)


# the slot grounds' surfaces: the city's pavement tinted by its colour, the hills' own grass
GROUND_SURFACE = {"CityGround": ("pavement", 3), "HillGround": ("grass", 6)}


def slot_ground(slot, colour, name):
    x0 = SLOT_X * slot
    texture, metres = GROUND_SURFACE[name]
    return obj("ground%s%d" % (name, slot), name, pos=[x0, 0, 110], comps=[
        textured(mesh("box", [SLOT_X, 0.2, 280], colour, (0, -0.1, 0), shine=0.0), texture, metres),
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
        self.loops = {}        # level number -> its opponent's loop (for the drives' planner)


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


def car_level(sc, n, slot, env, segments, rows, cps, anchors, group, objcont, width=10.0, crossing=None,
              bay_prefab="bay", bay_width=3.2):
    R = Route(slot, segments, width)
    L = Level(n, R, env)
    sc.slots[env].add(slot)
    kids = road_pieces(L, FENCE_CITY if env == "city" else FENCE_HILL,
                       openings=crossing.openings(R) if crossing else None)
    for k, (seg, s, cnt) in enumerate(rows):
        kids += parked_row(L, seg, s, cnt, colour_seed=k * 2 + n, name="row %d" % (k + 1))
    kids += two_car_end(L, sc, group, objcont, bay_prefab, bay_width)
    kids.append(checkpoints(L, cps, "L%d_route" % n))
    if crossing:
        kids += crossing.build(L, sc)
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


def truck_level(sc, n, slot, env, segments, obstacles, cps, group, anchor_id=None, width=12.0, park_anim=False,
                start=(0.0, 0.0, 0.0)):
    R = Route(slot, segments, width, start=start)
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


def side_street(L, origin, heading, length, width):
    """A dead-end street off the road: asphalt from `origin` (a point on the road's edge) along
    `heading` for `length` metres, fenced along both sides and across its far end, so a player
    who turns in finds no way round the rows."""
    colour = FENCE_CITY if L.env == "city" else FENCE_HILL
    R = Route(L.route.slot, [(length, heading, 0)], width,
              start=(origin[0] - SLOT_X * L.route.slot, origin[1], origin[2]))
    out = []
    pos, rot = R.at(0, length / 2)
    out.append(obj(L.uid("street"), "SideStreet", pos=pos, rot=rot, comps=[
        mesh("box", [width, 0.06, length], ROAD, (0, 0.03, 0), shine=0.05),
        comp("BoxCollider", size=[width, 0.4, length], center=[0, -0.17, 0])]))
    for side in (-1, 1):
        p, r = R.at(0, (length + 0.25) / 2, side * (width / 2 + 0.25))
        out.append(fence(L, p, r, length - 0.25, colour))
    p, r = R.at(0, length + 0.25)
    out.append(fence(L, p, [r[0], r[1] + 90, 0], width + 1, colour))
    a, _ = R.at(0, 0)
    b, _ = R.at(0, length)
    L.keepout.append(((a[0], a[2]), (b[0], b[2]), width / 2 + 1.0))
    return out


def give_way_line(L, seg, s):
    """A broken white line across the road where a side street's traffic crosses it."""
    W, out = L.route.width, []
    k = -W / 2 + 0.6
    while k < W / 2 - 0.5:
        p, r = L.route.at(seg, s, k + 0.45)
        out.append(obj(L.uid("giveway"), "GiveWayLine", pos=p, rot=r,
                       comps=[mesh("box", [0.9, 0.07, 0.35], MARK, (0, 0.04, 0), shine=0.0)]))
        k += 1.5
    return out


class OpponentLoop:
    """An opponent car's loop through side streets that cross the player's route. `corners` are
    the loop's turning points (segment, s, lateral) in driving order; the car starts `start`
    metres along the loop from the first corner. Its parked car of its own stands on the leg
    from corner `own_leg`, `own_at` metres along it, with the zones that lift it over: 12 m
    before and 8 m after. A passing car (`exit_leg`) drives one leg once and is taken away at
    the leg's end."""

    def __init__(self, corners, start=0.0, own_leg=0, own_at=17.0, exit_leg=None, speed=6.0):
        self.corners, self.start, self.own_leg, self.own_at = corners, start, own_leg, own_at
        self.exit_leg, self.speed = exit_leg, speed

    def world(self, R):
        return [(R.at(*c)[0][0], R.at(*c)[0][2]) for c in self.corners]

    def path_from_start(self, R):
        """The corners in the order the car meets them, and where it starts."""
        pts = self.world(R)
        at = self.start
        for k in range(len(pts)):
            a, b = pts[k], pts[(k + 1) % len(pts)]
            leg = math.dist(a, b)
            if at < leg:
                t = at / leg
                here = (a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]))
                return here, [pts[(k + 1 + j) % len(pts)] for j in range(len(pts))]
            at -= leg
        raise ValueError("the start lies past the loop's end")

    def build(self, L, sc):
        R, out = L.route, []
        path_id = L.uid("path")
        here, order = self.path_from_start(R)
        y = R.at(*self.corners[0])[0][1] + CAR_Y
        out.append(obj(path_id, "OpponentPath", comps=[comp("PathShow_A22")], children=[
            obj("%s_wp%d" % (path_id, k), "Waypoint %d" % k, pos=[x, y, z]) for k, (x, z) in enumerate(order)]))
        pts = self.world(R)
        a, b = pts[self.own_leg], pts[(self.own_leg + 1) % len(pts)]
        yaw = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
        leg = math.dist(a, b)
        along = lambda d: [a[0] + (b[0] - a[0]) * d / leg, y - CAR_Y, a[1] + (b[1] - a[1]) * d / leg]
        colour = {"body": {"components": {"MeshRenderer": {"color": PARKED_COLOURS[3]}}}}
        out.append(inst(L.uid("oppParked"), "parked_car", "Opponent row car L%d" % L.n, pos=along(self.own_at),
                        rot=[0, yaw, 0], overrides=colour))
        for tagname, ds in (("EnableEnemyElevator", -12), ("DisableEnemyElevator", 8)):
            out.append(obj(L.uid("zone"), tagname, tag=tagname, pos=along(self.own_at + ds), rot=[0, yaw, 0],
                           comps=[comp("BoxCollider", size=[4, 3, 1.2], center=[0, 1.5, 0], isTrigger=True)]))
        name = "Opponent L%d" % L.n
        opp_id = "L%d_opponent%d" % (L.n, len(sc.enemies))
        out.append(inst(opp_id, OPPONENT_PREFAB, name, tag="Enemy", pos=[here[0], y, here[1]],
                        rot=[0, math.degrees(math.atan2(order[0][0] - here[0], order[0][1] - here[1])), 0],
                        active=False, overrides={"root": {"components": {"CharterScript_A22": {
                            "pathsGiven": ref(path_id), "speed": self.speed, "frontoffSets": [0, 0.8, 0]}}}}))
        sc.enemies.append(opp_id)
        rise = along(self.own_at - 12)
        sc.loops[L.n] = {"name": name, "start": here, "corners": order, "speed": self.speed,
                         "pause_at": (rise[0], rise[2])}
        if self.exit_leg is not None:
            out += self.passing_car(L, sc, pts, y)
        return out

    def passing_car(self, L, sc, pts, y):
        """One car that only passes: it drives a leg of the loop once and a zone at the leg's end
        takes it away."""
        a, b = pts[self.exit_leg], pts[(self.exit_leg + 1) % len(pts)]
        ep = L.uid("exitPath")
        out = [obj(ep, "ExitPath", comps=[comp("PathShow_A22")],
                   children=[obj(ep + "_wp0", "Waypoint 0", pos=[b[0], y, b[1]])])]
        yaw = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
        out.append(obj(L.uid("exitZone"), "OpponentExit", pos=[b[0], y - CAR_Y, b[1]], rot=[0, yaw, 0], comps=[
            comp("BoxCollider", size=[4, 4, 3], center=[0, 2, 0], isTrigger=True), comp("DisableEnemyCar_A22")]))
        eid = "L%d_opponent%d" % (L.n, len(sc.enemies))
        out.append(inst(eid, OPPONENT_PREFAB, "Passing car L%d" % L.n, tag="car", pos=[a[0], y, a[1]],
                        rot=[0, yaw, 0], active=False, overrides={"root": {"components": {"CharterScript_A22": {
                            "pathsGiven": ref(ep), "speed": self.speed + 2, "frontoffSets": [0, 0.8, 0]}}}}))
        sc.enemies.append(eid)
        return out


class CrossStreet:
    """A street across a straight stretch of the route at `s`: a short dead end on one side, a
    long one on the other (`side`), and an opponent looping through both, out across the road
    on the lane nearer the player's approach and back on the further one. Its own parked car
    stands in the long arm, so it stops and lifts itself just past the road's edge."""
    WIDTH, LANE = 9.0, 2.2

    def __init__(self, seg, s, side=1, near=8.0, far=31.0, start=0.0, passing=False):
        self.seg, self.s, self.side, self.near, self.far = seg, s, side, near, far
        self.start, self.passing = start, passing

    def openings(self, R):
        cut = [(self.s - self.WIDTH / 2, self.s + self.WIDTH / 2)]
        return {(self.seg, -1): cut, (self.seg, 1): cut}

    def loop(self, R):
        W, s, d, side = R.width, self.s, self.LANE, self.side
        xn, xf = -side * (W / 2 + self.near - 2.5), side * (W / 2 + self.far - 2.5)
        # past the road's edge the own car stands 17 m on: the car stops to lift itself 5 m out
        return OpponentLoop([(self.seg, s - d, xn), (self.seg, s - d, xf), (self.seg, s + d, xf),
                             (self.seg, s + d, xn)], start=self.start, own_leg=0,
                            own_at=abs(xn) + W / 2 + 17.0, exit_leg=2 if self.passing else None)

    def build(self, L, sc):
        R = L.route
        W, heading = R.width, R.segments[self.seg][4]
        out = []
        for side, length in ((-self.side, self.near), (self.side, self.far)):
            edge, _ = R.at(self.seg, self.s, side * W / 2)
            out += side_street(L, edge, heading + side * 90, length, self.WIDTH)
        out += give_way_line(L, self.seg, self.s - self.WIDTH / 2 - 0.6)
        return out + self.loop(R).build(L, sc)


class JunctionLoop:
    """The route's bend made a crossroads: the road straight on and the road to the side it
    does not turn to are dead ends, and an opponent loops out of one into the other through the
    bend's square, across the player's turn. Its own parked car stands in the straight-on arm."""

    def __init__(self, seg, ahead=31.0, aside=14.0, start=0.0):
        self.seg, self.ahead, self.aside, self.start = seg, ahead, aside, start

    def openings(self, R):
        return {(self.seg, "far"): True, (self.seg, "side"): True}

    def build(self, L, sc):
        R, i = L.route, self.seg
        W, length, heading = R.width, R.segments[i][3], R.segments[i][4]
        turn_right = ((R.segments[i + 1][4] - heading) % 360) == 90
        side = -1 if turn_right else 1
        out = []
        ahead, _ = R.at(i, length + W / 2)
        out += side_street(L, ahead, heading, self.ahead, W)
        aside, _ = R.at(i, length, side * W / 2)
        out += side_street(L, aside, heading + side * 90, self.aside, W)
        # an outer lane 3 m off the arms' middle, through the square's near corner, and an
        # inner one 2 m off, back through its far corner
        far_s, far_lat = length + W / 2 + self.ahead - 2.5, side * (W / 2 + self.aside - 2.5)
        loop = OpponentLoop([(i, far_s, -side * 3.0), (i, length - 3.0, -side * 3.0), (i, length - 3.0, far_lat),
                             (i, length + 2.0, far_lat), (i, length + 2.0, side * 2.0), (i, far_s, side * 2.0)],
                            start=self.start, own_leg=4, own_at=length + W / 2 + 17.0 - (length + 2.0))
        return out + loop.build(L, sc)


# how far the dock lies past the first layout's, for a longer sail through wider-spaced booms
DOCK = 32.0


def harbour(sc):
    """The harbour shared by the two ship levels: a quay-walled basin, buoy gates, moored boats
    and the dock between them."""
    slot = HARBOUR_SLOT
    R = Route(slot, [(200 + DOCK, 0, 0)], 44.0, start=(0, 0, 0))
    L = Level(3, R, "city")
    x0 = SLOT_X * slot
    kids = []
    kids.append(obj("harbourWater", "Water", pos=[x0, 0, 100 + DOCK / 2], comps=[
        dict(mesh("grid", [44, 1, 210 + DOCK], [0.06, 0.38, 0.6, 0.85], (0, -0.25, 0), shine=0.9), surface="water")]))
    # the basin's floor, dark under the see-through water and over the far land (looks only)
    kids.append(obj("harbourBed", "HarbourBed", pos=[x0, 0, 100 + DOCK / 2], comps=[
        dict(mesh("box", [44, 0.02, 214 + DOCK], [0.08, 0.24, 0.3, 1], (0, -0.32, 0), shine=0.0), castShadows=False)]))
    for side in (-1, 1):
        kids.append(obj("quay%d" % side, "QuayWall", pos=[x0 + side * 24, 0, 100 + DOCK / 2], comps=[
            mesh("box", [4, 2.4, 214 + DOCK], [0.6, 0.6, 0.62, 1], (0, 0.6, 0)),
            comp("BoxCollider", size=[4, 6, 214 + DOCK], center=[0, 1.5, 0])]))
    kids.append(obj("quayBack", "QuayWall", pos=[x0, 0, -6], comps=[
        mesh("box", [52, 2.4, 4], [0.6, 0.6, 0.62, 1], (0, 0.6, 0)),
        comp("BoxCollider", size=[52, 6, 4], center=[0, 1.5, 0])]))
    kids.append(obj("dockWall", "DockWall", pos=[x0, 0, 212 + DOCK], comps=[
        mesh("box", [52, 2.4, 6], [0.55, 0.5, 0.45, 1], (0, 0.6, 0)),
        comp("BoxCollider", size=[52, 6, 6], center=[0, 1.5, 0])]))
    for k, (dx, dz) in enumerate([(-14, 186 + DOCK), (14, 186 + DOCK), (-14, 160 + DOCK), (15, 150 + DOCK)]):
        kids.append(inst("moored%d" % k, "moored_boat", "Moored boat %d" % (k + 1), pos=[x0 + dx, 0, dz]))
    # three booms across the basin, each open only between its gate's buoys, so the ship weaves
    # from one side to the other; the last gate lines it up with the dock
    booms = [(50, -6), (102, 5), (154, -4)]
    for k, (z, c) in enumerate(booms):
        for side in (-1, 1):
            kids.append(obj("buoy%d_%d" % (k, side), "Buoy", pos=[x0 + c + side * 8, 0, z],
                            comps=[model("city", "buoy", RED if side < 0 else GREEN)]))
            a, b = (c + 8.6, 22.0) if side > 0 else (-22.0, c - 8.6)
            kids.append(obj("boom%d_%d" % (k, side), "Boom", pos=[x0 + (a + b) / 2, 0, z], comps=[
                mesh("box", [b - a, 0.45, 0.45], ORANGE, (0, 0.1, 0), shine=0.3),
                comp("BoxCollider", size=[b - a, 3, 1], center=[0, 0, 0])]))
    gates = [(0, z) for z, _ in booms] + [(0, 160 + DOCK)]
    route = checkpoints(L, gates, "harbour_route")
    for g, (dx) in zip(route["children"], [c for _, c in booms] + [0]):
        g["position"][0] += dx
        g["overrides"]["root"]["scale"] = [1.6, 1.4, 1]
    kids.append(route)
    kids.append(bay(L, "ship_bay", "harbour_bay", [x0, 0, 196 + DOCK], [0, 0, 0], name="Dock"))
    # the tug keeps the ship at the water line and tows it until its bow (10 m ahead) meets the dock's kerb
    kids += park_animation(L, "harbour", ([x0, 0, 165 + DOCK], [0, 0, 0]), ([x0, 0, 196 + DOCK], [0, 0, 0]),
                           ([x0, 0, 176 + DOCK], [0, 0, 0]),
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
    _, truck_home = truck_level(sc, 1, 1, "city", [(100, 0, 0), (70, 90, 0), (125, 0, 0)],
                                [(0, 30, -1), (0, 50, 1), (0, 70, -1), (1, 25, 1), (1, 45, -1),
                                 (2, 25, 1), (2, 45, -1), (2, 65, 1), (2, 85, -1), (2, 102, 1)],
                                [(0, 25), (0, 70), (1, 20), (1, 50), (2, 30), (2, 90)], "PPL5", start=(-35, 0, 0))
    # 2 – two rows with a parked truck between them
    car_level(sc, 2, 2, "city", [(120, 0, 0)], [(0, 34, 3), (0, 88, 3)], [(0, 22), (0, 60), (0, 104)],
              ["L6CP1", "L6cp2", "L6truckpos", (0, 60, -3.2)], "PPL6", objA)
    # 3 and 10 – the harbour
    ship_home = harbour(sc)
    # 4 – climbing road with one row on the slope
    car_level(sc, 4, 4, "hills", [(30, 0, 0), (50, 0, 6), (60, 0, 0)], [(1, 22, 3)],
              [(0, 20), (1, 40), (2, 30)], ["L5NCP1", "L5Ncp2", "dummytruckpose", (2, 20, -3.2)], "PPL5N", objA)
    # 5 – narrow hill road for the truck
    truck_level(sc, 5, 5, "hills", [(50, 0, 0), (50, 0, 4), (20, 0, 0), (50, 90, 0), (120, 0, 0)],
                [(0, 28, 1), (1, 15, -1), (1, 35, 1), (3, 32, 1), (4, 18, -1), (4, 36, 1), (4, 54, -1), (4, 72, 1),
                 (4, 90, -1)],
                [(0, 20), (1, 30), (2, 10), (3, 25), (4, 25), (4, 75), (4, 100)], "PPL6N",
                anchor_id="loadedtruckposeL6", width=9.0, start=(-25, 0, 0))
    # 6 – two rows and a bend between them
    car_level(sc, 6, 6, "hills", [(60, 0, 0), (78, 90, 0)], [(0, 32, 3), (1, 22, 3)],
              [(0, 20), (0, 50), (1, 12), (1, 58)], ["L7NCP1", "L7Ncp2", "L7Ntruckpos", (1, 52, -3.2)], "PPL7N", objA)
    # 7 – an opponent crossing the road just past the row, tight bays
    car_level(sc, 7, 7, "hills", [(125, 0, 0)], [(0, 50, 3)], [(0, 22), (0, 66), (0, 100)],
              ["L8NCP1", "L8Ncp2", "L8Ntruckpos", (0, 84, -3.2)], "PPL8N", objB, bay_width=2.8,
              crossing=CrossStreet(0, 68.5))
    # 8 – the ambulance truck and the loading platform
    truck_level(sc, 8, 8, "hills", [(115, 0, 0), (50, 90, 0), (130, 0, 0)],
                [(0, 30, -1), (0, 55, 1), (0, 80, -1), (1, 25, -1), (2, 20, 1), (2, 40, -1), (2, 60, 1), (2, 80, -1)],
                [(0, 25), (0, 80), (1, 25), (2, 30), (2, 75)], "PPL9N", anchor_id="loadedtruckposeL9", park_anim=True,
                start=(-25, 0, 0))
    # 9 – three rows, then an opponent crossing the road
    car_level(sc, 9, 9, "hills", [(140, 0, 0)], [(0, 32, 3), (0, 56, 3), (0, 80, 3)],
              [(0, 20), (0, 44), (0, 68), (0, 118)], ["L10NCP1", "L10Ncp2", "dummytruckposeL10N", (0, 108, -3.2)],
              "PPL10N", objB, crossing=CrossStreet(0, 98, passing=True))
    # 11 – rows either side of a junction that an opponent loops through
    car_level(sc, 11, 11, "city", [(62, 0, 0), (76, -90, 0)], [(0, 34, 3), (1, 22, 3)],
              [(0, 22), (0, 52), (1, 12), (1, 56)], ["L11NCP1", "L11Ncp2", "dummytruckposeL11N", (1, 50, 3.2)],
              "PPL11N", objB, crossing=JunctionLoop(0))
    # 12 – city delivery through traffic, then the loading platform
    # the same depot as level 8: the route ends where level 8's does
    truck_level(sc, 12, 8, "city", [(105, 0, 0), (50, 90, 0), (140, 0, 0)],
                [(0, 26, -1), (0, 42, 1), (0, 58, -1), (0, 74, 1), (0, 90, -1), (1, 20, 1), (1, 36, -1), (2, 20, 1), (2, 34, -1), (2, 48, 1),
                 (2, 62, -1), (2, 76, 1), (2, 90, -1)],
                [(0, 20), (0, 70), (1, 25), (2, 30), (2, 70), (2, 100)], "PPL12N", anchor_id="loadedtruckposeL12N",
                park_anim=True, start=(-25, 0, 0))
    # 13 – the final test: three rows, two more groups of parked cars, an opponent crossing ahead of the last row
    # (started 72 m round its loop, it leaves both careful cars a clear way without a wait: the
    # level has the least time to spare)
    car_level(sc, 13, 13, "city", [(140, 0, 0)], [(0, 26, 3), (0, 46, 3)],
              [(0, 20), (0, 40), (0, 76), (0, 128)], ["L14CP1", "L14cp2", "L14truckpos", (0, 68, 3.2)], "PPL8", objB,
              crossing=CrossStreet(0, 114.5, passing=True, start=72))
    # level 13's two extra groups of parked cars
    R13 = Route(13, [(140, 0, 0)], 10.0)
    L13 = Level(13, R13, "city")
    L13.count = 500
    sc.groups["L6DummyCars"] = obj("L6DummyCars", "L6DummyCars", active=False,
                                   children=parked_row(L13, 0, 123, 3, 1, "dummy row"))
    sc.groups["L7DummyCars"] = obj("L7DummyCars", "L7DummyCars", active=False,
                                   children=[side_cars(L13, 0, s, side, k) for k, (s, side) in
                                             enumerate([(78, -1), (83, -1), (86, 1)])])
    return truck_home, ship_home


def harbour_ground(slot, colour):
    """The quays either side of the basin: the basin itself has no ground, the ship floats there."""
    x0, w = SLOT_X * slot, (SLOT_X - 44) / 2
    return [obj("groundQuay%d_%d" % (slot, side), "CityGround", pos=[x0 + side * (22 + w / 2), 0, 110], comps=[
        textured(mesh("box", [w, 0.2, 280], colour, (0, -0.1, 0), shine=0.0), "pavement", 3),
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


# Each setting's time of day and horizon: a city afternoon under a skyline, a hill morning,
# a harbour evening over open sea.
LOOKS = {
    "city": dict(skyline="city", sky=[0.5, 0.72, 0.95, 1], silhouette=[0.5, 0.57, 0.66, 1],
                 ground=[0.5, 0.5, 0.5, 1], grade=[1.0, 0.99, 0.96, 1], clouds=0.45),
    "hills": dict(skyline="hills", sky=[0.56, 0.76, 0.96, 1], silhouette=[0.42, 0.56, 0.5, 1],
                  ground=[0.42, 0.55, 0.32, 1], grade=[0.98, 1.0, 1.02, 1], clouds=0.35),
    "sea": dict(skyline="city", sky=[0.52, 0.62, 0.86, 1], silhouette=[0.5, 0.5, 0.6, 1],
                ground=[0.2, 0.38, 0.55, 1], grade=[1.06, 0.96, 0.86, 1], clouds=0.55),
}


def world_backdrop(slot, look):
    """What the slot's camera sees past the world's last object (the renderer takes the nearest)."""
    return obj("backdrop_%s%d" % (look, slot), "Backdrop", pos=[SLOT_X * slot, 0, 110], comps=[comp("Backdrop", **LOOKS[look])])


def environments(sc):
    city = []
    for s in sorted(sc.slots["city"] | {10}):
        city += harbour_ground(s, CITY_GROUND) if s == HARBOUR_SLOT else [slot_ground(s, CITY_GROUND, "CityGround")]
    hills = [slot_ground(s, HILL_GROUND, "HillGround") for s in sorted(sc.slots["hills"])]
    for s in sorted(sc.slots["hills"]):
        hills += hill_mounds(s, [L for L in sc.routes.values() if L.route.slot == s])
    # far land under and around every strip, so the horizon does not end at a strip's edge: a
    # town's blocks around the city strips, farmland around the hills
    city.append(obj("cityBackdrop", "CityBackdrop", pos=[SLOT_X * 7, -0.4, 110],
                    comps=[dict(textured(mesh("box", [3000, 0.1, 3000], WHITE, (0, 0, 0), shine=0.0), "city_blocks", 120), castShadows=False)]))
    hills.append(obj("hillsBackdrop", "HillsBackdrop", pos=[SLOT_X * 7, -0.4, 110],
                     comps=[dict(textured(mesh("box", [3000, 0.1, 3000], WHITE, (0, 0, 0), shine=0.0), "fields", 160), castShadows=False)]))
    city += [world_backdrop(s, "sea" if s == HARBOUR_SLOT else "city") for s in sorted(sc.slots["city"] | {10})]
    hills += [world_backdrop(s, "hills") for s in sorted(sc.slots["hills"])]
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
        # the dialogs' and the failure's sounds: effects (the level's music plays from its own
        # source below, so that the failure's clip does not take the music's place)
        comp("AudioSource"),
        comp("LevelSoundtrack", music=ref("musicSource"), ambient=ref("ambientSource"),
             musicClips=["music_" + SETTING[n] for n in range(14)],
             ambientClips=["ambient_" + SETTING[n] for n in range(14)]),
        mission,
        comp("PanelsHandler_A22", paused=ref("pausedDialog"), timesup=ref("timesupDialog"),
             failed=ref("failedDialog"), success=ref("successDialog"), gameover=ref("gameoverDialog"),
             GetMoreNitros=ref("nitroDialog"), DiagetHealth=ref("healthDialog"), DirectionPanal=ref("directionPanel"),
             DialogMission=ref("missionDialog"), btn_Paused=ref("btnPause"), timebg=ref("timeBar"),
             GameControls=ref("gameControls"), zoomSprite=ref("zoomHint"), Loadingpanelll=ref("loadingOverlay"),
             lvlfail="fail", buttonSound="button", finalTime=ref("finalTime"), controlsCard=ref("controlsCard")),
        comp("TimeManager_A22", enabled=False, timeTM=ref("timeText"), timeToCompleteLevel=120,
             buttonPaused=ref("btnPause"), GameControls=ref("gameControls"), zoomSprite=ref("zoomHint")),
        # R or the controller's Y puts a stuck car back where it last passed a checkpoint
        comp("CarReset", key="R", padButton="y", penaltySeconds=5),
        comp("SmoothFollow", distance=10, height=5, heightDamping=2, rotationDamping=3),
        comp("CameraController", mode="SmoothFollow", followDistance=9, followHeight=4.5),
    ])
    camera["children"] = [obj("musicSource", "MusicSource", comps=[comp("AudioSource", volume=0.55, music=True)]),
                          obj("ambientSource", "AmbientSource", comps=[comp("AudioSource", volume=0.45)])]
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
               holders + overviews(sc) + game_ui() + input_pieces() + [feel.engine_sound("vManager"), feel.run_ghost("cam")])
    return write_scene("4_gameplay.json", "GamePlay_A22", 4, objects)
