#!/usr/bin/env python3
"""Writes the demo content's models, content/assets/models/*.gltf.

Each file is glTF 2.0 text with its buffer (and pictures) embedded as base64. The shapes
are built from spheres, cylinders and boxes in the engine's axes (x right, y up, z away
from a camera looking along +z; triangles counter-clockwise seen from outside), one
primitive a mesh so that each part takes its own material in a scene. The output is the
same on every run: run it again after changing a shape and commit the files.

    scripts/make_models.py [OUTPUT_FOLDER]
"""

import base64
import json
import math
import struct
import sys
import zlib
from pathlib import Path


class Part:
    """One mesh: positions, normals, texture coordinates (v from the bottom) and triangles."""

    def __init__(self):
        self.positions = []
        self.normals = []
        self.uv = []
        self.indices = []

    def vertex(self, p, n, uv):
        self.positions.append(tuple(p))
        self.normals.append(tuple(n))
        self.uv.append(tuple(uv))
        return len(self.positions) - 1

    def triangle(self, a, b, c):
        self.indices += [a, b, c]

    def add(self, other):
        first = len(self.positions)
        self.positions += other.positions
        self.normals += other.normals
        self.uv += other.uv
        self.indices += [first + i for i in other.indices]
        return self


def normalised(v):
    length = math.sqrt(sum(c * c for c in v)) or 1.0
    return tuple(c / length for c in v)


def ellipsoid(centre, radii, rings=16, segments=24):
    """A sphere stretched by `radii`, u round the equator, v from the bottom."""
    part = Part()
    for r in range(rings + 1):
        theta = math.pi * r / rings
        for s in range(segments + 1):
            phi = 2 * math.pi * s / segments
            unit = (math.sin(theta) * math.cos(phi), math.cos(theta), math.sin(theta) * math.sin(phi))
            p = tuple(c + k * u for c, k, u in zip(centre, radii, unit))
            n = normalised(tuple(u / k for u, k in zip(unit, radii)))
            part.vertex(p, n, (s / segments, 1 - r / rings))
    row = segments + 1
    for r in range(rings):
        for s in range(segments):
            a = r * row + s
            below = a + row
            if r != 0:
                part.triangle(a, a + 1, below + 1)
            if r != rings - 1:
                part.triangle(a, below + 1, below)
    return part


def cylinder(bottom, top, radius, segments=24, caps=True, top_radius=None):
    """A round rod from `bottom` to `top` (both on a line parallel to y, x or z); a cone
    when `top_radius` is smaller than `radius`."""
    top_radius = radius if top_radius is None else top_radius
    axis = tuple(t - b for t, b in zip(top, bottom))
    length = math.sqrt(sum(c * c for c in axis))
    k = max(range(3), key=lambda i: abs(axis[i]))
    # Two directions across the axis, so that (u, v, axis) turns the right way.
    u, v = {0: ((0, 1, 0), (0, 0, 1)), 1: ((0, 0, 1), (1, 0, 0)), 2: ((1, 0, 0), (0, 1, 0))}[k]
    if axis[k] < 0:
        u, v = v, u
    part = Part()

    def around(s):
        phi = 2 * math.pi * s / segments
        return tuple(math.cos(phi) * a + math.sin(phi) * b for a, b in zip(u, v))

    for s in range(segments + 1):
        d = around(s)
        part.vertex([b + radius * c for b, c in zip(bottom, d)], d, (s / segments, 0))
        part.vertex([t + top_radius * c for t, c in zip(top, d)], d, (s / segments, 1))
    for s in range(segments):
        a = 2 * s
        part.triangle(a, a + 3, a + 1)
        part.triangle(a, a + 2, a + 3)
    if caps:
        along = tuple(c / length for c in axis)
        for end, n, r in ((top, along, top_radius), (bottom, tuple(-c for c in along), radius)):
            centre = part.vertex(end, n, (0.5, 0.5))
            ring = [part.vertex([e + r * c for e, c in zip(end, around(s))], n, (0.5, 0.5))
                    for s in range(segments)]
            for s in range(segments):
                a, b = ring[s], ring[(s + 1) % segments]
                if n is along:
                    part.triangle(centre, a, b)
                else:
                    part.triangle(centre, b, a)
    return part


def ring(centre, radius, thickness, segments=24, sides=8):
    """A torus about `centre`, round the y axis."""
    part = Part()
    for s in range(segments + 1):
        phi = 2 * math.pi * s / segments
        out = (math.cos(phi), 0.0, math.sin(phi))
        for k in range(sides + 1):
            theta = 2 * math.pi * k / sides
            n = (out[0] * math.cos(theta), math.sin(theta), out[2] * math.cos(theta))
            p = [c + radius * o + thickness * m for c, o, m in zip(centre, out, n)]
            part.vertex(p, n, (s / segments, k / sides))
    row = sides + 1
    for s in range(segments):
        for k in range(sides):
            a = s * row + k
            part.triangle(a, a + 1, a + row + 1)
            part.triangle(a, a + row + 1, a + row)
    return part


def box(centre, size):
    """A box about `centre`, four vertices a face."""
    part = Part()
    faces = [((0, 1, 0), (0, 0, 1)), ((0, 0, 1), (0, 1, 0)), ((0, 0, 1), (1, 0, 0)),
             ((1, 0, 0), (0, 0, 1)), ((1, 0, 0), (0, 1, 0)), ((0, 1, 0), (1, 0, 0))]
    for fu, fv in faces:
        n = (fu[1] * fv[2] - fu[2] * fv[1], fu[2] * fv[0] - fu[0] * fv[2], fu[0] * fv[1] - fu[1] * fv[0])
        half = [s / 2 for s in size]
        corner = [c + h * (a - b - d) for c, h, a, b, d in zip(centre, half, n, fu, fv)]
        eu = [2 * h * a for h, a in zip(half, fu)]
        ev = [2 * h * a for h, a in zip(half, fv)]
        first = len(part.positions)
        for (i, j) in ((0, 0), (1, 0), (1, 1), (0, 1)):
            part.vertex([c + i * a + j * b for c, a, b in zip(corner, eu, ev)], n, (i, j))
        part.triangle(first, first + 1, first + 2)
        part.triangle(first, first + 2, first + 3)
    return part


def across(origin, a, b):
    """The cross product of the edges from `origin` to `a` and to `b`."""
    e1 = [q - p for p, q in zip(origin, a)]
    e2 = [q - p for p, q in zip(origin, b)]
    return (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0])


def polygon(part, corners, n):
    """A flat convex face through `corners`, turned to face along `n`."""
    if sum(x * y for x, y in zip(across(*corners[:3]), n)) < 0:
        corners = corners[::-1]
    ids = [part.vertex(q, n, (0.5, 0.5)) for q in corners]
    for k in range(1, len(ids) - 1):
        part.triangle(ids[0], ids[k], ids[k + 1])


def loft(rings):
    """A flat-shaded solid through horizontal outlines, [(y, [(x, z), ...]), ...] from the
    bottom up, each convex with the same number of corners in the same order; capped at
    both ends. A hull, a deck or a sail."""
    part = Part()
    ring_points = [[(x, y, z) for x, z in outline] for y, outline in rings]
    for lower, upper in zip(ring_points, ring_points[1:]):
        middle = [sum(q[k] for q in lower + upper) / (2 * len(lower)) for k in range(3)]
        for i in range(len(lower)):
            j = (i + 1) % len(lower)
            quad = [lower[i], lower[j], upper[j], upper[i]]
            n = normalised(across(quad[0], quad[1], quad[3]))
            centre = [sum(q[k] for q in quad) / 4 for k in range(3)]
            if sum(a * (c - m) for a, c, m in zip(n, centre, middle)) < 0:
                n = tuple(-c for c in n)
            polygon(part, quad, n)
    polygon(part, ring_points[0], (0, -1, 0))
    polygon(part, ring_points[-1], (0, 1, 0))
    return part


def inside_out(part):
    """The same surface seen from within: its far wall shows through a see-through front."""
    part.normals = [tuple(-c for c in n) for n in part.normals]
    part.indices = [i for t in range(0, len(part.indices), 3)
                    for i in (part.indices[t], part.indices[t + 2], part.indices[t + 1])]
    return part


def joined(*parts):
    out = Part()
    for p in parts:
        out.add(p)
    return out


def png(width, height, pixel):
    """An RGB PNG, `pixel(x, y)` giving each pixel's colour with y from the top."""
    rows = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


def noise(x, y, seed):
    """Smooth, repeatable bumps from a sum of waves, about -1 to 1."""
    total = 0.0
    for k in range(1, 5):
        a = seed * 1.7 + k * 2.3
        total += math.sin(x * k * 1.9 + a) * math.cos(y * k * 2.3 - a * 0.7) / k
    return total


def earth_picture(x, y, w=128, h=64):
    lon = 2 * math.pi * x / w
    lat = math.pi * (0.5 - (y + 0.5) / h)
    if abs(lat) > 1.25:
        return (235, 240, 245)
    land = noise(math.cos(lon) * 2 + 3, lat * 2.2 + math.sin(lon) * 2, 1) > 0.35
    if land:
        return (40, 130, 50) if abs(lat) < 0.9 else (150, 140, 90)
    return (30, 80, 170)


def moon_picture(x, y, w=64, h=32):
    grey = 175 + int(25 * noise(x * 0.3, y * 0.3, 4))
    for cx, cy, r in ((10, 10, 4), (30, 20, 6), (48, 8, 3), (55, 22, 5), (20, 25, 3)):
        if (x - cx) ** 2 + (y - cy) ** 2 < r * r:
            grey -= 45
    grey = max(0, min(255, grey))
    return (grey, grey, max(0, grey - 8))


class Model:
    """A glTF file in the making: meshes, materials and one node a mesh."""

    def __init__(self):
        self.buffer = bytearray()
        self.views = []
        self.accessors = []
        self.meshes = []
        self.materials = []
        self.images = []

    def _view(self, data, target=None):
        while len(self.buffer) % 4:
            self.buffer.append(0)
        view = {"buffer": 0, "byteOffset": len(self.buffer), "byteLength": len(data)}
        if target:
            view["target"] = target
        self.buffer += data
        self.views.append(view)
        return len(self.views) - 1

    def _floats(self, values, kind):
        flat = [c for v in values for c in v]
        view = self._view(struct.pack(f"<{len(flat)}f", *flat), 34962)
        accessor = {"bufferView": view, "componentType": 5126, "count": len(values), "type": kind}
        if kind == "VEC3":
            accessor["min"] = [min(v[k] for v in values) for k in range(3)]
            accessor["max"] = [max(v[k] for v in values) for k in range(3)]
        self.accessors.append(accessor)
        return len(self.accessors) - 1

    def _indices(self, indices):
        small = max(indices) < 65536
        data = struct.pack(f"<{len(indices)}{'H' if small else 'I'}", *indices)
        view = self._view(data, 34963)
        self.accessors.append({"bufferView": view, "componentType": 5123 if small else 5125,
                               "count": len(indices), "type": "SCALAR"})
        return len(self.accessors) - 1

    def material(self, name, colour, emission=None, picture=None):
        m = {"name": name, "pbrMetallicRoughness": {"baseColorFactor": list(colour),
                                                    "metallicFactor": 0.0, "roughnessFactor": 0.8}}
        if colour[3] < 1:
            m["alphaMode"] = "BLEND"
        if emission:
            m["emissiveFactor"] = list(emission)
        if picture:
            uri = "data:image/png;base64," + base64.b64encode(picture).decode("ascii")
            self.images.append({"name": name, "uri": uri})
            m["pbrMetallicRoughness"]["baseColorTexture"] = {"index": len(self.images) - 1}
        self.materials.append(m)
        return len(self.materials) - 1

    def mesh(self, name, part, material):
        attributes = {"POSITION": self._floats(part.positions, "VEC3"),
                      "NORMAL": self._floats(part.normals, "VEC3"),
                      "TEXCOORD_0": self._floats([(u, 1 - v) for u, v in part.uv], "VEC2")}
        self.meshes.append({"name": name, "primitives": [
            {"attributes": attributes, "indices": self._indices(part.indices), "material": material}]})

    def write(self, path):
        doc = {
            "asset": {"version": "2.0", "generator": "arlessons scripts/make_models.py"},
            "scene": 0,
            "scenes": [{"nodes": list(range(len(self.meshes)))}],
            "nodes": [{"name": m["name"], "mesh": i} for i, m in enumerate(self.meshes)],
            "meshes": self.meshes,
            "materials": self.materials,
            "accessors": self.accessors,
            "bufferViews": self.views,
            "buffers": [{"byteLength": len(self.buffer),
                         "uri": "data:application/octet-stream;base64,"
                                + base64.b64encode(bytes(self.buffer)).decode("ascii")}],
        }
        if self.images:
            doc["images"] = self.images
            doc["textures"] = [{"source": i} for i in range(len(self.images))]
        path.write_text(json.dumps(doc, indent=1, sort_keys=True) + "\n")


def rounded(part, digits=5):
    part.positions = [tuple(round(c, digits) for c in p) for p in part.positions]
    part.normals = [tuple(round(c, digits) for c in n) for n in part.normals]
    part.uv = [tuple(round(c, digits) for c in t) for t in part.uv]
    return part


def moved(part, centre, scale):
    """`part` about `centre`, scaled by `scale`: an organ on its own, about one unit tall."""
    part.positions = [tuple((c - o) * scale for c, o in zip(p, centre)) for p in part.positions]
    return part


# Where the organs sit in the figure, and how much larger they are drawn on their own. A
# scene that shows the figure round an organ places it at -centre * scale, scaled by scale.
LUNGS_CENTRE, LUNGS_SCALE = (0.0, 0.33, -0.02), 3.0
HEART_CENTRE, HEART_SCALE = (0.0, 0.28, -0.09), 7.0


def body():
    """A standing figure 2 units tall, its feet at y = -1, in see-through skin; its lungs
    and heart, each about one unit tall about the origin."""
    m = Model()
    skin = m.material("Skin", (0.93, 0.76, 0.62, 0.45))
    lungs = m.material("Lungs", (0.95, 0.55, 0.6, 1.0))
    heart = m.material("Heart", (0.8, 0.1, 0.12, 1.0))
    figure = joined(
        ellipsoid((0, 0.78, 0), (0.14, 0.17, 0.15)),                       # head
        cylinder((0, 0.55, 0), (0, 0.64, 0), 0.06, caps=False),             # neck
        ellipsoid((0, 0.25, 0), (0.27, 0.34, 0.15)),                        # chest and belly
        ellipsoid((0, -0.08, 0), (0.24, 0.14, 0.14)),                       # hips
        cylinder((-0.33, 0.5, 0), (-0.42, -0.15, 0), 0.06),                 # arms
        cylinder((0.33, 0.5, 0), (0.42, -0.15, 0), 0.06),
        cylinder((-0.12, -0.12, 0), (-0.14, -0.98, 0), 0.08),               # legs
        cylinder((0.12, -0.12, 0), (0.14, -0.98, 0), 0.08),
    )
    m.mesh("Body", rounded(figure), skin)
    m.mesh("Lungs", rounded(moved(joined(
        ellipsoid((-0.1, 0.33, -0.02), (0.085, 0.16, 0.07)),
        ellipsoid((0.1, 0.33, -0.02), (0.085, 0.16, 0.07)),
        cylinder((0, 0.4, -0.02), (0, 0.56, -0.02), 0.02, caps=False),      # windpipe
    ), LUNGS_CENTRE, LUNGS_SCALE)), lungs)
    m.mesh("Heart", rounded(moved(joined(
        ellipsoid((-0.03, 0.31, -0.09), (0.038, 0.035, 0.032)),            # two lobes
        ellipsoid((0.03, 0.31, -0.09), (0.038, 0.035, 0.032)),
        cylinder((0, 0.3, -0.09), (0, 0.215, -0.09), 0.062, top_radius=0.004),  # the tip
    ), HEART_CENTRE, HEART_SCALE)), heart)
    return m


def thermometer():
    """A glass tube one unit tall and wide about the origin (its far wall and its front),
    its bulb, and the column."""
    m = Model()
    glass = m.material("Glass", (0.88, 0.94, 1.0, 0.38))
    mercury = m.material("Mercury", (0.75, 0.09, 0.09, 1.0))
    def tube():
        return joined(cylinder((0, -0.5, 0), (0, 0.47, 0), 0.5, caps=False),
                      ellipsoid((0, 0.47, 0), (0.5, 0.03, 0.5)))

    # Drawn first the inside of the far wall, then what is in the tube, then its front.
    m.mesh("TubeBack", rounded(inside_out(tube())), glass)
    m.mesh("Tube", rounded(tube()), glass)
    m.mesh("Column", rounded(cylinder((0, -0.5, 0), (0, 0.5, 0), 0.5)), mercury)
    m.mesh("Bulb", rounded(ellipsoid((0, 0, 0), (0.5, 0.5, 0.5))), mercury)
    return m


def circuit():
    """A coil, a battery, a switch's base and blade, a lamp's glass and socket, and the
    wires."""
    m = Model()
    red = m.material("BatteryCase", (0.8, 0.15, 0.1, 1.0))
    metal = m.material("Metal", (0.7, 0.7, 0.72, 1.0))
    copper = m.material("Copper", (0.72, 0.45, 0.2, 1.0))
    base = m.material("Wood", (0.55, 0.38, 0.22, 1.0))
    wire = m.material("Wire", (0.1, 0.1, 0.12, 1.0))
    # Turns of wire round a core, about half a unit across, drawn in the coil's own material.
    turns = [ring((0, -0.3 + 0.1 * k, 0), 0.28, 0.05) for k in range(7)]
    m.mesh("Coil", rounded(joined(cylinder((0, -0.45, 0), (0, 0.45, 0), 0.22), *turns)), copper)
    m.mesh("Battery", rounded(cylinder((-0.3, 0, 0), (0.3, 0, 0), 0.14)), red)
    m.mesh("Terminal", rounded(cylinder((0.3, 0, 0), (0.36, 0, 0), 0.05)), metal)
    m.mesh("SwitchBase", rounded(box((0, -0.05, 0), (0.5, 0.06, 0.25))), base)
    m.mesh("SwitchBlade", rounded(box((0.2, 0, 0), (0.42, 0.03, 0.06))), copper)
    m.mesh("LampGlass", rounded(ellipsoid((0, 0, 0), (0.5, 0.5, 0.5))), m.material(
        "LampGlass", (1.0, 0.96, 0.75, 1.0)))
    m.mesh("LampSocket", rounded(cylinder((0, -0.62, 0), (0, -0.38, 0), 0.2)), metal)
    # The loop in the circuit's own space: battery at the top, coil on the left, the lamp on
    # the right and the switch at the bottom.
    corners = [(-0.3, 1.2), (-1.0, 1.2), (-1.0, -0.5), (-0.25, -0.5)]
    right = [(0.25, -0.5), (1.0, -0.5), (1.0, 0.5), (1.0, 1.2), (0.36, 1.2)]
    wires = Part()
    for path in (corners, right):
        for (x0, y0), (x1, y1) in zip(path, path[1:]):
            wires.add(cylinder((x0, y0, 0), (x1, y1, 0), 0.025, segments=8))
    m.mesh("Wires", rounded(wires), wire)
    return m


def planets():
    """The earth and the moon, spheres of radius 0.5 with their pictures."""
    m = Model()
    earth = m.material("Earth", (1, 1, 1, 1), picture=png(128, 64, earth_picture))
    moon = m.material("Moon", (1, 1, 1, 1), picture=png(64, 32, moon_picture))
    # The built-in sphere's rings and segments: a shell drawn round the earth (the day and
    # night lesson's terminator) covers it exactly.
    m.mesh("Earth", rounded(ellipsoid((0, 0, 0), (0.5, 0.5, 0.5))), earth)
    m.mesh("Moon", rounded(ellipsoid((0, 0, 0), (0.5, 0.5, 0.5))), moon)
    return m


def water_picture(x, y):
    ripple = int(18 * noise(x * 0.4, y * 0.25, 7))
    return (max(0, 35 + ripple), max(0, 105 + ripple), min(255, 170 + ripple))


def boat():
    """A motor sailer a unit wide and two and a half long, its bow towards +z, its keel at
    y = -0.35 and its deck at 0.14; the water it floats on, a unit square with its surface
    at y = 0."""
    m = Model()
    hull = m.material("Hull", (0.13, 0.38, 0.75, 1.0))
    wood = m.material("Wood", (0.62, 0.44, 0.26, 1.0))
    paint = m.material("Paint", (0.95, 0.95, 0.92, 1.0))
    glass = m.material("Glass", (0.12, 0.18, 0.28, 1.0))
    water = m.material("Water", (1, 1, 1, 1), picture=png(64, 64, water_picture))

    def outline(half_width, stern, shoulder, bow):
        return [(-half_width, stern), (half_width, stern), (half_width, shoulder), (0, bow),
                (-half_width, shoulder)]

    def sail(chord):
        # A thin strip from the mast, let out 35 degrees to starboard so that it fills.
        dx, dz = math.sin(math.radians(35)), math.cos(math.radians(35))
        ends = [(0, 0.36), (chord * dx, 0.36 + chord * dz)]
        return [(x - 0.01 * dz * k, z + 0.01 * dx * k) for (x, z), k in
                ((ends[0], 1), (ends[1], 1), (ends[1], -1), (ends[0], -1))]

    m.mesh("Hull", rounded(loft([(-0.35, outline(0.32, -1.1, 0.35, 1.0)),
                                 (-0.1, outline(0.55, -1.2, 0.45, 1.25)),
                                 (0.1, outline(0.6, -1.25, 0.5, 1.35))])), hull)
    m.mesh("Deck", rounded(joined(
        loft([(0.1, outline(0.54, -1.18, 0.46, 1.25)), (0.14, outline(0.54, -1.18, 0.46, 1.25))]),
        cylinder((0, 0.14, 0.3), (0, 1.5, 0.3), 0.035, segments=8),                  # mast
    )), wood)
    m.mesh("Cabin", rounded(joined(
        box((0, 0.37, -0.45), (0.8, 0.46, 0.9)),
        box((0, 0.63, -0.45), (0.9, 0.06, 1.0)),                                     # its roof
        loft([(0.3, sail(0.75)), (1.45, sail(0.06))]),
    )), paint)
    windows = [box((side * 0.405, 0.43, -0.45 + dz), (0.02, 0.16, 0.22))
               for side in (-1, 1) for dz in (-0.25, 0.05, 0.3)]
    windows += [box((dx, 0.43, -0.905), (0.25, 0.16, 0.02)) for dx in (-0.2, 0.2)]
    m.mesh("CabinWindows", rounded(joined(*windows)), glass)
    m.mesh("Water", rounded(box((0, -0.05, 0), (1, 0.1, 1))), water)
    return m


def carriage_half(m, end, body, glass, light, livery):
    """One half of a metro carriage four units long about the origin, floor at y = -0.55 and
    top at 0.85, its open side at z = -2 * end and its end wall at z = 2 * end: the body,
    its windows, band and lamps on the sides and the end wall, and the door to the other half
    that shows when the carriage comes apart."""
    name = "Front" if end > 0 else "Rear"
    m.mesh(name + "Body", rounded(joined(
        box((0, 0.15, 0), (1.6, 1.4, 4.0)),
        box((0, -0.6, 0), (1.4, 0.1, 3.6)),                                          # underframe
    )), body)
    panes = [box((side * 0.805, 0.4, dz), (0.02, 0.45, 0.7))
             for side in (-1, 1) for dz in (-1.2, -0.2, 0.8)]
    panes += [box((dx, 0.3, 2.005 * end), (w, h, 0.02))
              for dx, w, h in ((-0.42, 0.5, 0.5), (0.42, 0.5, 0.5), (0, 0.3, 1.0))]
    panes.append(box((0, 0.15, -2.005 * end), (0.6, 1.1, 0.02)))                  # gangway door
    m.mesh(name + "Windows", rounded(joined(*panes)), glass)
    m.mesh(name + "Stripe", rounded(joined(
        *[box((side * 0.81, -0.27, 0), (0.02, 0.14, 4.0)) for side in (-1, 1)],
        box((0, -0.27, 2.01 * end), (1.62, 0.14, 0.02)),
    )), livery)
    m.mesh(name + "Lamps", rounded(joined(
        *[cylinder((dx, -0.45, 2.0 * end), (dx, -0.45, 2.04 * end), 0.08, segments=12)
          for dx in (-0.55, 0.55)])), light)


def metro():
    """A metro carriage in three parts that come apart, a front and a rear half and the roof,
    each about its own origin; the bogies under each half; the track it stands on."""
    m = Model()
    body = m.material("Body", (0.75, 0.75, 0.78, 1.0))
    glass = m.material("Glass", (0.12, 0.18, 0.28, 1.0))
    light = m.material("Lamp", (1.0, 0.95, 0.7, 1.0), emission=(0.8, 0.75, 0.5))
    livery = m.material("Livery", (0.8, 0.12, 0.1, 1.0))
    steel = m.material("Steel", (0.35, 0.35, 0.38, 1.0))
    wood = m.material("Sleeper", (0.4, 0.28, 0.18, 1.0))
    gravel = m.material("Gravel", (0.45, 0.43, 0.4, 1.0))
    for end in (1, -1):
        carriage_half(m, end, body, glass, light, livery)
    m.mesh("Roof", rounded(joined(
        box((0, -0.07, 0), (1.7, 0.12, 8.1)),
        box((0, 0.05, 0), (1.2, 0.12, 7.6)),
        *[box((0, 0.16, dz), (0.7, 0.12, 0.9)) for dz in (-2.4, 2.4)],              # air units
    )), body)
    # Each half stands on one bogie, two axles under a frame, wheels over the rails at x = +-0.6.
    m.mesh("Bogie", rounded(box((0, -0.8, 0), (1.1, 0.14, 1.6))), steel)
    m.mesh("Wheels", rounded(joined(*[
        cylinder((side * 0.66, -0.8, dz), (side * 0.54, -0.8, dz), 0.2, segments=16)
        for side in (-1, 1) for dz in (-0.5, 0.5)])), steel)
    m.mesh("Rails", rounded(joined(*[box((side * 0.6, -1.04, 0), (0.08, 0.08, 24))
                                     for side in (-1, 1)])), steel)
    m.mesh("Sleepers", rounded(joined(*[box((0, -1.1, -12 + 0.8 * k), (1.7, 0.06, 0.22))
                                        for k in range(31)])), wood)
    m.mesh("Ground", rounded(box((0, -1.18, 0), (5, 0.1, 24))), gravel)
    return m


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).parent.parent / "content/assets/models"
    out.mkdir(parents=True, exist_ok=True)
    for name, make in (("body", body), ("thermometer", thermometer), ("circuit", circuit),
                       ("planets", planets), ("boat", boat), ("metro", metro)):
        make().write(out / f"{name}.gltf")


if __name__ == "__main__":
    main()
