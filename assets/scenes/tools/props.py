"""Prop prefabs of the levels: parked cars and trucks, checkpoint gates, parking bays, buildings,
trees, boats and the player's ship."""
import math

from common import *

TYRE = [0.08, 0.08, 0.09, 1]
GLASS = [0.55, 0.75, 0.9, 1]
CHROME = [0.85, 0.87, 0.9, 1]


def mesh(mesh_, size, color, offset=(0, 0, 0), rotation=None, shine=0.2):
    m = comp("MeshRenderer", mesh=mesh_, size=list(size), color=list(color), offset=list(offset), shininess=shine)
    if rotation:
        m["rotation"] = list(rotation)
    return m


def model(model_, node, color=WHITE, offset=(0, 0, 0), rotation=None, size=None, surface=None):
    """A MeshRenderer drawing a node of assets/models/MODEL.glb at its modelled size (times `size`)."""
    m = comp("MeshRenderer", model=model_, node=node, color=list(color), offset=list(offset))
    if rotation:
        m["rotation"] = list(rotation)
    if size:
        m["size"] = list(size)
    if surface:
        m["surface"] = surface
    return m


def glow(mesh_renderer):
    """Drawn unlit and bright: the gates and arrows that guide the player stand out."""
    mesh_renderer["surface"] = "glow"
    return mesh_renderer


WHEEL_RADIUS = 0.34  # of the wheel the car models are made with


def wheel_model(radius, width=0.28):
    """The modelled wheel, scaled from the car's to `radius` and `width`."""
    k = radius / WHEEL_RADIUS
    return model("cars", "wheel", size=[width / 0.28, k, k])


def wheels(prefix, track, base, radius, y=None, width=0.28):
    y = radius if y is None else y
    out = []
    for i, (x, z) in enumerate([(-track, base), (track, base), (-track, -base), (track, -base)]):
        out.append(obj("%s%d" % (prefix, i), "Wheel", pos=[x, y, z], comps=[wheel_model(radius, width)]))
    return out


def parked_car():
    """A parked car: 4.2 m long, 1.8 m wide, 1.5 m high; solid and tagged for the strike count."""
    return write_prefab("parked_car.json", "parked_car", obj("root", "ParkedCar", tag="parkingCar", comps=[
        # no wheel stands on its roof: a car beside it is not lifted onto it
        comp("BoxCollider", size=[1.8, 1.5, 4.2], center=[0, 0.75, 0], wheelSurface=False)], children=[
        obj("body", "Body", comps=[model("cars", "sedan", [0.85, 0.25, 0.2, 1])]),
        *wheels("w", 0.8, 1.3, 0.34)]))


def parked_truck():
    """A parked box truck, 8 m long and 3.2 m high: too tall to straddle, a thing to drive around."""
    return write_prefab("parked_truck.json", "parked_truck", obj("root", "ParkedTruck", tag="parkingCar", comps=[
        comp("RigidBody", mass=9000, isKinematic=True),
        comp("BoxCollider", size=[2.5, 3.2, 8.0], center=[0, 1.6, 0])], children=[
        obj("box", "CargoBox", comps=[model("vehicles", "box_truck", [0.95, 0.75, 0.15, 1])]),
        *wheels("w", 1.0, 2.8, 0.5, width=0.35)]))


def checkpoint():
    """A gate across the road; its trigger volume notices the player's "BasePP"."""
    return write_prefab("checkpoint.json", "checkpoint", obj("root", "Checkpoint", comps=[
        comp("BoxCollider", size=[10, 4, 1.5], center=[0, 2, 0], isTrigger=True),
        comp("Checkpointt_MG22")], children=[
        obj("postL", "PostL", pos=[-5.2, 0, 0], comps=[glow(mesh("cylinder", [0.3, 4.5, 0.3], YELLOW, (0, 2.25, 0)))]),
        obj("postR", "PostR", pos=[5.2, 0, 0], comps=[glow(mesh("cylinder", [0.3, 4.5, 0.3], YELLOW, (0, 2.25, 0)))]),
        obj("banner", "Banner", pos=[0, 4.3, 0], comps=[glow(mesh("box", [10.6, 0.6, 0.15], YELLOW))]),
        obj("veil", "Veil", pos=[0, 2, 0], comps=[
            comp("MeshRenderer", mesh="box", size=[10, 3.6, 0.05], color=[1, 0.9, 0.3, 0.22], castShadows=False)]),
    ]))


def bay(width=3.2, length=6.0, stop_height=1.2, vehicle_length=4.2, drive_up="Drive up to the kerb"):
    """A parking bay: a kerb stone across its far end, striped so that it reads as the bay's end,
    a white stop bar before it, and a green floor outlined in white that is just the vehicle's
    length and a tenth long, so that a vehicle standing inside the paint has its front at the
    stone. The kerb stone is the bay's own solid collider: driving in to the end of the bay
    touches it. `length` is the bay's footprint in the level (its kerb stone stands at
    length / 2); the paint ends there."""
    hw, hl = width / 2, length / 2
    paint = vehicle_length * 1.1
    start = hl - paint
    mid = (start + hl) / 2
    line = [1, 1, 1, 1]
    stripe = [0.08, 0.08, 0.09, 1]
    # over the asphalt, whose top is 0.06 m up (paint under it never showed)
    floor_y, line_y = 0.07, 0.08
    stripes = max(2, int(width / 0.8))
    kerb_z = hl + 0.25
    return obj("root", "ParkingBay", comps=[
        comp("BoxCollider", size=[width, stop_height, 0.5], center=[0, stop_height / 2, kerb_z]),
        comp("BayHint", halfWidth=hw, areaStart=start, areaEnd=hl, driveUpText=drive_up)], children=[
        obj("floor", "Floor", comps=[mesh("box", [width, 0.03, paint], [0.2, 0.85, 0.35, 0.85], (0, floor_y, mid))]),
        obj("lineL", "LineL", comps=[mesh("box", [0.15, 0.04, paint], line, (-hw, line_y, mid))]),
        obj("lineR", "LineR", comps=[mesh("box", [0.15, 0.04, paint], line, (hw, line_y, mid))]),
        obj("lineF", "LineF", comps=[mesh("box", [width, 0.04, 0.15], line, (0, line_y, start))]),
        # the stop mark: a broad bar where the front bumper stops
        obj("lineB", "StopBar", comps=[mesh("box", [width, 0.04, 0.45], line, (0, line_y, hl - 0.225))]),
        obj("kerb", "KerbStone", comps=[mesh("box", [width, stop_height, 0.5], [0.95, 0.8, 0.1, 1],
                                             (0, stop_height / 2, kerb_z))]),
        *[obj("kerbStripe%d" % k, "KerbStripe", comps=[
            mesh("box", [0.28, stop_height + 0.02, 0.52], stripe,
                 (-hw + width * (k + 0.5) / stripes, stop_height / 2, kerb_z))]) for k in range(stripes)],
        obj("pointer", "BayPointer", tag="parkpointt", pos=[0, 3.2, 0], comps=[
            comp("EnableParkingArrow_A22", childTransform=ref("arrow"), transformB=ref("arrowTop"), sspeed=1.2)],
            children=[
                obj("arrow", "BayArrow", comps=[model("markers", "bay_arrow", [0.2, 0.95, 0.35, 1], surface="glow")]),
                obj("arrowTop", "BayArrowTop", pos=[0, 1.0, 0])]),
        # where a car stands with its front bumper against the kerb stone
        obj("touch", "BayTouch", pos=[0, 0, hl - 1.45]),
        # where a vehicle waits with its front bumper a metre short of the bay's entrance, lined up
        # to drive in (tests place vehicles here)
        obj("approach", "BayApproach", pos=[0, 0, -hl - vehicle_length / 2 - 1.0])])


def bays():
    write_prefab("bay.json", "bay", bay())
    write_prefab("truck_bay.json", "truck_bay", bay(4.2, 10.5, 1.6, 8.0))
    write_prefab("ship_bay.json", "ship_bay", bay(9.0, 24.0, 3.0, 20.0, drive_up="Sail on to the end of the dock"))


BUILDING_STYLES = ["building_a", "building_b", "building_c"]


def building():
    """A city block, 12 x 18 x 12 m; the level picks its style (the model node) and wall colour."""
    return write_prefab("building.json", "building", obj("root", "Building", comps=[
        comp("BoxCollider", size=[12, 18, 12], center=[0, 9, 0])], children=[
        obj("block", "Block", comps=[model("city", "building_a", [0.82, 0.78, 0.7, 1])]),
    ]))


def tree():
    return write_prefab("tree.json", "tree", obj("root", "Tree", children=[
        obj("crown", "Crown", comps=[model("city", "tree")]),
    ]))


def boat():
    return write_prefab("moored_boat.json", "moored_boat", obj("root", "MooredBoat", comps=[
        comp("BoxCollider", size=[5, 3, 14], center=[0, 0.5, 0])], children=[
        obj("hull", "Hull", comps=[model("vehicles", "boat", [0.95, 0.95, 0.97, 1])]),
    ]))


def ship():
    """The player's ship: about 20 m long, floating at the water level; the load on deck is an
    ambulance or a car, one of which the level shows."""
    return write_prefab("ship.json", "ship", obj("root", "Ship", comps=[
        comp("RigidBody", mass=40000, drag=0.3, angularDrag=1.5),
        comp("BoxCollider", size=[7, 3, 20], center=[0, 0, 0]),
        # floats at the water level 0; the mission controller sets the far follow camera for ships
        # the rudder turns the hull about 10 degrees a second at speed, enough to weave through gates
        comp("VehicleController", kind="ship", maxSteerAngle=30, motorForce=90000, brakeForce=60000, maxSpeed=11,
             rudderTorque=600000),
        # the view turns after the hull slowly, so that its slow turn reads on screen (the mission
        # controller sets the far follow camera's distance and height)
        comp("VehicleViewConfig", viewDistance=16, viewHeight=34, viewDamping=0.6),
        comp("AudioSource"),
        comp("shippppsound_A22", sound1="horn")], children=[
        obj("hull", "Hull", comps=[model("vehicles", "ship", [0.12, 0.2, 0.42, 1])]),
        obj("BasePP", "BasePP", comps=[comp("BoxCollider", size=[2, 1, 2], center=[0, 0, 0])]),
        obj("ambulance", "ShipAmbulance", pos=[0, 1.45, 2.5], active=False,
            comps=[comp("BoxCollider", size=[2.1, 2.2, 5.0], center=[0, 1.3, 0])], children=[
            obj("ambBody", "AmbulanceBody", comps=[model("vehicles", "ambulance", size=[1, 1.1, 5.0 / 4.8])])]),
        obj("car", "ShipCar", pos=[0, 1.45, 2.5], children=[
            obj("carBody", "CarBody", comps=[model("cars", "sedan", ORANGE)]),
            *wheels("carWheel", 0.8, 1.3, 0.34)]),
        obj("arrowMount", "ArrowMount", pos=[0, 9, 0]),
    ]))


def _sparks(prefix, pieces=12, seconds=0.5):
    """Hot sparks: small bright slivers that arc out from the point of impact and fall."""
    kids = []
    for k in range(pieces):
        a = 2 * math.pi * (k + 0.3 * (k % 3)) / pieces
        dx, dz = math.cos(a), math.sin(a)
        reach = 1.0 + 0.5 * (k % 3)
        start = [0, 0.9, 0]
        top = [dx * reach * 0.6, 1.6 + 0.25 * (k % 4), dz * reach * 0.6]
        end = [dx * reach, 0.5, dz * reach]
        colour = [1, 0.92, 0.45, 1] if k % 2 else [1, 0.55, 0.1, 1]
        kids.append(obj("%s%d" % (prefix, k), "Spark", pos=start, rot=[0, math.degrees(a), 0], comps=[
            comp("MeshRenderer", mesh="box", size=[0.07, 0.07, 0.32], color=colour, castShadows=False, shininess=1.0),
            comp("Animator", keys=[{"time": 0, "position": start}, {"time": seconds * 0.45, "position": top},
                                   {"time": seconds, "position": end},
                                   {"time": seconds + 0.02, "position": [0, -30, 0]}])]))
    return kids


def _puff(prefix, pieces=7, seconds=1.6):
    """A puff of smoke: soft grey balls of different sizes that drift up and apart."""
    kids = []
    for k in range(pieces):
        a = 2 * math.pi * k / pieces
        dx, dz = math.cos(a), math.sin(a)
        size = 0.55 + 0.12 * (k % 4)
        start = [dx * 0.3, 0.8, dz * 0.3]
        mid = [dx * 0.8, 1.5 + 0.2 * (k % 3), dz * 0.8]
        top = [dx * 1.3, 2.4 + 0.3 * (k % 3), dz * 1.3]
        grey = 0.55 + 0.06 * (k % 3)
        kids.append(obj("%s%d" % (prefix, k), "Smoke", pos=start, comps=[
            comp("MeshRenderer", mesh="sphere", size=[size] * 3, color=[grey, grey, grey + 0.02, 0.6],
                 castShadows=False),
            comp("Animator", keys=[{"time": 0, "position": start}, {"time": seconds * 0.4, "position": mid},
                                   {"time": seconds, "position": top},
                                   {"time": seconds + 0.02, "position": [0, -30, 0]}])]))
    return kids


def effects():
    # Strikes one to three: sparks; the fourth: sparks and a puff of smoke.
    write_prefab("hit_spark.json", "hit_spark", obj("root", "HitSpark", children=_sparks("s")))
    write_prefab("hit_smoke.json", "hit_smoke", obj("root", "HitSmoke", children=_sparks("s") + _puff("p")))


def build():
    effects()
    return [parked_car(), parked_truck(), checkpoint(), bays(), building(), tree(), boat(), ship()]
