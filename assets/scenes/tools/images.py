"""Draws the small UI pictures (icons) as PNG files into assets/images.

Run: python3 assets/scenes/tools/images.py   (no third-party modules needed)
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
# STRADDLE_IMAGES_OUT writes them elsewhere (the check that the committed files are what the
# script makes).
OUT = os.environ.get("STRADDLE_IMAGES_OUT") or os.path.normpath(os.path.join(HERE, "..", "..", "images"))
SIZE = 128
SS = 3  # supersampling per axis


def write_png(path, w, h, rgba):
    raw = b"".join(b"\x00" + bytes(rgba[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(t, d):
        c = struct.pack(">I", len(d)) + t + d
        return c + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def inside_poly(px, py, poly):
    c = False
    n = len(poly)
    for i in range(n):
        x1, y1 = poly[i]
        x2, y2 = poly[(i + 1) % n]
        if (y1 > py) != (y2 > py):
            if px < (x2 - x1) * (py - y1) / (y2 - y1) + x1:
                c = not c
    return c


def render(shapes):
    """shapes: list of predicates f(x, y) -> bool in 0..1 coordinates (y down). White on clear."""
    px = bytearray(SIZE * SIZE * 4)
    for y in range(SIZE):
        for x in range(SIZE):
            hits = 0
            for sy in range(SS):
                for sx in range(SS):
                    u = (x + (sx + 0.5) / SS) / SIZE
                    v = (y + (sy + 0.5) / SS) / SIZE
                    if any(s(u, v) for s in shapes):
                        hits += 1
            a = int(255 * hits / (SS * SS))
            i = (y * SIZE + x) * 4
            px[i:i + 4] = bytes((255, 255, 255, a))
    return px


def poly(points):
    return lambda u, v: inside_poly(u, v, points)


def rect(x0, y0, x1, y1):
    return lambda u, v: x0 <= u <= x1 and y0 <= v <= y1


def ring(cx, cy, r0, r1, only_top=False):
    def f(u, v):
        d = math.hypot(u - cx, v - cy)
        return r0 <= d <= r1 and (not only_top or v <= cy)
    return f


def disc(cx, cy, r):
    return lambda u, v: math.hypot(u - cx, v - cy) <= r


ICONS = {
    # a padlock: shackle arc over a rounded body with a keyhole cut out
    "lock": [ring(0.5, 0.42, 0.16, 0.24, only_top=True), rect(0.26, 0.42, 0.34, 0.5), rect(0.66, 0.42, 0.74, 0.5),
             lambda u, v: rect(0.2, 0.48, 0.8, 0.88)(u, v) and not (disc(0.5, 0.63, 0.06)(u, v) or rect(0.475, 0.63, 0.525, 0.78)(u, v))],
    "arrow_left": [poly([(0.2, 0.5), (0.62, 0.16), (0.62, 0.84)])],
    "arrow_right": [poly([(0.8, 0.5), (0.38, 0.16), (0.38, 0.84)])],
    "arrow_up": [poly([(0.5, 0.16), (0.84, 0.6), (0.62, 0.6), (0.62, 0.86), (0.38, 0.86), (0.38, 0.6), (0.16, 0.6)])],
    "arrow_down": [poly([(0.5, 0.84), (0.84, 0.4), (0.62, 0.4), (0.62, 0.14), (0.38, 0.14), (0.38, 0.4), (0.16, 0.4)])],
    "pause": [rect(0.3, 0.22, 0.44, 0.78), rect(0.56, 0.22, 0.7, 0.78)],
    "play": [poly([(0.32, 0.18), (0.82, 0.5), (0.32, 0.82)])],
    # stand up: a car body above two lifted bars; sit down: the body low between the wheels
    "stand_up": [rect(0.2, 0.18, 0.8, 0.38), rect(0.26, 0.38, 0.32, 0.7), rect(0.68, 0.38, 0.74, 0.7),
                 disc(0.22, 0.78, 0.1), disc(0.78, 0.78, 0.1), poly([(0.5, 0.42), (0.6, 0.56), (0.4, 0.56)])],
    "sit_down": [rect(0.2, 0.5, 0.8, 0.7), disc(0.3, 0.8, 0.1), disc(0.7, 0.8, 0.1),
                 poly([(0.5, 0.44), (0.6, 0.3), (0.4, 0.3)])],
    "star": [poly([(0.5 + 0.4 * math.sin(k * math.pi / 5) * (1 if k % 2 == 0 else 0.45),
                    0.53 - 0.4 * math.cos(k * math.pi / 5) * (1 if k % 2 == 0 else 0.45)) for k in range(10)])],
    "ring": [ring(0.5, 0.5, 0.36, 0.46)],
}


def puff(size=64):
    """A soft white disc whose alpha falls off smoothly to the edge: one particle of dust or smoke."""
    out = bytearray(size * size * 4)
    for y in range(size):
        for x in range(size):
            d = math.hypot((x + 0.5) / size - 0.5, (y + 0.5) / size - 0.5) * 2
            a = max(0.0, 1.0 - d) ** 1.6
            o = (y * size + x) * 4
            out[o:o + 4] = bytes((255, 255, 255, int(round(a * 255))))
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, shapes in ICONS.items():
        write_png(os.path.join(OUT, name + ".png"), SIZE, SIZE, render(shapes))
        print("wrote", name)
    # A plain backdrop: a picture of nothing but white, tinted by the image's colour. Panels
    # whose behaviour asks whether they carry a picture use it to stay plain.
    write_png(os.path.join(OUT, "backdrop.png"), 8, 8, [255] * (8 * 8 * 4))
    print("wrote backdrop")
    write_png(os.path.join(OUT, "puff.png"), 64, 64, puff())
    print("wrote puff")


if __name__ == "__main__":
    main()
