"""Draws the world's surface textures as PNG files into assets/images: asphalt, grass,
pavement, the far fields and city blocks seen past the fences, the far houses' walls, and
the sky's clouds.

Every one tiles (its noise wraps at the edges) and is made from a fixed seed, so a re-run writes
the same bytes. Colour textures carry their own colours (the mesh colour that draws them is
white); the others are light greys that the mesh colour tints, so one grain serves a grey road
and a red kerb alike.

Run: python3 assets/scenes/tools/textures.py   (no third-party modules needed)
"""
import math
import os
import random

from images import write_png

HERE = os.path.dirname(os.path.abspath(__file__))
# STRADDLE_IMAGES_OUT writes them elsewhere (the check that the committed files are what the
# script makes).
OUT = os.environ.get("STRADDLE_IMAGES_OUT") or os.path.normpath(os.path.join(HERE, "..", "..", "images"))
SIZE = 256


class Noise:
    """Value noise on a wrapping lattice: `period` cells across the texture."""

    def __init__(self, seed, period):
        rnd = random.Random(seed)
        self.period = period
        self.v = [rnd.random() for _ in range(period * period)]

    def at(self, u, v):
        p = self.period
        x, y = u * p, v * p
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - x0, y - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)

        def g(i, j):
            return self.v[(j % p) * p + (i % p)]

        a = g(x0, y0) + (g(x0 + 1, y0) - g(x0, y0)) * fx
        b = g(x0, y0 + 1) + (g(x0 + 1, y0 + 1) - g(x0, y0 + 1)) * fx
        return a + (b - a) * fy


def fbm(seed, octaves, base):
    layers = [Noise(seed * 31 + k, base << k) for k in range(octaves)]

    def at(u, v):
        total, amp, norm = 0.0, 1.0, 0.0
        for n in layers:
            total += n.at(u, v) * amp
            norm += amp
            amp *= 0.5
        return total / norm
    return at


def clamp01(x):
    return 0.0 if x < 0 else 1.0 if x > 1 else x


def image(name, shade):
    """shade(u, v) -> (r, g, b) in 0..1, sampled at each texel's centre."""
    px = bytearray()
    for y in range(SIZE):
        for x in range(SIZE):
            r, g, b = shade((x + 0.5) / SIZE, (y + 0.5) / SIZE)
            px += bytes((int(clamp01(r) * 255 + 0.5), int(clamp01(g) * 255 + 0.5), int(clamp01(b) * 255 + 0.5), 255))
    write_png(os.path.join(OUT, name + ".png"), SIZE, SIZE, px)


def asphalt():
    """Fine grit, lighter stones, and broad worn patches where the tyres run (4 m a repeat)."""
    grit, wear = fbm(11, 3, 32), fbm(12, 3, 2)
    rnd = random.Random(13)
    stones = {(rnd.randrange(SIZE), rnd.randrange(SIZE)) for _ in range(900)}

    def shade(u, v):
        g = 0.86 + (grit(u, v) - 0.5) * 0.22 + (wear(u, v) - 0.5) * 0.16
        if (int(u * SIZE), int(v * SIZE)) in stones:
            g += 0.12
        return g, g, g * 1.01
    return shade


def grass():
    """Blades in two greens with paler dry patches; colour of its own (6 m a repeat)."""
    blades, patches = fbm(21, 3, 48), fbm(22, 3, 3)

    def shade(u, v):
        b, p = blades(u, v), patches(u, v)
        dry = clamp01((p - 0.55) * 3.0)
        g = 0.78 + (b - 0.5) * 0.5
        return (0.34 + dry * 0.2) * g, (0.6 + dry * 0.08) * g, (0.27 + dry * 0.05) * g
    return shade


def pavement():
    """Square slabs with dark joints, each slab a shade of its own (3 m a repeat, 6 slabs)."""
    grain = fbm(31, 2, 32)
    rnd = random.Random(32)
    slab = [0.9 + rnd.random() * 0.1 for _ in range(36)]

    def shade(u, v):
        i, j = int(u * 6), int(v * 6)
        fu, fv = u * 6 - i, v * 6 - j
        joint = min(fu, fv, 1 - fu, 1 - fv) < 0.025
        g = (0.62 if joint else slab[j * 6 + i]) + (grain(u, v) - 0.5) * 0.08
        return g, g, g * 0.98
    return shade


def fields():
    """Farmland from far off: fields of wheat, pasture and ploughed earth, rows in each, hedges
    between (160 m a repeat); colour of its own."""
    rnd = random.Random(41)
    colours = [(0.78, 0.7, 0.38), (0.38, 0.6, 0.28), (0.45, 0.36, 0.24), (0.5, 0.66, 0.3), (0.66, 0.62, 0.34)]
    cells = [(rnd.choice(colours), rnd.random() < 0.5) for _ in range(16)]
    tone = fbm(42, 3, 8)

    def shade(u, v):
        i, j = int(u * 4), int(v * 4)
        (r, g, b), across = cells[j * 4 + i]
        fu, fv = u * 4 - i, v * 4 - j
        if min(fu, fv, 1 - fu, 1 - fv) < 0.02:
            return 0.22, 0.38, 0.18  # hedge
        rows = 0.94 + 0.06 * math.sin((fu if across else fv) * 2 * math.pi * 24)
        t = 0.9 + (tone(u, v) - 0.5) * 0.3
        return r * rows * t, g * rows * t, b * rows * t
    return shade


def city_blocks():
    """A town from above: streets around blocks, each block roofs in greys and terracotta with
    a yard of green here and there (120 m a repeat); colour of its own."""
    rnd = random.Random(51)
    roofs = [(0.55, 0.55, 0.57), (0.66, 0.42, 0.34), (0.48, 0.5, 0.54), (0.72, 0.7, 0.66), (0.4, 0.42, 0.44)]
    lots = [[rnd.choice(roofs) if rnd.random() > 0.12 else (0.36, 0.56, 0.3) for _ in range(9)] for _ in range(9)]
    tone = fbm(52, 2, 16)

    def shade(u, v):
        i, j = int(u * 3), int(v * 3)
        fu, fv = u * 3 - i, v * 3 - j
        t = 0.92 + (tone(u, v) - 0.5) * 0.12
        if min(fu, fv, 1 - fu, 1 - fv) < 0.07:
            return 0.34 * t, 0.35 * t, 0.37 * t  # street
        if min(fu, fv, 1 - fu, 1 - fv) < 0.09:
            return 0.7 * t, 0.7 * t, 0.68 * t  # pavement
        a, b = int((fu - 0.09) / 0.82 * 3), int((fv - 0.09) / 0.82 * 3)
        r, g, bl = lots[j * 3 + min(b, 2)][i * 3 + min(a, 2)]
        return r * t, g * t, bl * t
    return shade


def facade():
    """A town house's wall, 24 m a repeat: a ground floor of shop windows, a door and a sign
    band, seven floors of windows over it that mirror a sky darkening upwards, each with its
    sill. Light greys that the building's colour tints. Its bottom-left texels are the roof's
    colour: the renderer takes them for the tops of wall-textured boxes."""
    grain = fbm(71, 2, 32)
    rnd = random.Random(72)
    lit = [rnd.random() < 0.18 for _ in range(64)]
    floors, bays = 8, 8

    def shade(u, v):
        if u < 4 / SIZE and v < 4 / SIZE:
            return 0.36, 0.36, 0.38  # roof
        t = 0.9 + (grain(u, v) - 0.5) * 0.06
        f, b = int(v * floors), int(u * bays)
        fu, fv = u * bays - b, v * floors - f
        if f == 0:
            if 0.82 < fv < 0.97:
                return (0.85, 0.3, 0.2) if b % 3 == 0 else (0.2, 0.45, 0.7) if b % 3 == 1 else (0.95, 0.8, 0.3)
            if b % 4 == 1 and 0.35 < fu < 0.65 and fv < 0.75:
                return 0.3 * t, 0.22 * t, 0.16 * t  # door
            if 0.1 < fu < 0.9 and 0.12 < fv < 0.75:
                g = 0.42 + 0.25 * fv
                return g * 0.8, g * 0.9, g
            return t * 0.8, t * 0.8, t * 0.8
        if 0.22 < fu < 0.78 and 0.3 < fv < 0.82:
            if lit[(f * bays + b) % 64]:
                return 0.98, 0.88, 0.6
            sky = 0.45 + 0.4 * (1 - fv) + 0.1 * (fu - 0.5)
            return sky * 0.7, sky * 0.82, sky
        if 0.18 < fu < 0.82 and 0.24 < fv < 0.3:
            return 0.97 * t, 0.97 * t, 0.95 * t  # sill
        return t, t, t * 0.98
    return shade


def clouds():
    """The sky's cloud layer: soft heaps of density in the red channel (the sky shader's
    coverage threshold decides how much of it is cloud)."""
    heaps = fbm(61, 5, 4)

    def shade(u, v):
        d = clamp01((heaps(u, v) - 0.3) * 2.0)
        return d, d, d
    return shade


TEXTURES = {"asphalt": asphalt, "grass": grass, "pavement": pavement, "fields": fields,
            "city_blocks": city_blocks, "facade": facade, "clouds": clouds}


def build():
    for name, make in TEXTURES.items():
        image(name, make())


if __name__ == "__main__":
    build()
