"""City, hill and harbour props (assets/models/city.glb): three building styles on the 12 x 18 x
12 m footprint of the building prefab, a broadleaf tree and a pine, a street lamp, a rock, and
the harbour's bollard, fender tyre and buoy. Walls take the scene's colour."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import Part, material as M, reset, export  # noqa: E402

W, H = 12.0, 18.0


def facade_windows(p, floors, cols, first, storey, width, height, depth=0.12):
    """Windows with frames on all four walls; the ground floor is left to the doors."""
    for side in range(4):
        for f in range(floors):
            y = first + f * storey
            for c in range(cols):
                u = (c + 0.5) / cols * W - W / 2
                if side in (0, 1):
                    z = (W / 2 + depth / 2) * (1 if side == 0 else -1)
                    p.box(M("frame"), (width + 0.2, height + 0.2, depth), (u, y, z))
                    p.box(M("window"), (width, height, depth + 0.04), (u, y, z))
                else:
                    x = (W / 2 + depth / 2) * (1 if side == 2 else -1)
                    p.box(M("frame"), (depth, height + 0.2, width + 0.2), (x, y, u))
                    p.box(M("window"), (depth + 0.04, height, width), (x, y, u))


def doors(p):
    for z, sgn in ((W / 2, 1), (-W / 2, -1)):
        p.box(M("door"), (1.6, 2.4, 0.16), (0, 1.2, z + sgn * 0.06))
        p.box(M("frame"), (2.2, 0.3, 0.6), (0, 2.6, z + sgn * 0.3))  # canopy


def building_a():
    """Apartments: plaster walls, framed windows in rows, a roof edge and a roof box."""
    p = Part("building_a")
    p.box(M("wall"), (W, H, W), (0, H / 2, 0))
    p.box(M("concrete"), (W + 0.3, 1.0, W + 0.3), (0, 0.5, 0))
    p.box(M("roof"), (W + 0.4, 0.5, W + 0.4), (0, H + 0.25, 0))
    p.box(M("concrete"), (3.0, 1.5, 3.0), (2.5, H + 1.2, -2.0))
    facade_windows(p, 5, 4, 4.6, 3.0, 1.4, 1.7)
    doors(p)
    return p.finish()


def building_b():
    """Offices: glass bands between concrete floors."""
    p = Part("building_b")
    p.box(M("wall"), (W - 0.4, H, W - 0.4), (0, H / 2, 0))
    for f in range(6):
        p.box(M("concrete"), (W + 0.2, 0.5, W + 0.2), (0, 3.0 * f + 0.25, 0))
    for f in range(5):
        y = 3.0 * f + 1.9
        p.box(M("window"), (W - 0.2, 2.0, W - 0.2), (0, y, 0))
    p.box(M("roof"), (W + 0.2, 0.6, W + 0.2), (0, H + 0.3, 0))
    doors(p)
    return p.finish()


def building_c():
    """Old town house: a lower block with a pitched roof and tall windows."""
    p = Part("building_c")
    p.box(M("wall"), (W, 14.0, W), (0, 7.0, 0))
    p.box(M("roof"), (W + 0.6, 4.0, W + 0.6), (0, 16.0, 0), taper=(0.05, 1.0))
    p.box(M("frame"), (W + 0.3, 0.4, W + 0.3), (0, 14.1, 0))
    facade_windows(p, 3, 3, 5.0, 3.6, 1.3, 2.2)
    doors(p)
    return p.finish()


def tree():
    p = Part("tree")
    p.cylinder(M("bark"), 0.22, 2.6, (0, 1.3, 0), sides=7, radius2=0.16)
    p.sphere(M("leaf"), 1.6, (0, 3.6, 0), scale=(1.0, 0.85, 1.0))
    p.sphere(M("leaf_light"), 1.1, (0.7, 4.4, 0.3), scale=(1.0, 0.85, 1.0))
    p.sphere(M("leaf"), 1.0, (-0.8, 4.1, -0.4), scale=(1.0, 0.85, 1.0))
    return p.finish()


def pine():
    p = Part("pine")
    p.cylinder(M("bark"), 0.2, 1.6, (0, 0.8, 0), sides=6)
    for k, (r, y) in enumerate(((1.8, 2.4), (1.4, 3.6), (0.9, 4.7))):
        p.cylinder(M("leaf" if k % 2 == 0 else "leaf_light"), r, 1.8, (0, y, 0), sides=8, radius2=0.05)
    return p.finish()


def lamp():
    p = Part("lamp")
    p.cylinder(M("steel"), 0.12, 0.4, (0, 0.2, 0), sides=8)
    p.cylinder(M("steel"), 0.07, 5.6, (0, 3.0, 0), sides=8)
    p.box(M("steel"), (0.1, 0.1, 1.3), (0, 5.8, 0.6))
    p.box(M("plastic"), (0.35, 0.18, 0.6), (0, 5.72, 1.2), bevel=0.04)
    p.box(M("lamp"), (0.3, 0.04, 0.5), (0, 5.62, 1.2))
    return p.finish()


def rock():
    p = Part("rock")
    p.sphere(M("rock"), 1.0, (0, 0.3, 0), scale=(1.3, 0.7, 1.0), subdiv=1)
    p.sphere(M("rock"), 0.6, (0.9, 0.2, 0.4), scale=(1.0, 0.8, 1.1), subdiv=1)
    return p.finish()


def bollard():
    p = Part("bollard")
    p.cylinder(M("plastic"), 0.22, 0.7, (0, 0.35, 0), sides=10, bevel=0.03)
    p.cylinder(M("plastic"), 0.32, 0.1, (0, 0.72, 0), sides=10)
    return p.finish()


def fender():
    p = Part("fender")
    p.cylinder(M("rubber"), 0.45, 0.3, axis="z", sides=12, bevel=0.08)
    p.cylinder(M("plastic"), 0.2, 0.32, axis="z", sides=8)
    return p.finish()


def buoy():
    p = Part("buoy")
    p.cylinder(M("paint"), 0.6, 0.9, (0, 0.1, 0), sides=12, radius2=0.45, bevel=0.05)
    p.cylinder(M("white"), 0.47, 0.25, (0, 0.45, 0), sides=12)
    p.cylinder(M("paint"), 0.2, 1.2, (0, 1.1, 0), sides=8, radius2=0.08)
    p.sphere(M("yellow"), 0.18, (0, 1.75, 0))
    return p.finish()


def main():
    reset()
    export("city.glb", [building_a(), building_b(), building_c(), tree(), pine(), lamp(), rock(), bollard(),
                        fender(), buoy()])


main()
