"""Shared helpers of the model scripts: bevelled boxes, cylinders, wedges, materials, baked
ambient occlusion in vertex colours, and the glTF binary export.

Run a family script headless, e.g. `blender --background --python tools/models/cars.py`;
`scripts/models` runs them all. Blender is Z-up with -Y forward in these scripts' own terms:
every part is placed in game axes (x right, y up, z forward) through `g()`, so the numbers here
read like the scene files' numbers.
"""
import math
import os
import sys

import bpy
import bmesh
from mathutils import Vector, Matrix
from mathutils.bvhtree import BVHTree

HERE = os.path.dirname(os.path.abspath(__file__))
# STRADDLE_MODELS_OUT writes them elsewhere (the check that the committed files are what the
# scripts make).
OUT = os.environ.get("STRADDLE_MODELS_OUT") or os.path.normpath(os.path.join(HERE, "..", "..", "assets", "models"))

# Materials of the whole game: (base colour, metalness, roughness, tint). A tinted material takes
# the scene's colour (MeshRenderer.color) times its own; the others keep their own colour.
PALETTE = {
    "paint": ((1.0, 1.0, 1.0), 0.1, 0.35, True),
    "paint_dark": ((0.55, 0.55, 0.58), 0.1, 0.4, True),
    "glass": ((0.16, 0.24, 0.32), 0.0, 0.08, False),
    "chrome": ((0.92, 0.93, 0.95), 1.0, 0.12, False),
    "steel": ((0.42, 0.44, 0.47), 0.8, 0.35, False),
    "rubber": ((0.07, 0.07, 0.08), 0.0, 0.85, False),
    "rim": ((0.78, 0.8, 0.83), 0.9, 0.25, False),
    "plastic": ((0.12, 0.12, 0.13), 0.0, 0.6, False),
    "headlight": ((1.0, 0.97, 0.85), 0.0, 0.1, False),
    "taillight": ((0.85, 0.08, 0.08), 0.0, 0.2, False),
    "indicator": ((1.0, 0.6, 0.1), 0.0, 0.2, False),
    "plate": ((0.95, 0.95, 0.9), 0.0, 0.5, False),
    "white": ((0.95, 0.95, 0.95), 0.0, 0.5, False),
    "red": ((0.85, 0.15, 0.13), 0.0, 0.45, False),
    "blue": ((0.15, 0.35, 0.85), 0.0, 0.4, False),
    "yellow": ((0.98, 0.78, 0.12), 0.0, 0.45, False),
    "orange": ((0.98, 0.5, 0.1), 0.0, 0.45, False),
    "wood": ((0.5, 0.33, 0.18), 0.0, 0.8, False),
    "bark": ((0.36, 0.24, 0.14), 0.0, 0.9, False),
    "leaf": ((0.22, 0.52, 0.2), 0.0, 0.8, False),
    "leaf_light": ((0.38, 0.65, 0.25), 0.0, 0.8, False),
    "rock": ((0.5, 0.5, 0.48), 0.0, 0.9, False),
    "concrete": ((0.68, 0.67, 0.64), 0.0, 0.9, False),
    "wall": ((1.0, 1.0, 1.0), 0.0, 0.85, True),
    "window": ((0.3, 0.45, 0.6), 0.3, 0.15, False),
    "frame": ((0.88, 0.88, 0.86), 0.0, 0.6, False),
    "door": ((0.35, 0.24, 0.16), 0.0, 0.6, False),
    "roof": ((0.32, 0.33, 0.36), 0.0, 0.8, False),
    "lamp": ((1.0, 0.95, 0.75), 0.0, 0.2, False),
    "hull": ((1.0, 1.0, 1.0), 0.1, 0.5, True),
    "deck": ((0.62, 0.46, 0.3), 0.0, 0.8, False),
}


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)


def material(name):
    mat = bpy.data.materials.get(name)
    if mat:
        return mat
    colour, metal, rough, tint = PALETTE[name]
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*colour, 1.0)
    bsdf.inputs["Metallic"].default_value = metal
    bsdf.inputs["Roughness"].default_value = rough
    # The game reads this flag from the material's extras: take the scene's colour.
    mat["tint"] = 1 if tint else 0
    return mat


def g(x, y, z):
    """Game axes (x right, y up, z forward) to Blender's (x, -z... ) as the glTF export maps back."""
    return Vector((x, -z, y))


class Part:
    """One mesh being built: parts are bmesh pieces with a material each, joined into a node."""

    def __init__(self, name):
        self.name = name
        self.bm = bmesh.new()
        self.materials = []

    def _mat_index(self, mat):
        if mat not in self.materials:
            self.materials.append(mat)
        return self.materials.index(mat)

    def _add(self, piece, mat):
        """Merges a finished bmesh piece in with its material."""
        idx = self._mat_index(mat)
        for f in piece.faces:
            f.material_index = idx
        me = bpy.data.meshes.new("tmp")
        piece.to_mesh(me)
        piece.free()
        self.bm.from_mesh(me)
        bpy.data.meshes.remove(me)

    def box(self, mat, size, centre=(0, 0, 0), bevel=0.0, segments=1, rot=(0, 0, 0), taper=None):
        """A box of `size` (game x, y, z) at `centre`; `bevel` rounds its edges (metres); `taper`
        (tx, tz) shrinks the top face, for cabins and roofs."""
        sx, sy, sz = size
        piece = bmesh.new()
        bmesh.ops.create_cube(piece, size=1.0)
        for v in piece.verts:
            x, y, z = v.co.x * sx, v.co.z * sy, -v.co.y * sz  # piece built in game axes
            if taper and v.co.z > 0:
                x *= taper[0]
                z *= taper[1]
            v.co = Vector((x, y, z))
        if bevel > 0:
            bmesh.ops.bevel(piece, geom=list(piece.edges), offset=bevel, segments=segments, affect='EDGES',
                            profile=0.5, clamp_overlap=True)
        self._place(piece, centre, rot)
        self._add(piece, mat)

    def cylinder(self, mat, radius, length, centre=(0, 0, 0), axis="y", sides=12, bevel=0.0, radius2=None, yaw=0):
        """A cylinder (a cone when `radius2` differs: `radius` at the low end, `radius2` at the
        high end) along a game axis; `yaw` turns a vertical one about its axis (degrees)."""
        piece = bmesh.new()
        bmesh.ops.create_cone(piece, cap_ends=True, cap_tris=False, segments=sides, radius1=radius,
                              radius2=radius if radius2 is None else radius2, depth=length)
        # create_cone builds along Blender z, which is game y before `_place`.
        for v in piece.verts:
            v.co = Vector((v.co.x, v.co.z, -v.co.y))
        if bevel > 0:
            caps = [e for e in piece.edges if abs(e.verts[0].co.y - e.verts[1].co.y) < 1e-6]
            bmesh.ops.bevel(piece, geom=caps, offset=bevel, segments=1, affect='EDGES', clamp_overlap=True)
        rot = {"y": (0, yaw, 0), "x": (0, 0, 90), "z": (90, 0, 0)}[axis]
        self._place(piece, centre, rot)
        self._add(piece, mat)

    def sphere(self, mat, radius, centre=(0, 0, 0), scale=(1, 1, 1), subdiv=1):
        piece = bmesh.new()
        bmesh.ops.create_icosphere(piece, subdivisions=subdiv, radius=radius)
        for v in piece.verts:
            v.co = Vector((v.co.x * scale[0], v.co.z * scale[1], -v.co.y * scale[2]))
        self._place(piece, centre, (0, 0, 0))
        self._add(piece, mat)

    def _place(self, piece, centre, rot):
        """Turns (degrees, game axes: pitch about x, yaw about y, roll about z) and moves a piece
        built in game axes, then converts it to Blender axes."""
        rx, ry, rz = (math.radians(a) for a in rot)
        turn = (Matrix.Rotation(ry, 4, 'Y') @ Matrix.Rotation(rx, 4, 'X') @ Matrix.Rotation(rz, 4, 'Z'))
        for v in piece.verts:
            p = turn @ v.co
            v.co = g(p.x + centre[0], p.y + centre[1], p.z + centre[2])

    def finish(self, flat=True):
        """Makes the node's object (at the origin) from everything added."""
        me = bpy.data.meshes.new(self.name)
        bmesh.ops.remove_doubles(self.bm, verts=self.bm.verts, dist=1e-5)
        bmesh.ops.recalc_face_normals(self.bm, faces=self.bm.faces)
        self.bm.to_mesh(me)
        self.bm.free()
        for m in self.materials:
            me.materials.append(m)
        for p in me.polygons:
            p.use_smooth = not flat
        ob = bpy.data.objects.new(self.name, me)
        bpy.context.scene.collection.objects.link(ob)
        return ob


def bake_ao(objects, rays=24, reach=1.2, strength=0.65):
    """Ambient occlusion per face corner into the colour attribute the export writes as COLOR_0:
    the share of a hemisphere of rays around the face normal that leave the node unblocked
    within `reach` metres. Each node occludes only itself, so a part moved by the game (a wheel,
    a ram stage) carries no shadow of where it was modelled."""
    golden = math.pi * (3 - math.sqrt(5))
    dirs = []
    for i in range(rays):
        z = (i + 0.5) / rays
        r = math.sqrt(1 - z * z)
        a = i * golden
        dirs.append(Vector((math.cos(a) * r, math.sin(a) * r, z)))
    for ob in objects:
        me = ob.data
        tree = BVHTree.FromObject(ob, bpy.context.evaluated_depsgraph_get())
        attr = me.color_attributes.new("Col", 'BYTE_COLOR', 'CORNER')
        for poly in me.polygons:
            n = poly.normal
            basis = n.to_track_quat('Z', 'Y').to_matrix()
            for li in poly.loop_indices:
                co = me.vertices[me.loops[li].vertex_index].co
                # Start a little inside the face towards its centre, so edges do not self-hit.
                start = co.lerp(poly.center, 0.08) + n * 0.004
                open_ = 0
                for d in dirs:
                    hit = tree.ray_cast(start, basis @ d, reach)
                    if hit[0] is None:
                        open_ += 1
                ao = 1 - strength * (1 - open_ / rays)
                attr.data[li].color = (ao, ao, ao, 1.0)


def export(filename, objects):
    """Writes the objects as the nodes of one glTF binary in assets/models/."""
    os.makedirs(OUT, exist_ok=True)
    bake_ao(objects)
    bpy.ops.object.select_all(action='DESELECT')
    for ob in objects:
        ob.select_set(True)
    path = os.path.join(OUT, filename)
    bpy.ops.export_scene.gltf(filepath=path, export_format='GLB', use_selection=True, export_yup=True,
                              export_apply=True, export_colors=True, export_normals=True,
                              export_texcoords=False, export_materials='EXPORT', export_extras=True,
                              export_cameras=False, export_lights=False, export_animations=False)
    print("model written:", path, os.path.getsize(path), "bytes")


def argv():
    """Arguments after Blender's own `--`."""
    return sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
