#!/usr/bin/env python3
"""Takes the camera's views at set moments of the level drives (docs/screenshots/camera-*.png):
the start of a level, straddling a parked car, the hand-over to the second car, the ship's turn.
Each view is a scenario played in a virtual display with a screenshot put in at a frame, its
waits split around it, so the run itself stays as planned.
    tools/camera_views.py [PREFIX]      (PREFIX: file name start, default "camera")"""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# name, scenario, frames from the start of the run
VIEWS = [
    ("level-00-start", "level_00_drive", 240),
    ("level-00-straddling", "level_00_drive", 960),
    ("level-00-handover", "level_00_drive", 2150),
    ("level-00-handover-later", "level_00_drive", 2190),
    ("level-13-start", "level_13_drive", 240),
    ("level-03-ship-turning", "level_03_drive", 1500),
    ("level-03-ship-turning-later", "level_03_drive", 1560),
]


def with_screenshots(script, shots):
    """`script` with `screenshot FILE` at each (frame, file) of `shots`, then quit."""
    out, frame = [], 0
    pending = sorted(shots)
    for line in script.splitlines():
        words = line.split()
        wait = None
        if words and words[0] == "frames":
            wait = int(words[1])
        elif words and words[0] == "seconds":
            wait = -int(-float(words[1]) * 60 // 1)
        if wait is None:
            out.append(line)
            continue
        while wait > 0:
            step = min(wait, pending[0][0] - frame) if pending else wait
            if step > 0:
                out.append("frames %d" % step)
                frame += step
                wait -= step
            while pending and pending[0][0] == frame:
                out.append("screenshot " + pending.pop(0)[1])
        if not pending:
            break
    return "\n".join(out + ["quit", ""])


def main():
    prefix = sys.argv[1] if len(sys.argv) > 1 else "camera"
    by_scenario = {}
    for name, scenario, frame in VIEWS:
        path = os.path.join(ROOT, "docs", "screenshots", "%s-%s.png" % (prefix, name))
        by_scenario.setdefault(scenario, []).append((frame, path))
    # one virtual display a scenario, all at once: a software renderer takes minutes for each
    runs = []
    for scenario, shots in by_scenario.items():
        with open(os.path.join(ROOT, "tests", "scenarios", scenario + ".txt")) as f:
            script = with_screenshots(f.read(), shots)
        data = tempfile.TemporaryDirectory()
        game = subprocess.Popen(["xvfb-run", "-a", "-s", "-screen 0 1400x900x24", os.path.join(ROOT, "build", "straddle"),
                                 "--size", "1280x720", "--data-dir", data.name, "--script", "-"], stdin=subprocess.PIPE,
                                env=dict(os.environ, STRADDLE_QUALITY="full"), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        game.stdin.write(script.encode())
        game.stdin.close()
        runs.append((game, data, shots))
    for game, data, shots in runs:
        if game.wait() != 0:
            sys.exit("the game stopped with %d" % game.returncode)
        data.cleanup()
        for _, path in shots:
            print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
