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


def _Sampler(path):
    from .png_alpha import ReadRgba
    w, h, rows = ReadRgba(path)

    def sample(u, v):
        """Bilinear, premultiplied: (r, g, b, a) with r, g, b in 0..255 times a."""
        x, y = u * w - 0.5, v * h - 0.5
        x0, y0 = math.floor(x), math.floor(y)
        fx, fy = x - x0, y - y0
        out = [0.0, 0.0, 0.0, 0.0]
        for dx, dy, wt in ((0, 0, (1 - fx) * (1 - fy)), (1, 0, fx * (1 - fy)), (0, 1, (1 - fx) * fy), (1, 1, fx * fy)):
            if wt <= 0:
                continue
            xx, yy = min(w - 1, max(0, x0 + dx)), min(h - 1, max(0, y0 + dy))
            r = rows[yy]
            a = r[xx * 4 + 3] / 255.0 * wt
            out[0] += r[xx * 4] * a
            out[1] += r[xx * 4 + 1] * a
            out[2] += r[xx * 4 + 2] * a
            out[3] += a
        return out
    return sample


def Raster(layers, view, scale, out_png, background=(251, 234, 242)):
    """Draws the layers pixel by pixel as the engine does (painter's order, bilinear, alpha), without
    the clipping seams of the SVG preview; slow, for small close-ups such as the eyes."""
    import struct
    import zlib
    left, top, width, height = view
    W, H = int(width * scale), int(height * scale)
    img = [[list(background) for _ in range(W)] for _ in range(H)]
    for layer in sorted(layers, key=lambda l: l.z):
        for pi, prim in enumerate(LoadMesh(layer.mesh)):
            tex = layer.textures[pi] if pi < len(layer.textures) else None
            if not tex:
                continue
            sample = _Sampler(tex)
            pts = []
            for vi, (x, y, z) in enumerate(prim["positions"]):
                for ti, w in enumerate(layer.weights):
                    if w and ti < len(prim["targets"]):
                        x += prim["targets"][ti][vi][0] * w / 100
                        y += prim["targets"][ti][vi][1] * w / 100
                pts.append(((x - left) * scale, (top - y) * scale))
            idx, uvs = prim["indices"], prim["uvs"]
            for t in range(0, len(idx), 3):
                a, b, c = idx[t:t + 3]
                pa, pb, pc = pts[a], pts[b], pts[c]
                d = (pb[0] - pa[0]) * (pc[1] - pa[1]) - (pc[0] - pa[0]) * (pb[1] - pa[1])
                if abs(d) < 1e-9:
                    continue
                x0, x1 = max(0, int(min(pa[0], pb[0], pc[0]))), min(W - 1, int(max(pa[0], pb[0], pc[0])) + 1)
                y0, y1 = max(0, int(min(pa[1], pb[1], pc[1]))), min(H - 1, int(max(pa[1], pb[1], pc[1])) + 1)
                for y in range(y0, y1 + 1):
                    py = y + 0.5
                    for x in range(x0, x1 + 1):
                        px = x + 0.5
                        l1 = ((pb[0] - px) * (pc[1] - py) - (pc[0] - px) * (pb[1] - py)) / d
                        l2 = ((pc[0] - px) * (pa[1] - py) - (pa[0] - px) * (pc[1] - py)) / d
                        l3 = 1 - l1 - l2
                        if l1 < -1e-7 or l2 < -1e-7 or l3 < -1e-7:
                            continue
                        s = sample(l1 * uvs[a][0] + l2 * uvs[b][0] + l3 * uvs[c][0],
                                   l1 * uvs[a][1] + l2 * uvs[b][1] + l3 * uvs[c][1])
                        if s[3] <= 0:
                            continue
                        o = img[y][x]
                        img[y][x] = [s[0] + o[0] * (1 - s[3]), s[1] + o[1] * (1 - s[3]), s[2] + o[2] * (1 - s[3])]
    raw = b"".join(b"\x00" + bytes(int(max(0, min(255, c + 0.5))) for px in row for c in px) for row in img)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(out_png, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
