"""Flat previews of the heroine drawn from her glTF meshes and baked textures (for contact sheets).

Every triangle is placed exactly as the mesh places it: runs of triangles that share one texture
mapping become one clipped image, so a preview shows what the meshes cut or stretch.
"""
import base64
import json
import math
import os
import struct
import subprocess
import tempfile

from .gltf import COMPONENTS, FORMATS


def LoadMesh(path):
    with open(path) as f:
        doc = json.load(f)
    blob = base64.b64decode(doc["buffers"][0]["uri"].split(",", 1)[1])

    def read(index):
        acc = doc["accessors"][index]
        view = doc["bufferViews"][acc["bufferView"]]
        n = COMPONENTS[acc["type"]]
        flat = struct.unpack_from("<%d%s" % (acc["count"] * n, FORMATS[acc["componentType"]]), blob,
                                  view.get("byteOffset", 0) + acc.get("byteOffset", 0))
        return [flat[i:i + n] for i in range(0, len(flat), n)] if n > 1 else list(flat)

    prims = []
    for p in doc["meshes"][0]["primitives"]:
        prims.append({"positions": read(p["attributes"]["POSITION"]), "uvs": read(p["attributes"]["TEXCOORD_0"]),
                      "indices": read(p["indices"]), "targets": [read(t["POSITION"]) for t in p.get("targets", [])]})
    return prims


def PngSize(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


class Layer:
    def __init__(self, mesh, textures, z=0.0, weights=(), offset=(0.0, 0.0), tint=None):
        self.mesh, self.textures, self.z, self.weights, self.offset = mesh, textures, z, list(weights), offset


def _Affine(src, dst):
    """Matrix (a b c d e f) taking the three src points to the three dst points, or None."""
    (x0, y0), (x1, y1), (x2, y2) = src
    det = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)
    if abs(det) < 1e-9:
        return None
    (u0, v0), (u1, v1), (u2, v2) = dst
    a = ((u1 - u0) * (y2 - y0) - (u2 - u0) * (y1 - y0)) / det
    c = ((u2 - u0) * (x1 - x0) - (u1 - u0) * (x2 - x0)) / det
    b = ((v1 - v0) * (y2 - y0) - (v2 - v0) * (y1 - y0)) / det
    d = ((v2 - v0) * (x1 - x0) - (v1 - v0) * (x2 - x0)) / det
    return (a, b, c, d, u0 - a * x0 - c * y0, v0 - b * x0 - d * y0)


def _Grow(tri, px):
    """The triangle pushed out by about px from its centre, so runs drawn apart leave no seams."""
    cx, cy = sum(p[0] for p in tri) / 3, sum(p[1] for p in tri) / 3
    # per axis, so long thin slivers (stretched lids) grow sideways too
    return [(x + math.copysign(px, x - cx), y + math.copysign(px, y - cy)) for x, y in tri]


def Svg(layers, view, scale, angle=0.0, background="#FBEAF2"):
    """view = (left, top, width, height) in world units (top is the highest y)."""
    left, top, width, height = view
    W, H = int(width * scale), int(height * scale)
    cos, sin = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    defs, body, images = [], [], {}
    order = sorted(range(len(layers)), key=lambda i: (layers[i].z * cos, i))
    clip = 0
    for li in order:
        layer = layers[li]
        for pi, prim in enumerate(LoadMesh(layer.mesh)):
            tex = layer.textures[pi] if pi < len(layer.textures) else None
            if not tex or not os.path.exists(tex):
                continue
            if tex not in images:
                images[tex] = f"img{len(images)}"
                tw, th = PngSize(tex)
                with open(tex, "rb") as f:
                    data = base64.b64encode(f.read()).decode()
                defs.append(f'<image id="{images[tex]}" width="{tw}" height="{th}" href="data:image/png;base64,{data}"/>')
            tw, th = PngSize(tex)
            pts = []
            for vi, p in enumerate(prim["positions"]):
                x, y, z = p
                for ti, w in enumerate(layer.weights):
                    if w and ti < len(prim["targets"]):
                        dx, dy, dz = prim["targets"][ti][vi]
                        x, y, z = x + dx * w / 100, y + dy * w / 100, z + dz * w / 100
                x, y = x + layer.offset[0], y + layer.offset[1]
                xr = x * cos + (z + layer.z) * sin
                pts.append(((xr - left) * scale, (top - y) * scale))
            runs, current, key = [], [], None
            idx = prim["indices"]
            for t in range(0, len(idx), 3):
                tri = idx[t:t + 3]
                src = [(prim["uvs"][i][0] * tw, prim["uvs"][i][1] * th) for i in tri]
                dst = [pts[i] for i in tri]
                m = _Affine(src, dst)
                if m is None or _Affine(dst, src) is None:
                    continue
                same = key is not None and all(abs(a - b) < 2e-3 for a, b in zip(m[:4], key[:4])) and \
                    all(abs(a - b) < 0.35 for a, b in zip(m[4:], key[4:]))
                k = key if same else m
                if k is not key and current:
                    runs.append((key, current))
                    current = []
                key = k
                current.append(dst)
            if current:
                runs.append((key, current))
            for m, tris in runs:
                clip += 1
                d = " ".join("M%.2f %.2f L%.2f %.2f L%.2f %.2f Z" % sum(_Grow(t, 0.3 if len(runs) > 1 else 0.0), ())
                             for t in tris)
                defs.append(f'<clipPath id="c{clip}"><path d="{d}"/></clipPath>')
                body.append(f'<g clip-path="url(#c{clip})"><use href="#{images[tex]}" '
                            f'transform="matrix({" ".join("%.5f" % v for v in m)})"/></g>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
            f'<defs>{"".join(defs)}</defs><rect width="{W}" height="{H}" fill="{background}"/>{"".join(body)}</svg>')


def Render(svg_text, out_png):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg_text)
        name = f.name
    try:
        subprocess.run(["rsvg-convert", "--format=png", "-o", out_png, name], check=True)
    finally:
        os.unlink(name)
