"""The web build's app icons (web/page/icon-*.png), rendered from the car models: the player's
car stood up on its rams over a red parked car, the game in one picture.

Run headless after cars.py (it reads assets/models/cars.glb):
`blender --background --factory-startup --python tools/models/icons.py`; `scripts/models` runs
it with the others. Two pictures are rendered at 1024 px and scaled down:
- "any" icons: the car over a rounded square in the page's colours, the corners transparent;
- "maskable" icons: a full-bleed square, the car inside the middle 80 % circle that a phone's
  launcher keeps whatever shape it cuts (and the apple-touch icon, which must be opaque).
"""
import math
import os
import sys

import bpy
import numpy
from mathutils import Matrix, Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import g, reset  # noqa: E402

# Blender 3.4's glTF importer still uses the alias that numpy 1.24 removed.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

HERE = os.path.dirname(os.path.abspath(__file__))
CARS = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "models", "cars.glb"))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "web", "page"))
RENDER_SIZE = 1024
SAMPLES = 160  # no denoiser in Debian's build: the noise goes in the scaling down

# The page's colours (web/page/page.css, manifest.json): the loading screen and the loading bar.
BACKGROUND = (0x1D, 0x27, 0x33)
ACCENT = (0xF5, 0xB4, 0x00)

# The stood-up pose, from the elevating car's prefab and its movers: the body rises at 1.15 m/s
# for 1.4 s, each side moves out at 1.1 m/s for 0.55 s.
LIFT = 1.15 * 1.4
SPREAD = 1.1 * 0.55
PLAYER_PAINT = (0.12, 0.42, 0.95)  # the prefabs' MeshRenderer colours
PARKED_PAINT = (0.85, 0.25, 0.2)
WHEELS = [(sx * 0.8, 0.34, sz * 1.3) for sx in (-1, 1) for sz in (-1, 1)]
RAM_TOP = 0.8  # Telescope "top" of the prefab
RAM_STAGE = 0.55

# (file, size, picture); the launcher sizes Chromium asks for, and a favicon.
ICONS = [
    ("icon-48.png", 48, "any"), ("icon-96.png", 96, "any"), ("icon-192.png", 192, "any"),
    ("icon-512.png", 512, "any"), ("icon-maskable-192.png", 192, "maskable"),
    ("icon-maskable-512.png", 512, "maskable"), ("apple-touch-icon.png", 180, "maskable"),
]
# How much of the picture's width the car takes: a maskable icon must survive a circle of 80 %.
CAR_SHARE = {"any": 0.8, "maskable": 0.62}


def srgb_to_linear(c):
    return tuple(x / 12.92 if x <= 0.04045 else ((x + 0.055) / 1.055) ** 2.4 for x in c)


def load_models():
    """The nodes of cars.glb by name, kept out of the scene as templates."""
    bpy.ops.import_scene.gltf(filepath=CARS)
    models = {}
    for ob in list(bpy.context.scene.collection.all_objects):
        models[ob.name] = ob
        for c in ob.users_collection:
            c.objects.unlink(ob)
    return models


def tinted(mesh, paint):
    """A copy of the mesh whose tinted materials (extras "tint": the scene's colour) take `paint`,
    multiplied in as the game's shader does."""
    copy = mesh.copy()
    for i, mat in enumerate(copy.materials):
        if not mat or not mat.get("tint"):
            continue
        m = mat.copy()
        nodes, links = m.node_tree.nodes, m.node_tree.links
        bsdf = nodes["Principled BSDF"]
        mix = nodes.new("ShaderNodeMixRGB")
        mix.blend_type = 'MULTIPLY'
        mix.inputs["Fac"].default_value = 1.0
        mix.inputs["Color2"].default_value = (*srgb_to_linear(paint), 1.0)
        base = bsdf.inputs["Base Color"]
        if base.is_linked:
            links.new(base.links[0].from_socket, mix.inputs["Color1"])
        else:
            mix.inputs["Color1"].default_value = base.default_value
        links.new(mix.outputs["Color"], base)
        copy.materials[i] = m
    return copy


def place(models, name, at, paint=None):
    """One instance of a model node at a point in game axes."""
    src = models[name]
    ob = bpy.data.objects.new(name, tinted(src.data, paint) if paint else src.data)
    ob.location = g(*at)
    bpy.context.scene.collection.objects.link(ob)
    return ob


def build_scene(models):
    parts = [place(models, "sedan", (0, 0, 0), PARKED_PAINT)]
    parts += [place(models, "wheel", w) for w in WHEELS]
    parts.append(place(models, "sedan", (0, LIFT, 0), PLAYER_PAINT))
    for x, y, z in WHEELS:
        side = math.copysign(1, x)
        arm_x = side * (0.6 + SPREAD)
        wheel = (x + side * SPREAD, y, z)
        parts.append(place(models, "wheel", wheel))
        parts.append(place(models, "wheel_arm", (arm_x, LIFT, z)))
        parts.append(place(models, "ram_housing", (arm_x, LIFT + 0.86, z)))
        # As the Telescope component spreads them: the last stage ends at the wheel's axle.
        reach = RAM_TOP - (wheel[1] - LIFT)
        spread = (reach - RAM_STAGE) / 3
        for k in range(3):
            parts.append(place(models, "ram_stage%d" % (k + 1), (arm_x, LIFT + RAM_TOP - spread * (k + 1), z)))
    bpy.ops.mesh.primitive_plane_add(size=40, location=(0, 0, 0))
    bpy.context.active_object.is_shadow_catcher = True
    return parts


def light_and_world():
    sun = bpy.data.objects.new("sun", bpy.data.lights.new("sun", 'SUN'))
    sun.data.energy = 3.2
    sun.data.angle = math.radians(6)
    sun.rotation_euler = (math.radians(38), math.radians(-22), math.radians(-30))
    bpy.context.scene.collection.objects.link(sun)
    world = bpy.data.worlds.new("sky")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.55, 0.65, 0.8, 1)
    world.node_tree.nodes["Background"].inputs["Strength"].default_value = 0.9
    bpy.context.scene.world = world


def add_camera():
    """Three-quarters from the front left, a little above the parked car's roof, orthographic."""
    cam = bpy.data.objects.new("camera", bpy.data.cameras.new("camera"))
    cam.data.type = 'ORTHO'
    eye, target = g(-5.0, 3.0, 10.0), g(0, 1.25, 0)
    cam.location = eye
    cam.rotation_euler = (target - eye).to_track_quat('-Z', 'Y').to_euler()
    bpy.context.scene.collection.objects.link(cam)
    bpy.context.scene.camera = cam
    return cam


def frame(cam, parts, share):
    """Sets the camera's scale and shift so that the parts' outline takes `share` of the width
    or height, whichever is larger, centred."""
    to_cam = cam.matrix_world.inverted()
    xs, ys = [], []
    for ob in parts:
        m = to_cam @ ob.matrix_world
        for v in ob.data.vertices:
            p = m @ v.co
            xs.append(p.x)
            ys.append(p.y)
    width, height = max(xs) - min(xs), max(ys) - min(ys)
    cam.data.ortho_scale = max(width, height) / share
    cam.data.shift_x = (max(xs) + min(xs)) / 2 / cam.data.ortho_scale
    cam.data.shift_y = (max(ys) + min(ys)) / 2 / cam.data.ortho_scale


def render(path):
    s = bpy.context.scene
    s.render.engine = 'CYCLES'
    s.cycles.device = 'CPU'
    s.render.threads_mode = 'FIXED'  # a shared machine: leave cores to the others
    s.render.threads = 4
    s.cycles.samples = SAMPLES
    s.cycles.use_denoising = False
    s.render.film_transparent = True
    s.render.resolution_x = s.render.resolution_y = RENDER_SIZE
    s.render.resolution_percentage = 100
    s.view_settings.view_transform = 'Standard'
    s.render.image_settings.file_format = 'PNG'
    s.render.image_settings.color_mode = 'RGBA'
    s.render.filepath = path
    bpy.ops.render.render(write_still=True)
    image = bpy.data.images.load(path)
    pixels = numpy.empty(RENDER_SIZE * RENDER_SIZE * 4, dtype=numpy.float32)
    image.pixels.foreach_get(pixels)
    bpy.data.images.remove(image)
    return pixels.reshape(RENDER_SIZE, RENDER_SIZE, 4)


def shape_mask(size, inset, radius):
    """Coverage (0..1, anti-aliased) of a rounded square `inset` of the width in from each edge."""
    c = (numpy.arange(size) + 0.5) / size - 0.5
    half = 0.5 - inset
    qx = numpy.maximum(numpy.abs(c)[None, :] - (half - radius), 0)
    qy = numpy.maximum(numpy.abs(c)[:, None] - (half - radius), 0)
    distance = numpy.sqrt(qx * qx + qy * qy) - radius
    return numpy.clip(0.5 - distance * size, 0, 1)


def disc_mask(size, centre, radius):
    c = (numpy.arange(size) + 0.5) / size
    d = numpy.sqrt((c[None, :] - centre[0]) ** 2 + (c[:, None] - centre[1]) ** 2) - radius
    return numpy.clip(0.5 - d * size, 0, 1)


def over(dst, colour, coverage):
    """Paints an opaque colour (0..255 sRGB) over `dst` (straight alpha) where `coverage` says."""
    a = coverage[..., None]
    rgb = numpy.array(colour, dtype=numpy.float32) / 255
    out_a = a + dst[..., 3:] * (1 - a)
    dst[..., :3] = (rgb * a + dst[..., :3] * dst[..., 3:] * (1 - a)) / numpy.maximum(out_a, 1e-6)
    dst[..., 3:] = out_a


def compose(car, picture):
    size = RENDER_SIZE
    out = numpy.zeros((size, size, 4), dtype=numpy.float32)
    shape = shape_mask(size, 0.03, 0.2) if picture == "any" else numpy.ones((size, size), dtype=numpy.float32)
    over(out, BACKGROUND, shape)
    # A sun of the loading bar's yellow behind the car; rows run bottom up in Blender's pixels.
    over(out, ACCENT, disc_mask(size, (0.5, 0.56), 0.3 if picture == "any" else 0.24))
    a = car[..., 3:] * shape[..., None]  # the shadow on the ground ends where the shape does
    out_a = a + out[..., 3:] * (1 - a)
    out[..., :3] = (car[..., :3] * a + out[..., :3] * out[..., 3:] * (1 - a)) / numpy.maximum(out_a, 1e-6)
    out[..., 3:] = out_a
    return out


def save(pixels, size, path):
    image = bpy.data.images.new("icon", RENDER_SIZE, RENDER_SIZE, alpha=True)
    image.pixels.foreach_set(pixels.ravel())
    image.scale(size, size)
    image.filepath_raw = path
    image.file_format = 'PNG'
    image.save()
    bpy.data.images.remove(image)
    print("icon written:", path, os.path.getsize(path), "bytes")


def main():
    reset()
    models = load_models()
    parts = build_scene(models)
    light_and_world()
    cam = add_camera()
    pictures = {}
    for picture, share in CAR_SHARE.items():
        frame(cam, parts, share)
        pictures[picture] = compose(render(os.path.join(bpy.app.tempdir, picture + ".png")), picture)
    for name, size, picture in ICONS:
        save(pictures[picture], size, os.path.join(OUT, name))


main()
