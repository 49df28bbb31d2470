"""Contact sheets of the heroine: her whole figure, each garment slot, the face with its masks."""
import os
import subprocess

from . import preview
from .layout import Z_BODY, Z_EYEBROWS, Z_EYES

MESHES, ART = "content/meshes/heroine", "content/art/heroine"


class Baker:
    """Bakes content/art/heroine SVGs the way the build does (rsvg-convert at their own size)."""

    def __init__(self, root, cache):
        self.root, self.cache = root, cache

    def Png(self, name):
        src = os.path.join(self.root, ART, name + ".svg")
        out = os.path.join(self.cache, name + ".png")
        if not os.path.exists(out) or os.path.getmtime(out) < os.path.getmtime(src):
            os.makedirs(os.path.dirname(out), exist_ok=True)
            subprocess.run(["rsvg-convert", "--format=png", "-o", out, src], check=True)
        return out


def FaceLayers(root, bake, blink=0.0, eyes="violet", brows="soft", lashes="natural"):
    m = lambda n: os.path.join(root, MESHES, n + ".gltf")
    return [
        preview.Layer(m("chick_eyes"), [bake.Png(f"eyes_{eyes}")], Z_EYES),
        preview.Layer(m("chick_body01"), [bake.Png("face"), bake.Png(f"lashes_{lashes}")], Z_BODY, (0, blink)),
        preview.Layer(m("chick_eyebrows"), [bake.Png(f"eyebrows_{brows}")], Z_EYEBROWS),
    ]


def Mesh(root, name):
    return os.path.join(root, MESHES, name + ".gltf")


def Compose(cells, out_png, columns, label_px=22):
    """Lays rendered cell PNGs (path, label) out on one sheet with labels under each."""
    import base64
    sizes = [preview.PngSize(p) for p, _ in cells]
    cw, ch = max(s[0] for s in sizes), max(s[1] for s in sizes)
    rows = (len(cells) + columns - 1) // columns
    W, H = columns * cw, rows * (ch + label_px)
    parts = [f'<rect width="{W}" height="{H}" fill="#FFFFFF"/>']
    for i, (path, label) in enumerate(cells):
        x, y = (i % columns) * cw, (i // columns) * (ch + label_px)
        with open(path, "rb") as f:
            data = base64.b64encode(f.read()).decode()
        w, h = preview.PngSize(path)
        parts.append(f'<image x="{x}" y="{y}" width="{w}" height="{h}" href="data:image/png;base64,{data}"/>'
                     f'<text x="{x + cw / 2}" y="{y + ch + label_px - 6}" font-family="sans-serif" font-size="15" '
                     f'text-anchor="middle" fill="#5B2A5E">{label}</text>')
    preview.Render(f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}">{"".join(parts)}</svg>', out_png)


def _ReadJson(path):
    import json
    with open(path) as f:
        text = f.read()
    lines = [l for l in text.splitlines() if not l.lstrip().startswith("//")]
    return json.loads("\n".join(lines))


class Figure:
    """Her template as layers: every active object with a mesh, placed at its summed depth."""

    def __init__(self, root, bake):
        self.root, self.bake = root, bake
        self.template = _ReadJson(os.path.join(root, "content/templates/heroine/Chick.json"))

    def Texture(self, material_ref):
        name = material_ref.split(":", 1)[1]
        mat = _ReadJson(os.path.join(self.root, "content/materials", name + ".json"))
        return self.bake.Png(mat["texture"].split(":", 1)[1].split("/", 1)[1])

    def Layers(self, show=None, hide=(), materials=None, blink=0.0, smile=0.0):
        """show: {holder: child name or None}; materials: {object name: material ref} to swap."""
        show, materials = show or {}, materials or {}
        layers = []

        def walk(o, z, parent):
            if parent in show:
                active = o["name"] == show[parent]
            else:
                active = o.get("active", True)
            if not active or o["name"] in hide:
                return
            z += o.get("transform", {}).get("position", [0, 0, 0])[2]
            for c in o.get("components", []):
                mesh = c.get("sharedMesh") if c["type"] == "SkinnedMeshRenderer" else None
                if c["type"] == "MeshFilter":
                    mesh = c["mesh"]
                if not mesh:
                    continue
                renderer = c if c["type"] == "SkinnedMeshRenderer" else next(
                    r for r in o["components"] if r["type"] == "MeshRenderer")
                mats = list(renderer["materials"])
                if o["name"] in materials:
                    mats[0] = materials[o["name"]]
                weights = (smile, blink) if c["type"] == "SkinnedMeshRenderer" else ()
                layers.append(preview.Layer(os.path.join(self.root, "content/meshes", mesh.split(":", 1)[1] + ".gltf"),
                                            [self.Texture(m) for m in mats], z, weights))
            for child in o.get("children", []):
                walk(child, z, o["name"])

        walk(self.template, 0.0, None)
        return layers

    def Holder(self, name):
        def find(o):
            if o["name"] == name and "components" not in o:
                return o
            for c in o.get("children", []):
                r = find(c)
                if r:
                    return r
        return find(self.template)
