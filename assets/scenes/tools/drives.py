"""Plans the controls-only drive of a level and writes tests/scenarios/level_NN_drive.txt.

Run (needs a build whose automation script has `log-position`):
    python3 assets/scenes/tools/drives.py BUILD_DIR [LEVEL ...]

A drive is a list of steps in the level's own road coordinates (segment, metres along it,
metres to the right). The planner plays the game headless a quarter second at a time: it runs
the timeline so far, reads where the vehicle is, and chooses the buttons for the next quarter
second the way a careful player would (steer towards a point a few metres ahead, keep to a
modest speed, slow down to stop before a row, creep into the bay). A headless run is frame for
frame the same on every machine, so the button timeline it ends with is the scenario itself:
the scenario holds buttons, waits and expectations, nothing else.
"""
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "..", "tests", "scenarios"))

import gameplay  # noqa: E402
import scenarios  # noqa: E402

STEP = 15            # frames per decision (a quarter second)
SAMPLE = 9           # frame within a step where the speed is sampled from
LIMITS = [120, 130, 120, 130, 120, 130, 120, 120, 130, 120, 130, 120, 130, 120]
VEHICLE = {1: "Car blue_1", 2: "Car blue_2", 3: "Car blue_1", 4: "Car blue_2"}
# giving way: the opponent touches the car when their centres come this close (its half
# length, the car's half length and some room); the car, off from rest, is slower than this
# pace, and the two pass no place within the margin of each other
TOUCH = 2.1 + 2.1 + 0.6
GIVE_WAY_ACCEL = 2.0      # m/s²
GIVE_WAY_SPEED = 5.0      # m/s
GIVE_WAY_MARGIN = 1.6     # s
ENEMY_PAUSE = 1.5         # s an opponent stands while its body rises


# ---------------------------------------------------------------- what a drive is made of

class Drive:
    """Follow the points; `speed` m/s at most; stop at the last point when `stop`."""
    def __init__(self, points, speed=8.0, stop=False, reverse=False, look=None):
        self.points, self.speed, self.stop, self.reverse, self.look = points, speed, stop, reverse, look


class Elevate:
    """Come to rest, press the stand-up (up=True) or sit-down button of car k, wait until done."""
    def __init__(self, k, up):
        self.k, self.up = k, up


class Park:
    """Creep along the points into the bay's kerb stone until the bay takes the car."""
    def __init__(self, points, speed=3.0, final=False, look=None):
        self.points, self.speed, self.final, self.look = points, speed, final, look


class Bump:
    """Roll lowered into the parked car ahead at a walking pace until it counts a strike, then
    back off to `back_to` and stop there."""
    def __init__(self, points, back_to, speed=1.5):
        self.points, self.back_to, self.speed = points, back_to, speed


class Yield:
    """Stand where the car stopped until the level's opponent is clear of the way ahead (the
    points) for as long as driving it takes: a careful player lets the crossing car go by."""
    def __init__(self, points):
        self.points = points


class Wait:
    def __init__(self, seconds):
        self.seconds = seconds


class Leg:
    """One vehicle's part of the drive: which object it is and where it starts facing."""
    def __init__(self, vehicle, heading, steps, note=""):
        self.vehicle, self.heading, self.steps, self.note = vehicle, heading, steps, note


# ---------------------------------------------------------------- running the game

class Game:
    def __init__(self, build_dir, level, assets):
        self.binary = os.path.join(build_dir, "straddle")
        self.assets = assets
        self.level = level
        self.lines = []          # the drive so far, as script lines
        self.frames = 0          # frames since START
        self.held = set()        # buttons held down
        self.runs = 0

    def preamble(self):
        n = self.level
        return scenarios.to_level_screen(n) + [
            "click \"Level %d\"" % n,
            "frames 13",
            "expect-active MissionDialog true",
            "click Start",
            "frames 10",
            "expect-active GameControls true",
        ]

    def probe(self, vehicle, extra=()):
        """Runs the drive so far and reads the vehicle's position, the strikes and the state."""
        lines = self.preamble() + self.lines + ["log-position \"%s\"" % vehicle,
                                                 "expect-text HitText probe",
                                                 "expect-int SelectedPlayer -99",
                                                 "expect-active GameControls false",
                                                 "expect-active FailedDialog true",
                                                 "expect-active SuccessDialog true",
                                                 "expect-text FinalTime probe"] + list(extra)
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "probe.txt")
            with open(path, "w") as f:
                f.write("\n".join(lines) + "\n")
            out = subprocess.run([self.binary, "--headless", "--script", path, "--assets", self.assets,
                                  "--data-dir", os.path.join(tmp, "data")], capture_output=True, text=True).stdout
        self.runs += 1
        return out

    def press(self, button):
        if button not in self.held:
            self.lines.append("press \"%s\"" % button)
            self.held.add(button)

    def release(self, button):
        if button in self.held:
            self.lines.append("release \"%s\"" % button)
            self.held.discard(button)

    def wait(self, frames):
        if frames > 0:
            self.lines.append("frames %d" % frames)
            self.frames += frames


def parse(out, vehicle):
    positions = re.findall(r"position %s (-?[\d.]+) (-?[\d.]+) (-?[\d.]+)" % re.escape(vehicle), out)
    hits = re.search(r'expected text "probe" on HitText, found "(\d+)"', out)
    sel = re.search(r"expected SelectedPlayer = -99, found (-?\d+)", out)
    final = re.search(r'expected text "probe" on FinalTime, found "([^"]*)"', out)
    return {
        "positions": [tuple(float(v) for v in p) for p in positions],
        "hits": int(hits.group(1)) if hits else None,
        "selected": int(sel.group(1)) if sel else 0,
        # the final bay hides the driving controls at once
        "controls_hidden": "expected GameControls active false" not in out,
        "failed": "expected FailedDialog active true" not in out,
        "final_time": final.group(1) if final else None,
        "out": out,
    }


# ---------------------------------------------------------------- the driver

class Driver:
    def __init__(self, game, route, loop=None, verbose=False):
        self.game, self.route, self.loop, self.verbose = game, route, loop, verbose
        self.log = []

    def world(self, p):
        seg, s, lat = p
        pos, _ = self.route.at(seg, s, lat)
        return pos[0], pos[2]

    def state(self, vehicle):
        """Position now and STEP - SAMPLE frames before, so speed and heading can be told."""
        g = self.game
        saved = list(g.lines)
        back = STEP - SAMPLE
        for i in range(len(g.lines) - 1, -1, -1):
            line = g.lines[i]
            if not line.startswith("frames "):
                continue
            n = int(line.split()[1])
            if n >= back:
                g.lines[i:i + 1] = ["frames %d" % (n - back), "log-position \"%s\"" % vehicle, "frames %d" % back]
                break
            back -= n
        out = g.probe(vehicle)
        g.lines = saved
        return parse(out, vehicle)

    def run_leg(self, leg):
        self.struck = 0
        self.heading = math.radians(leg.heading)
        self.vehicle = leg.vehicle
        for step in leg.steps:
            if isinstance(step, Drive):
                self.follow(step.points, step.speed, step.stop, park=False, reverse=step.reverse, look=step.look)
            elif isinstance(step, Park):
                # the strikes so far, before the bay forgets them
                self.game.lines.append("expect-text HitText %d" % self.struck)
                self.follow(step.points, step.speed, stop=False, park=True, final=step.final, look=step.look)
            elif isinstance(step, Elevate):
                self.elevate(step.k, step.up)
            elif isinstance(step, Bump):
                self.bump(step)
            elif isinstance(step, Yield):
                self.give_way(step)
            elif isinstance(step, Wait):
                self.game.wait(int(round(step.seconds * 60)))

    def measure(self):
        r = self.state(self.vehicle)
        ps = r["positions"]
        x, _, z = ps[-1]
        v, h = 0.0, self.heading
        if len(ps) >= 2:
            dx, dz = x - ps[-2][0], z - ps[-2][2]
            dist = math.hypot(dx, dz)
            v = dist / ((STEP - SAMPLE) / 60.0)
            if dist > 0.03:
                move = math.atan2(dx, dz)
                forward = math.cos(move - self.heading) >= 0
                h = move if forward else move + math.pi
                if not forward:
                    v = -v
        self.heading = h
        return x, z, v, h, r

    def bump(self, step):
        g = self.game
        pts = [self.world(p) for p in step.points]
        _, _, _, _, r = self.measure()
        before = r["hits"]
        for _ in range(200):
            x, z, v, h, r = self.measure()
            if r["hits"] is not None and r["hits"] > before:
                break
            self.drive_step(v, step.speed, wrap(math.atan2(pts[-1][0] - x, pts[-1][1] - z) - h), False)
        else:
            raise RuntimeError("level %d: the bump struck nothing" % g.level)
        self.log.append("struck on purpose at t=%.2f" % (g.frames / 60))
        self.struck += 1
        g.lines.append("expect-text HitText %d" % r["hits"])
        self.follow([step.back_to], 3.0, stop=True, park=False, reverse=True)
        g.release("Reverse")
        g.release("Gas")

    def give_way(self, step):
        g, loop = self.game, self.loop
        x0, z0, _, _, _ = self.measure()
        way = [(x0, z0)] + [self.world(p) for p in step.points]
        ring = loop["corners"] + [loop["corners"][0]]
        ring_length = sum(math.dist(ring[i], ring[i + 1]) for i in range(len(ring) - 1))
        way_length = sum(math.dist(way[i], way[i + 1]) for i in range(len(way) - 1))
        pause_at, _, _ = project(ring, loop["pause_at"])
        # the places where car and opponent would touch: (metres along the car's way, metres
        # along the opponent's loop)
        touches = [(d * 0.5, u * 0.5) for d in range(int(way_length / 0.5) + 1)
                   for u in range(int(ring_length / 0.5))
                   if math.dist(point_at(way, d * 0.5), point_at(ring, u * 0.5)) < TOUCH]
        start = g.frames
        for _ in range(400):
            out = g.probe(self.vehicle, ["log-position \"%s\"" % loop["name"]])
            ox, _, oz = parse(out, loop["name"])["positions"][-1]
            at, _, _ = project(ring, (ox, oz))
            if all(clear_of_opponent(d, (u - at) % ring_length, (pause_at - at) % ring_length, loop["speed"])
                   for d, u in touches):
                break
            g.wait(STEP)
        else:
            raise RuntimeError("level %d: the opponent never left the way clear" % g.level)
        if g.frames > start:
            self.log.append("gave way %.2f s at t=%.2f" % ((g.frames - start) / 60, start / 60))

    def elevate(self, k, up):
        g = self.game
        g.release("Steer Left")
        g.release("Steer Right")
        g.release("Gas")
        # brake to a standstill first
        for _ in range(40):
            x, z, v, h, r = self.measure()
            if abs(v) < 0.3:
                break
            if v > 0:
                g.release("Gas")
                g.press("Reverse")
            else:
                g.release("Reverse")
                g.press("Gas")
            g.wait(STEP)
        g.release("Reverse")
        g.release("Gas")
        g.lines.append("click \"%s %d\"" % ("StandUp" if up else "SitDown", k))
        g.wait(int(3.3 * 60))
        g.lines.append("expect-active \"%s %d\" true" % ("SitDown" if up else "StandUp", k))

    def follow(self, points, vmax, stop, park, final=False, reverse=False, look=None):
        g = self.game
        pts = [self.world(p) for p in points]
        x0, z0, _, _, r = self.measure()
        path = [(x0, z0)] + pts
        start_hits = r["hits"]
        start_sel = r["selected"]
        total = sum(math.dist(path[i], path[i + 1]) for i in range(len(path) - 1))
        for it in range(600):
            x, z, v, h, r = self.measure()
            if self.verbose:
                print("  t=%.2f pos=(%.2f, %.2f) v=%.2f h=%.1f hits=%s sel=%s" %
                      (g.frames / 60, x, z, v, math.degrees(h), r["hits"], r["selected"]), flush=True)
            if r["hits"] is not None and start_hits is not None and r["hits"] > start_hits:
                self.log.append("strike at t=%.2f pos=(%.2f, %.2f)" % (g.frames / 60, x, z))
                start_hits = r["hits"]
            along, cross, seg = project(path, (x, z))
            remaining = total - along
            if r["failed"]:
                raise RuntimeError("level %d: the mission failed at t=%.2f" % (g.level, g.frames / 60))
            if park and (r["controls_hidden"] if final else r["selected"] != start_sel):
                break
            elif stop:
                if remaining < 1.5 and abs(v) < 0.4:
                    break
            else:
                if remaining < 1.0:
                    break
            # steering: towards a point a little ahead on the path
            ahead = look or max(3.5, 0.7 * abs(v) + 2.5)
            tx, tz = point_at(path, min(total + 20.0, along + ahead), extend=True)
            want = math.atan2(tx - x, tz - z)
            if reverse:
                want = want + math.pi
            err = wrap(want - h)
            if reverse:
                err = -err
            # speed: slow enough to stop in what remains, or a crawl when parking
            if stop:
                target = min(vmax, math.sqrt(max(0.0, 2 * 2.5 * max(0.0, remaining - 1.0))))
            elif park:
                target = min(vmax, max(1.8, math.sqrt(max(0.0, 2 * 2.0 * max(0.0, remaining - 2.0)))))
            else:
                target = vmax
            target *= max(0.45, 1.0 - abs(err) / 1.2)
            self.drive_step(v if not reverse else -v, target, err, reverse)
        else:
            raise RuntimeError("level %d: leg did not end" % g.level)
        if park:
            for b in ("Steer Left", "Steer Right", "Reverse"):
                g.release(b)
            if not final:
                g.release("Gas")

    def drive_step(self, v, target, err, reverse):
        g = self.game
        fwd, back = ("Reverse", "Gas") if reverse else ("Gas", "Reverse")
        if v < target - 0.4:
            g.release(back)
            g.press(fwd)
        elif v > target + 0.8:
            g.release(fwd)
            g.press(back)
        else:
            g.release(fwd)
            g.release(back)
        # steering duty within the step: full for large errors, pulses for small ones
        duty = int(round(min(1.0, abs(err) / 0.35) * STEP))
        side, other = ("Steer Right", "Steer Left") if err > 0 else ("Steer Left", "Steer Right")
        g.release(other)
        if abs(err) < 0.02 or duty == 0:
            g.release(side)
            g.wait(STEP)
        elif duty >= STEP:
            g.press(side)
            g.wait(STEP)
        else:
            g.press(side)
            g.wait(duty)
            g.release(side)
            g.wait(STEP - duty)


def time_to(d):
    """When a car off from rest at the give-way pace is d metres on."""
    run_up = GIVE_WAY_SPEED ** 2 / (2 * GIVE_WAY_ACCEL)
    if d <= run_up:
        return math.sqrt(2 * d / GIVE_WAY_ACCEL)
    return GIVE_WAY_SPEED / GIVE_WAY_ACCEL + (d - run_up) / GIVE_WAY_SPEED


def clear_of_opponent(d, ahead, pause_ahead, speed):
    """Whether the car, d metres along its way, and the opponent, `ahead` metres from that
    place on its loop, pass it far enough apart in time. The opponent halts to lift itself
    `pause_ahead` metres on, which may make it later."""
    arrive = ahead / speed
    late = arrive + (ENEMY_PAUSE if pause_ahead < ahead else 0.0)
    return not (arrive - GIVE_WAY_MARGIN < time_to(d) < late + GIVE_WAY_MARGIN)


def wrap(a):
    return (a + math.pi) % (2 * math.pi) - math.pi


def project(path, p):
    best = (1e9, 0.0, 0.0, 0)
    acc = 0.0
    for i in range(len(path) - 1):
        a, b = path[i], path[i + 1]
        L = math.dist(a, b)
        if L < 1e-6:
            continue
        t = max(0.0, min(1.0, ((p[0] - a[0]) * (b[0] - a[0]) + (p[1] - a[1]) * (b[1] - a[1])) / (L * L)))
        q = (a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]))
        d = math.dist(p, q)
        if d < best[0] - 1e-9:
            best = (d, acc + t * L, d, i)
        acc += L
    return best[1], best[2], best[3]


def point_at(path, s, extend=False):
    acc = 0.0
    for i in range(len(path) - 1):
        a, b = path[i], path[i + 1]
        L = math.dist(a, b)
        if acc + L >= s and L > 1e-6:
            t = (s - acc) / L
            return a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])
        acc += L
    a, b = path[-2], path[-1]
    L = max(1e-6, math.dist(a, b))
    t = (s - acc) / L if extend else 0.0
    return b[0] + t * (b[0] - a[0]), b[1] + t * (b[1] - a[1])


# ---------------------------------------------------------------- the fourteen drives

def lane(route):
    return gameplay.outer_lane(route.width)


def up(k):
    return Elevate(k, True)


def down(k):
    return Elevate(k, False)


def straddle_car(k, lat, stand_at, rows_clear, bay_s, bay_lat, seg=0, speed=7.0):
    """One car on a straight road: stop short of the rows and stand up, drive over them, stop
    when clear and sit down, then creep into the bay."""
    return [Drive([(seg, stand_at, lat)], speed, stop=True), up(k),
            Drive([(seg, rows_clear, lat)], speed, stop=True), down(k),
            Drive([(seg, bay_s - 9, bay_lat)], speed), Park([(seg, bay_s + 4, bay_lat)], final=(k % 2 == 0))]


def park_in(k, seg, bay_s, bay_lat, via=(), speed=7.0, approach=True):
    """On from where the car sat down, through `via`, and into the bay (straight in when the car
    sat down close to it, with no approach point)."""
    steps = [Drive(list(via) + [(seg, bay_s - 9, bay_lat)], speed)] if approach else []
    return steps + [Park([(seg, bay_s + 4, bay_lat)], final=(k % 2 == 0))]


def stop_and(k, point, raise_it, speed=7.0):
    return [Drive([point], speed, stop=True), up(k) if raise_it else down(k)]


def with_bump(steps, into=None, halt=False, back=1):
    """The steps with the first stop before a stand-up turned into a strike: roll on lowered
    into the row ahead (towards `into`, or 20 m on in the lane) until it counts, back off to
    `back` metres past the stop and stand up there. `halt` stops at the stop first and rolls into
    the row from a standstill."""
    for i in range(len(steps) - 1):
        drive, then = steps[i], steps[i + 1]
        if isinstance(drive, Drive) and drive.stop and isinstance(then, Elevate) and then.up:
            seg, s, lat = drive.points[-1]
            roll_on = drive if halt else Drive(drive.points[:-1] + [(seg, s + 2, lat)], drive.speed)
            return (steps[:i] + [roll_on, Bump([into or (seg, s + 20, lat)], (seg, s + back, lat))] +
                    steps[i + 1:])
    raise ValueError("no stand-up stop to strike from")


def plans(sc):
    """Each level's drive as a careful player would take it (see docs/levels.md)."""
    P = {}
    L = lane(sc.routes[0].route)
    b = min(L, 10.0 / 2 - 3.2 / 2 - 0.6)     # the bays' lateral place on a 10 m road
    legs = lambda one, two, a="Car blue_1", c="Car blue_2", h=0: [Leg(a, h, one, "the first car"),
                                                               Leg(c, h, two, "the second car")]
    # 0: one row, two bays; a first-time player creeps over the row
    first = lambda k, lat, bay_lat: [Drive([(0, 32, lat)], 6.0, stop=True), up(k),
                                     Drive([(0, 57, lat)], 3.0, stop=True), down(k)] + park_in(k, 0, 96, bay_lat, speed=5.0)
    P[0] = legs(first(1, -L, -b), first(2, L, b))
    # 2: two rows; the first car sits down to steer round the truck between them
    P[2] = legs(stop_and(1, (0, 22, -L), True) + stop_and(1, (0, 44, -L), False) +
                [Drive([(0, 50, 0), (0, 66, 0), (0, 74, -L), (0, 80, -L)], 6.0, stop=True), up(1)] +
                # over row 2 with the wheel held steady (a point 8 m ahead): a raised car that
                # weaves puts a leg into the parked car
                [Drive([(0, 98, -L)], 5.0, stop=True, look=8.0), down(1)] + park_in(1, 0, 116, -b),
                straddle_car(2, L, 22, 98, 116, b))
    # 4: stand up on the flat, climb over the row on the slope, sit down at the top, round the truck
    P[4] = legs(stop_and(1, (0, 22, -L), True) + stop_and(1, (2, 8, -L), False) +
                park_in(1, 2, 56, -b, via=[(2, 13, 0), (2, 28, 0)]),
                stop_and(2, (0, 22, L), True) + stop_and(2, (2, 8, L), False) + park_in(2, 2, 56, b))
    # 6: stand up at the start, a row, the bend lowered, a row, round the truck, the bays
    turn6 = lambda lat: [(0, 52, lat), (0, 57, lat), (1, 4, lat)]
    P[6] = legs([up(1)] + stop_and(1, (0, 44, -L), False) +
                [Drive(turn6(-L) + [(1, 12, -L)], 6.5, stop=True), up(1),
                 Drive([(1, 16, -L), (1, 32, -L)], 4.0, stop=True), down(1)] +
                park_in(1, 1, 74, -b, via=[(1, 40, 0), (1, 56, 0)]),
                [up(2)] + stop_and(2, (0, 44, L), False) +
                [Drive(turn6(L) + [(1, 12, L)], 6.5, stop=True), up(2),
                 Drive([(1, 16, L), (1, 32, L)], 4.0, stop=True), down(2)] +
                park_in(2, 1, 74, b))
    # 7: one row, sit down at the cross street and let the opponent by, the truck in the first
    # car's lane, tight bays
    b7 = min(L, 10.0 / 2 - 2.8 / 2 - 0.6)
    P[7] = legs(stop_and(3, (0, 38, -L), True) + stop_and(3, (0, 61, -L), False) +
                [Yield([(0, 70, 0), (0, 78, 0)])] + park_in(3, 0, 121, -b7, via=[(0, 70, 0), (0, 92, 0)]),
                stop_and(4, (0, 38, L), True) + stop_and(4, (0, 61, L), False) +
                [Yield([(0, 78, L)])] + park_in(4, 0, 121, b7), "Car blue_1", "Car blue_2")
    # 9: three rows in one go, sit down at the cross street and let the opponent by, then
    # round the truck
    P[9] = legs(stop_and(3, (0, 20, -L), True) + stop_and(3, (0, 90, -L), False) +
                [Yield([(0, 98, 0), (0, 106, 0)])] + park_in(3, 0, 136, -b, via=[(0, 98, 0), (0, 114, 0)]),
                stop_and(4, (0, 20, L), True) + stop_and(4, (0, 90, L), False) +
                [Yield([(0, 106, L)])] + park_in(4, 0, 136, b), "Car blue_1", "Car blue_2")
    # 11: stand up at the start, a row, sit down and let the opponent through the junction, the
    # left turn lowered, a row, round the truck in the second car's lane
    turn11 = lambda lat: [(0, 50, lat), (0, 56, lat), (1, 4, lat)]
    P[11] = legs([up(3)] + stop_and(3, (0, 44, -L), False) + [Yield(turn11(-L) + [(1, 10, -L)])] +
                 [Drive(turn11(-L) + [(1, 12, -L)], 6.5, stop=True), up(3)] + stop_and(3, (1, 32, -L), False) +
                 park_in(3, 1, 72, -b),
                 [up(4)] + stop_and(4, (0, 44, L), False) + [Yield(turn11(L) + [(1, 10, L)])] +
                 [Drive(turn11(L) + [(1, 12, L)], 6.5, stop=True), up(4)] + stop_and(4, (1, 32, L), False) +
                 park_in(4, 1, 72, b, via=[(1, 39, 0), (1, 55, 0)]), "Car blue_1", "Car blue_2")
    # 13: stand up at the start, two rows, a chicane of the truck and side cars, stand up and let
    # the opponent by, the extra row, the bays
    P[13] = legs([up(3)] + stop_and(3, (0, 56, -L), False) +
                 [Drive([(0, 68, -L), (0, 74, -1.0), (0, 86, -1.0), (0, 96, -L), (0, 107, -L)], 6.0, stop=True),
                  up(3), Yield([(0, 124, -L)]), Drive([(0, 111, -L), (0, 130, -L)], 6.0, stop=True), down(3)] +
                 park_in(3, 0, 136, -b, approach=False),
                 [up(4)] + stop_and(4, (0, 56, L), False) +
                 [Drive([(0, 61, 0.3), (0, 74, 0.3), (0, 80, 0.8), (0, 88, 0.8), (0, 97, L), (0, 107, L)], 6.0,
                        stop=True), up(4), Yield([(0, 124, L)]), Drive([(0, 111, L), (0, 130, L)], 6.0, stop=True),
                  down(4)] +
                 park_in(4, 0, 136, b, approach=False),
                 "Car blue_1", "Car blue_2")
    # level 0 again, the first car rolling lowered into the row once on purpose before it stands up
    P["0 strike"] = legs([Drive([(0, 34, -L)], 6.0), Bump([(0, 46, -L)], (0, 33, -L)), up(1),
                          Drive([(0, 57, -L)], 3.0, stop=True), down(1)] + park_in(1, 0, 96, -b, speed=5.0),
                         first(2, L, b))
    # the two-car levels again, the second car rolling lowered into the row ahead of its first
    # stand-up stop once on purpose
    # (level 4's row is on the slope, past the end of the flat stretch the car stops on)
    # (level 11's car, rolling on into row 2 straight out of the turn, struck it at speed and
    # wedged on the way back: it stops first there, and backs off 2 m further)
    # (level 6's car, which backs off from row 2 off its lane, backs off 2 m further, from a
    # standstill, so that it is straight again before it stands up over the row)
    # (level 13's car, which stands up at the start, stops short of row 1 instead: its later
    # stand-up stop is at the cross street, and the bump would roll into the opponent's way)
    bump = {4: dict(into=(1, 30, L)), 6: dict(halt=True, back=-2), 11: dict(halt=True, back=-2)}
    lead_in = {13: [Drive([(0, 14, L)], 6.0, stop=True)]}
    for n in (2, 4, 6, 7, 9, 11, 13):
        second = P[n][1]
        P["%d strike" % n] = [P[n][0], Leg(second.vehicle, second.heading,
                                           with_bump(lead_in.get(n, []) + second.steps, **bump.get(n, {})),
                                           second.note)]
    # the trucks keep to the middle of the road
    T = "Car blue_3"
    P[1] = [Leg(T, 0, [Drive([(0, 60, 0), (0, 92, 0), (1, 8, 0), (1, 62, 0), (2, 8, 0), (2, 105, 0)], 5.0),
                       Park([(2, 127, 0)], speed=3.0, final=True)], "the truck down the streets to the loading bay")]
    P[5] = [Leg(T, 0, [Drive([(0, 45, 0), (2, 12, 0), (3, 8, 0), (3, 44, 0), (4, 8, 0), (4, 100, 0)], 5.0),
                       Park([(4, 124, 0)], speed=3.0, final=True)], "the truck up the hill road to its bay")]
    P[8] = [Leg(T, 0, [Drive([(0, 82, 0), (0, 107, 0), (1, 8, 0), (1, 44, 0), (2, 8, 0), (2, 90, 0)], 5.0),
                       Park([(2, 125, 0)], speed=3.0, final=True), Wait(9)],
                "the truck onto the depot's loading platform, which carries it into the bay")]
    P[12] = [Leg(T, 0, [Drive([(0, 97, 0), (1, 8, 0), (1, 44, 0), (2, 8, 0), (2, 100, 0)], 5.0),
                        Park([(2, 135, 0)], speed=3.0, final=True), Wait(9)],
                 "the truck through the parked traffic onto the depot's loading platform")]
    # the ship through the gates to the dock
    D = gameplay.DOCK
    gates = [(0, 50, -6), (0, 102, 5), (0, 154, -4), (0, 160 + D, 0)]
    P[3] = [Leg(T, 0, [Drive(gates, 9.0, look=14.0), Park([(0, 205 + D, 0)], speed=4.0, final=True, look=14.0)],
                "the ship through the three booms' gates and into the dock")]
    P[10] = [Leg(T, 0, [Drive(gates, 9.0, look=14.0), Park([(0, 205 + D, 0)], speed=4.0, final=True, look=14.0),
                        Wait(9)], "the ship through the gates to the tug, which tows it into the dock")]
    return P


NAMES = ["first straddle", "truck delivery", "two rows", "harbour", "hill climb", "hill truck", "the bend",
         "opponents", "ambulance truck", "three rows", "long sail", "junction", "city delivery", "final test"]


def merged(lines):
    out = []
    for line in lines:
        if line.startswith("frames ") and out and out[-1].startswith("frames "):
            out[-1] = "frames %d" % (int(out[-1].split()[1]) + int(line.split()[1]))
        else:
            out.append(line)
    return out


def scenario(n, game, finish, key):
    """The drive as a scenario: the level screen, START, the planned buttons, the success dialog
    with the time it recorded, NEXT and the next level unlocked."""
    head = ["# Level %d (%s) won with the on-screen controls alone, as a careful player drives it:" % (n, NAMES[n]),
            "# planned by assets/scenes/tools/drives.py, which also gives the par in docs/levels.md; no teleport.",
            "# The success dialog shows the time it took."]
    if not isinstance(key, int):
        head[0] = "# Level %d (%s) won with the on-screen controls alone after one strike on purpose:" % (n, NAMES[n])
        head.insert(1, "# the %s car rolls lowered into the parked row, backs off, stands up and goes on." %
                    ("first" if n == 0 else "second"))
    tail = ["expect-active SuccessDialog true",
            "expect-active FailedDialog false",
            "expect-text FinalTime \"%s\"" % finish,
            "click BtnNext",
            "frames 3",
            "expect-scene LevelSelection_A22",
            "expect-int level_numberUnlock %d" % (n + 1)]
    if n < 13:
        tail += ["frames 3", "expect-active LevelLock%d false" % (n + 1)]
    return "\n".join(head + game.preamble() + merged(game.lines) + tail) + "\n"


def plan_level(build_dir, key, verbose=False):
    n = key if isinstance(key, int) else int(key.split()[0])
    sc = gameplay.Scene()
    gameplay.levels(sc)
    legs = plans(sc)[key]
    game = Game(build_dir, n, ASSETS_COPY)
    driver = Driver(game, sc.routes[n].route, sc.loops.get(n), verbose)
    for leg in legs:
        game.lines.append("# " + leg.note)
        driver.run_leg(leg)
        # a bay forgets the strikes of the car it takes
        game.lines.append("expect-text HitText 0")
    game.wait(int(3.0 * 60))
    r = parse(game.probe("Car blue_1"), "Car blue_1")
    if driver.loop:
        driver.log.append("closest to the opponent %.1f m at t=%.2f" % closest_approach(game, driver.loop))
    return game, driver, r


def closest_approach(game, loop):
    """The drive played once more, the cars and the opponent seen every twelfth of a second:
    how close any car came to it (centre to centre) and when."""
    names = ["Car blue_1", "Car blue_2", loop["name"]]
    lines, t = [], 0
    for line in game.lines:
        if not line.startswith("frames "):
            lines.append(line)
            continue
        n = int(line.split()[1])
        while n > 0:
            k = min(n, 5)
            lines.append("frames %d" % k)
            n -= k
            t += k
            lines += ["say t=%d" % t] + ["log-position \"%s\"" % v for v in names]
    saved, game.lines = game.lines, lines
    out = game.probe("Car blue_1")
    game.lines = saved
    best = (1e9, 0.0)
    for chunk in out.split("say: t=")[1:]:
        t = int(chunk.split()[0])
        pos = {v: parse(chunk, v)["positions"] for v in names}
        opp = pos[loop["name"]]
        for v in names[:2]:
            if pos[v] and opp:
                d = math.dist((pos[v][0][0], pos[v][0][2]), (opp[0][0], opp[0][2]))
                best = min(best, (d, t / 60))
    return best


ASSETS_COPY = None


def main():
    global ASSETS_COPY
    build_dir = sys.argv[1]
    # the scene as it is now: rebuilding it while a plan runs must not change the plan's world
    snapshot = tempfile.TemporaryDirectory()
    ASSETS_COPY = os.path.join(snapshot.name, "assets")
    shutil.copytree(os.path.join(HERE, "..", ".."), ASSETS_COPY)
    keys = [int(a) if a.isdigit() else a.replace("-", " ") for a in sys.argv[2:] if a != "-v"] or list(range(14))
    verbose = "-v" in sys.argv
    for key in keys:
        n = key if isinstance(key, int) else int(key.split()[0])
        game, driver, r = plan_level(build_dir, key, verbose)
        ok = not r["failed"] and "expected SuccessDialog" not in r["out"]
        secs = int(re.search(r"(\d+)", r["final_time"] or "0").group(1))
        print("level %d: limit %d, finished %s s, left %d s, strikes %s, runs %d %s%s" %
              (n, LIMITS[n], secs, LIMITS[n] - secs, r["hits"], game.runs, "; ".join(driver.log),
               "" if ok else " NOT WON"), flush=True)
        if ok:
            name = "level_%02d_drive%s.txt" % (n, "" if isinstance(key, int) else "_" + key.split()[1])
            with open(os.path.join(OUT, name), "w") as f:
                f.write(scenario(n, game, r["final_time"], key))


if __name__ == "__main__":
    main()
