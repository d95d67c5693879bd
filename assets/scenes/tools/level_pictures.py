"""Renders the top-down picture of every level for docs/levels.md with the game itself.

Run (needs a build and xvfb-run):  python3 assets/scenes/tools/level_pictures.py BUILD_DIR [LEVEL ...]
(every level, or only the levels named). With level 7 comes level_07_give_way.png: its drive
seen from behind the first car as it waits at the cross street for the opponent.
Each level is chosen on the level screen and started; the level's overview camera then looks
straight down on it. The 1280x720 screenshots are halved to 640x360 into docs/images/.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

from images import write_png

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
OUT = os.path.join(ROOT, "docs", "images")


def read_png(path):
    """8-bit RGB or RGBA, non-interlaced: what the game's screenshots are."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path + ": not a PNG"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, path + ": unsupported PNG"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        ft = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ft == 1:
                line[i] = (line[i] + a) & 255
            elif ft == 2:
                line[i] = (line[i] + b) & 255
            elif ft == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ft == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, bpp, rows


def halve(path_in, path_out):
    w, h, bpp, rows = read_png(path_in)
    ow, oh = w // 2, h // 2
    out = bytearray(ow * oh * 4)
    for y in range(oh):
        r0, r1 = rows[2 * y], rows[2 * y + 1]
        for x in range(ow):
            i = 2 * x * bpp
            o = (y * ow + x) * 4
            for ch in range(3):
                out[o + ch] = (r0[i + ch] + r0[i + bpp + ch] + r1[i + ch] + r1[i + bpp + ch] + 2) // 4
            out[o + 3] = 255
    write_png(path_out, ow, oh, out)


# which car's button canvas shows at the start: car1 in levels 0-6, car3 in 7-13
CAR_UI = {0: 1, 2: 1, 4: 1, 6: 1, 7: 3, 9: 3, 11: 3, 13: 3}


def script(n, shot):
    return "\n".join([
        "seconds 3.5",
        "set-int level_numberUnlock 13",
        "load LevelSelection_A22",
        "frames 3",
        "click \"Level %d\"" % n,
        "frames 13",
        "click Start",
        "frames 5",
        "call \"Overview L%d\" Start_game_A22 stopstartanim" % n,
    ] + ([] if n not in CAR_UI else ["call \"Overview car%d UI\" Start_game_A22 stopstartanim" % CAR_UI[n]]) + [
        "frames 2",
        "screenshot %s" % shot,
        "quit",
    ]) + "\n"


def give_way_script(shot, level=7, seconds=18.75):
    """Level 7's drive up to the moment its first car waits at the cross street for the opponent
    to go by: the picture of what the player sees there."""
    path = os.path.join(ROOT, "tests", "scenarios", "level_%02d_drive.txt" % level)
    out, t = [], None
    for line in open(path).read().split("\n"):
        if line.startswith("#"):
            continue
        out.append(line)
        if line == "click Start":
            t = 0
        elif t is not None and line.startswith("frames "):
            t += int(line.split()[1])
            if t >= seconds * 60:
                break
    return "\n".join(out + ["screenshot %s" % shot, "quit"]) + "\n"


def render(build, tmp, name, text):
    shot = os.path.join(tmp, name + ".png")
    path = os.path.join(tmp, name + ".txt")
    with open(path, "w") as f:
        f.write(text.replace("SHOT", shot))
    subprocess.run(["xvfb-run", "-a", os.path.join(build, "straddle"), "--script", path,
                    "--data-dir", os.path.join(tmp, "data_" + name)],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env=dict(os.environ, STRADDLE_QUALITY="full"))  # the look a GPU shows
    halve(shot, os.path.join(OUT, name + ".png"))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for n in [int(a) for a in sys.argv[2:]] or range(14):
            render(build, tmp, "level_%02d" % n, script(n, "SHOT"))
            print("level", n)
            if n == 7:
                render(build, tmp, "level_07_give_way", give_way_script("SHOT"))
                print("level 7, giving way")


if __name__ == "__main__":
    main()
