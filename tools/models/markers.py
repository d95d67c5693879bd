"""Markers that guide the player (assets/models/markers.glb): the guidance arrow, pointing along
+z, and the bay arrow, pointing down. Both take the scene's colour and are drawn glowing."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import Part, material as M, reset, export  # noqa: E402


def guide_arrow():
    p = Part("guide_arrow")
    p.box(M("paint"), (0.42, 0.22, 1.1), (0, 0, -0.35), bevel=0.05)
    p.cylinder(M("paint"), 0.62, 0.22, (0, 0, 0.45), axis="y", sides=3, yaw=-90)  # a flat triangle head
    return p.finish()


def bay_arrow():
    p = Part("bay_arrow")
    p.cylinder(M("paint"), 0.02, 1.2, (0, 0, 0), sides=8, radius2=0.6)  # the point at the bottom
    p.cylinder(M("paint"), 0.24, 1.0, (0, 1.1, 0), sides=8)
    return p.finish()


def main():
    reset()
    export("markers.glb", [guide_arrow(), bay_arrow()])


main()
