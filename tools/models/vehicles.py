"""Trucks, the ambulance and boats (assets/models/vehicles.glb), each built to its prefab's
collider: the loaded truck 2.5 x 8 m, the parked box truck 2.5 x 3.2 x 8 m, the ambulance
2.1 x 2.0 x 4.8 m, the ship 7 x 20 m, the moored boat 5 x 14 m. Origins sit where the prefabs'
origins are (on the road for the trucks, at the waterline for the boats)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import Part, material as M, reset, export  # noqa: E402


def cab(p, z_front, width, base, height, paint="paint"):
    """A truck cab whose front face is at `z_front`: rounded box, windscreen, lights, grille."""
    p.box(M(paint), (width, height, 2.0), (0, base + height / 2, z_front - 1.0), bevel=0.14, segments=2)
    p.box(M("glass"), (width - 0.3, height * 0.36, 0.06), (0, base + height * 0.7, z_front + 0.01), bevel=0.02)
    for sx in (-1, 1):
        p.box(M("glass"), (0.06, height * 0.34, 1.0), (sx * (width / 2 + 0.005), base + height * 0.7, z_front - 0.7))
        p.box(M("headlight"), (0.36, 0.18, 0.05), (sx * (width / 2 - 0.35), base + 0.35, z_front + 0.01))
        p.box(M("plastic"), (0.08, 0.25, 0.14), (sx * (width / 2 - 0.03), base + height * 0.72, z_front - 0.25))
    p.box(M("plastic"), (width * 0.5, 0.35, 0.05), (0, base + 0.4, z_front + 0.01))
    p.box(M("plastic"), (width - 0.02, 0.22, 0.2), (0, base + 0.08, z_front - 0.08), bevel=0.05)


def loaded_truck():
    p = Part("truck")
    p.box(M("steel"), (1.6, 0.35, 7.8), (0, 0.95, 0), bevel=0.04)
    p.box(M("plastic"), (2.3, 0.2, 0.12), (0, 0.9, -3.93), bevel=0.04)  # rear bumper
    cab(p, 3.95, 2.5, 1.1, 2.0)
    p.box(M("steel"), (2.5, 0.3, 5.6), (0, 1.3, -1.1), bevel=0.04)
    for sx in (-1, 1):
        p.box(M("paint"), (0.1, 0.4, 5.6), (sx * 1.2, 1.65, -1.1), bevel=0.02)
        p.box(M("plastic"), (0.3, 0.6, 2.9), (sx * 1.1, 1.05, 0.25), bevel=0.04)  # fuel tank and steps
        p.box(M("taillight"), (0.25, 0.14, 0.05), (sx * 1.0, 1.25, -3.92))
    p.box(M("paint_dark"), (2.5, 1.1, 0.15), (0, 1.75, 1.8), bevel=0.03)  # headboard
    return p.finish()


def box_truck():
    p = Part("box_truck")
    p.box(M("steel"), (1.6, 0.3, 7.8), (0, 0.7, 0))
    cab(p, 4.0, 2.4, 0.45, 2.2)
    p.box(M("white"), (2.5, 2.6, 5.6), (0, 1.9, -1.15), bevel=0.06)
    p.box(M("paint"), (2.52, 0.3, 5.6), (0, 1.4, -1.15))
    p.box(M("paint"), (2.52, 0.12, 5.6), (0, 2.9, -1.15))
    for sx in (-1, 1):
        p.box(M("taillight"), (0.22, 0.16, 0.05), (sx * 1.0, 0.85, -3.97))
    p.box(M("plastic"), (2.4, 0.2, 0.12), (0, 0.55, -3.94))
    return p.finish()


def ambulance():
    p = Part("ambulance")
    p.box(M("white"), (2.1, 1.6, 3.4), (0, 1.2, -0.7), bevel=0.08)
    p.box(M("white"), (2.0, 1.1, 1.5), (0, 0.95, 1.62), bevel=0.12, taper=(0.95, 0.75))
    p.box(M("glass"), (1.7, 0.45, 0.06), (0, 1.3, 2.2), rot=(-30, 0, 0))
    p.box(M("red"), (2.12, 0.3, 4.82), (0, 0.8, 0))
    p.box(M("blue"), (1.0, 0.18, 0.35), (0, 2.05, 0.7), bevel=0.03)
    for sx in (-1, 1):
        p.box(M("red"), (0.02, 0.5, 0.14), (sx * 1.055, 1.45, -0.7))
        p.box(M("red"), (0.02, 0.14, 0.5), (sx * 1.055, 1.45, -0.7))
        p.box(M("headlight"), (0.3, 0.14, 0.04), (sx * 0.7, 0.75, 2.38))
        p.box(M("glass"), (0.04, 0.4, 0.7), (sx * 0.99, 1.35, 1.5))
    return p.finish()


def ship():
    """The car ferry: a hull whose bow narrows to a point inside the 20 m of its collider."""
    p = Part("ship")
    p.box(M("hull"), (7.0, 3.0, 15.0), (0, -0.2, -2.5), bevel=0.3, segments=2)
    p.box(M("hull"), (7.0, 3.0, 5.2), (0, -0.2, 7.4), bevel=0.3, segments=2, taper=(1.0, 1.0), rot=(0, 0, 0))
    # The bow: a wedge from full width to a stem at z = 10.
    p.box(M("hull"), (4.8, 2.9, 3.0), (0, -0.15, 8.44), bevel=0.4, segments=2, taper=(0.45, 0.7))
    p.box(M("white"), (7.04, 0.35, 15.0), (0, 1.0, -2.5))
    p.box(M("red"), (7.04, 0.5, 19.0), (0, -1.45, 0.3))
    p.box(M("deck"), (6.6, 0.12, 18.8), (0, 1.36, 0.2))
    for sx in (-1, 1):
        p.box(M("white"), (0.1, 0.5, 16), (sx * 3.35, 1.65, 1.0))  # rails
    p.box(M("white"), (5.0, 3.0, 4.0), (0, 3.0, -7.0), bevel=0.12)
    p.box(M("glass"), (5.05, 0.8, 3.0), (0, 3.7, -6.9))
    p.box(M("white"), (5.6, 0.2, 4.4), (0, 4.6, -7.0))
    p.cylinder(M("red"), 0.7, 2.6, (0, 5.6, -8.0), sides=12)
    p.cylinder(M("plastic"), 0.72, 0.4, (0, 6.8, -8.0), sides=12)
    p.cylinder(M("steel"), 0.06, 2.2, (1.6, 5.6, -6.2), sides=6)  # mast
    return p.finish()


def boat():
    p = Part("boat")
    p.box(M("hull"), (5.0, 2.0, 10.0), (0, 0, -2.0), bevel=0.25, segments=2)
    p.box(M("hull"), (3.6, 1.9, 4.0), (0, 0.05, 4.86), bevel=0.35, segments=2, taper=(0.4, 0.6))
    p.box(M("red"), (5.05, 0.4, 10.0), (0, 0.6, -2.0))
    p.box(M("deck"), (4.6, 0.1, 9.6), (0, 1.0, -2.0))
    p.box(M("white"), (3.6, 2.0, 5.0), (0, 2.0, -2.0), bevel=0.1)
    p.box(M("glass"), (3.65, 0.6, 4.0), (0, 2.4, -2.0))
    p.cylinder(M("steel"), 0.05, 3.0, (0, 4.5, -1.5), sides=6)
    return p.finish()


def main():
    reset()
    export("vehicles.glb", [loaded_truck(), box_truck(), ambulance(), ship(), boat()])


main()
