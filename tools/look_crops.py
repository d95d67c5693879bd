"""Takes the close crops of docs/look.md: level 0 straddling its first car at 1280x720 in the full
tier, once with the edge smoothing off and once on (option_antialias 0 / 1), and cuts from each a
fence, a car's outline and the car's shadow, each enlarged three times pixel for pixel so the
steps show. Written to docs/images/look/crop-NAME-TIER-aa0.png and -aa1.png (LOOK_CROPS_KEEP=DIR
keeps the whole pictures there, to choose the boxes by).

Run (needs a build and xvfb-run):
  python3 tools/look_crops.py BUILD_DIR [--tier full|light]
"""
import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(ROOT, "assets", "scenes", "tools"))
from level_pictures import read_png  # noqa: E402
from images import write_png  # noqa: E402

OUT = os.path.join(ROOT, "docs", "images", "look")
SIZE = "1280x720"
ZOOM = 3
# name: left, top, width, height in the 1280x720 picture
CROPS = {
    "fence": (400, 450, 200, 110),
    "car-outline": (560, 330, 200, 110),
    "car-shadow": (520, 450, 240, 120),
    "lamp-shadow": (300, 380, 240, 80),
}


def script(antialias, shot):
    return "\n".join([
        "set-int option_antialias %d" % antialias, "seconds 3.5", "load LevelSelection_A22", "frames 3",
        'click "Level 0"', "frames 13", "click Start", "frames 10", 'click "StandUp 1"', "seconds 3.2",
        "press Gas", "seconds 2.5", "release Gas", "seconds 0.9", "screenshot %s" % shot, "quit"]) + "\n"


def crop(path_in, box, path_out):
    w, h, bpp, rows = read_png(path_in)
    left, top, cw, ch = box
    out = bytearray(cw * ZOOM * ch * ZOOM * 4)
    for y in range(ch * ZOOM):
        row = rows[top + y // ZOOM]
        for x in range(cw * ZOOM):
            i = (left + x // ZOOM) * bpp
            o = (y * cw * ZOOM + x) * 4
            out[o:o + 3] = row[i:i + 3]
            out[o + 3] = 255
    write_png(path_out, cw * ZOOM, ch * ZOOM, out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--tier", default="full", choices=["full", "light"])
    a = ap.parse_args()
    os.makedirs(OUT, exist_ok=True)
    env = dict(os.environ, STRADDLE_QUALITY=a.tier)
    with tempfile.TemporaryDirectory() as tmp:
        for antialias in (0, 1):
            shot = os.path.join(tmp, "aa%d.png" % antialias)
            path = os.path.join(tmp, "aa%d.txt" % antialias)
            with open(path, "w") as f:
                f.write(script(antialias, shot))
            subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1400x800x24", os.path.join(a.build, "straddle"),
                            "--size", SIZE, "--data-dir", os.path.join(tmp, "data%d" % antialias), "--script", path],
                           check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for name, box in CROPS.items():
                out = os.path.join(OUT, "crop-%s-%s-aa%d.png" % (name, a.tier, antialias))
                crop(shot, box, out)
                print(out)
            if os.environ.get("LOOK_CROPS_KEEP"):
                os.replace(shot, os.path.join(os.environ["LOOK_CROPS_KEEP"], "aa%d.png" % antialias))


if __name__ == "__main__":
    main()
