"""Takes the pictures of docs/look.md: the same camera positions in each setting, the world as a
player sees it from the road and past its edge (a camera standing at the road's end and beside
it, looking out), at a screen size. Each picture is halved into docs/images/look/.

Run (needs a build and xvfb-run):
  python3 tools/look_views.py BUILD_DIR [--size WxH] [--assets DIR] [--tag NAME]
--assets takes the scenes from elsewhere (an older checkout: the pictures "before"); --tag names
the pictures (default: after).
"""
import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(ROOT, "assets", "scenes", "tools"))
from level_pictures import halve  # noqa: E402

OUT = os.path.join(ROOT, "docs", "images", "look")
# level, x of its strip, the views: (name, camera x offset, height, z, yaw) or "start" / "straddle"
VIEWS = [
    (0, 0, ["start", "straddle", ("city-edge", 0, 4, 100, 90), ("city-end", 0, 4, 95, 0)]),
    (7, 770, ["start", ("hills-edge", 0, 5, 100, 90)]),
    (3, 330, ["start", ("harbour-edge", 0, 5, 100, 90)]),
]


def script(level, x, views, shots):
    lines = ["seconds 3.5", "set-int level_numberUnlock 13", "load LevelSelection_A22", "frames 3",
             'click "Level %d"' % level, "frames 13", "click Start", "frames 10"]
    overview = False
    for v in views:
        if v == "start":
            lines.append("screenshot %s" % shots["start"])
        elif v == "straddle":
            lines += ['click "StandUp 1"', "seconds 3.2", "press Gas", "seconds 2.5", "release Gas", "seconds 0.9",
                      "screenshot %s" % shots["straddle"]]
        else:
            name, dx, h, z, yaw = v
            if not overview:
                lines += ['call "Overview L%d" Start_game_A22 stopstartanim' % level, "frames 2"]
                overview = True
            lines += ['teleport "OverviewCam L%d" %s %s %s %s' % (level, x + dx, h, z, yaw), "frames 2",
                      "screenshot %s" % shots[name]]
    return "\n".join(lines + ["quit"]) + "\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--size", default="1280x720")
    ap.add_argument("--assets")
    ap.add_argument("--tag", default="after")
    a = ap.parse_args()
    os.makedirs(OUT, exist_ok=True)
    game = os.path.join(a.build, "straddle")
    with tempfile.TemporaryDirectory() as tmp:
        for level, x, views in VIEWS:
            names = [v if isinstance(v, str) else v[0] for v in views]
            shots = {n: os.path.join(tmp, "%s-%d.png" % (n, level)) for n in names}
            path = os.path.join(tmp, "views%d.txt" % level)
            with open(path, "w") as f:
                f.write(script(level, x, views, shots))
            cmd = ["xvfb-run", "-a", "-s", "-screen 0 2400x2400x24", game, "--size", a.size,
                   "--data-dir", os.path.join(tmp, "data%d" % level), "--script", path]
            if a.assets:
                cmd += ["--assets", a.assets]
            env = dict(os.environ, STRADDLE_QUALITY=os.environ.get("STRADDLE_QUALITY", "full"))
            subprocess.run(cmd, check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for n in names:
                label = n if n not in ("start", "straddle") else "level%02d-%s" % (level, n)
                halve(shots[n], os.path.join(OUT, "%s-%s-%s.png" % (label, a.size, a.tag)))
                print("%s %s %s" % (label, a.size, a.tag))


if __name__ == "__main__":
    main()
