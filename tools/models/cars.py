"""The car family (assets/models/cars.glb): two body styles, the wheel, and the elevating car's
machinery (wheel arm, ram housing and three telescoping ram stages).

Measures follow the colliders of the car prefabs: 1.8 m wide, 4.2 m long, the wheels of radius
0.34 m at x ±0.8, z ±1.3, their centres 0.34 m above the road; the body's origin is on the road.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import Part, material as M, reset, export  # noqa: E402

RAM_STAGE_LENGTH = 0.55  # the Telescope components of the prefabs use the same length


def body(name, cabin_len, cabin_z, roof_taper, hatch):
    p = Part(name)
    # Lower body with rounded edges; a darker skirt along the sills.
    p.box(M("paint"), (1.8, 0.5, 4.16), (0, 0.7, 0), bevel=0.12, segments=2)
    p.box(M("paint_dark"), (1.82, 0.12, 2.0), (0, 0.47, 0), bevel=0.03)
    # Bonnet and boot slope a little under the glass.
    p.box(M("paint"), (1.5, 0.06, 1.05), (0, 0.96, 1.3), bevel=0.025, taper=(0.9, 0.85))
    if not hatch:
        p.box(M("paint"), (1.5, 0.06, 0.7), (0, 0.96, -1.55), bevel=0.025, taper=(0.9, 0.85))
    # The glasshouse: tinted glass with painted pillars and roof.
    p.box(M("glass"), (1.6, 0.48, cabin_len), (0, 1.18, cabin_z), bevel=0.04, taper=roof_taper)
    p.box(M("paint"), (1.6 * roof_taper[0] + 0.02, 0.07, cabin_len * roof_taper[1] + 0.02),
          (0, 1.45, cabin_z), bevel=0.03)
    for sx in (-1, 1):
        p.box(M("paint"), (0.06, 0.46, 0.08), (sx * 0.72, 1.19, cabin_z + cabin_len * 0.44), rot=(-24, 0, 0))
        p.box(M("paint"), (0.06, 0.46, 0.08), (sx * 0.72, 1.19, cabin_z - cabin_len * 0.44), rot=(18, 0, 0))
        p.box(M("paint"), (0.05, 0.44, 0.08), (sx * 0.76, 1.19, cabin_z))
        # Mirrors, door handles, lights at both ends.
        p.box(M("paint"), (0.12, 0.09, 0.16), (sx * 0.86, 1.02, cabin_z + cabin_len * 0.45), bevel=0.02)
        p.box(M("plastic"), (0.02, 0.03, 0.14), (sx * 0.905, 0.86, cabin_z + 0.15))
        p.box(M("plastic"), (0.02, 0.03, 0.14), (sx * 0.905, 0.86, cabin_z - 0.55))
        p.box(M("headlight"), (0.42, 0.13, 0.05), (sx * 0.58, 0.8, 2.07), bevel=0.02)
        p.box(M("indicator"), (0.12, 0.08, 0.05), (sx * 0.86, 0.8, 2.04))
        p.box(M("taillight"), (0.4, 0.14, 0.05), (sx * 0.6, 0.82, -2.07), bevel=0.02)
    # Bumpers, grille and plates.
    for z in (2.04, -2.04):
        p.box(M("plastic"), (1.78, 0.18, 0.14), (0, 0.5, z), bevel=0.05)
        p.box(M("plate"), (0.5, 0.11, 0.03), (0, 0.52, z + (0.08 if z > 0 else -0.08)))
    p.box(M("plastic"), (0.7, 0.12, 0.04), (0, 0.72, 2.08), bevel=0.015)
    return p.finish()


def wheel():
    """Tyre and rim around the x axis; the rim's spokes show the wheel turning."""
    p = Part("wheel")
    p.cylinder(M("rubber"), 0.34, 0.26, axis="x", sides=16, bevel=0.04)
    for sx in (-1, 1):
        p.cylinder(M("rim"), 0.22, 0.012, (sx * 0.132, 0, 0), axis="x", sides=12)
        p.cylinder(M("chrome"), 0.06, 0.008, (sx * 0.136, 0, 0), axis="x", sides=8)
        for k in range(5):
            p.box(M("steel"), (0.012, 0.4, 0.06), (sx * 0.136, 0, 0), rot=(k * 36, 0, 0))
    return p.finish()


def wheel_arm():
    """The beam that carries a wheel out from the body, with the ram's top mount on its end."""
    p = Part("wheel_arm")
    p.box(M("steel"), (0.36, 0.2, 0.46), (-0.14, 0.86, 0), bevel=0.03)
    p.box(M("chrome"), (0.3, 0.12, 0.3), (-0.14, 0.86, 0), bevel=0.02)
    p.cylinder(M("steel"), 0.13, 0.12, (0, 0.98, 0), sides=12, bevel=0.02)
    return p.finish()


def ram_housing():
    """The outer sleeve of a hydraulic ram: dark steel with a collar, hanging from its origin."""
    p = Part("ram_housing")
    p.cylinder(M("steel"), 0.1, 0.6, (0, -0.3, 0), sides=12, bevel=0.015)
    p.cylinder(M("chrome"), 0.115, 0.05, (0, -0.58, 0), sides=12)
    p.cylinder(M("steel"), 0.12, 0.08, (0, -0.04, 0), sides=12)
    p.cylinder(M("plastic"), 0.03, 0.5, (0.1, -0.25, 0), sides=6)  # hose
    return p.finish()


def ram_stage(k, radius):
    """One telescoping chrome stage: from its origin down `RAM_STAGE_LENGTH` metres."""
    p = Part("ram_stage%d" % k)
    p.cylinder(M("chrome"), radius, RAM_STAGE_LENGTH, (0, -RAM_STAGE_LENGTH / 2, 0), sides=12)
    p.cylinder(M("steel"), radius + 0.012, 0.04, (0, -RAM_STAGE_LENGTH + 0.02, 0), sides=12)
    return p.finish()


def main():
    reset()
    objects = [
        body("sedan", 2.0, -0.2, (0.86, 0.74), hatch=False),
        body("hatch", 2.3, -0.6, (0.88, 0.8), hatch=True),
        wheel(), wheel_arm(), ram_housing(),
        ram_stage(1, 0.08), ram_stage(2, 0.065), ram_stage(3, 0.05),
    ]
    export("cars.glb", objects)


main()
