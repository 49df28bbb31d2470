"""List icons of the wardrobe, made from each item's own mesh and texture.

An icon shows the texture SVG clipped to the triangles of the mesh as the mesh maps it (each
triangle's texture coordinates, in the texture's design-space box), so an icon shows exactly what
she wears and cannot drift from the garment: a changed mesh or texture changes its icon on the next
run, and the check compares every committed icon with a fresh one.
"""
import os
import re

from .preview import LoadMesh

MESHES, ART = "content/meshes/heroine", "content/art/heroine"
ICONS = f"{ART}/icons"
SIZE = 128  # px; the list entry shows it at 120 x 120
MARGIN = 0.07  # share of the icon left free around the garment

_SVG = re.compile(r'<svg[^>]*viewBox="([-\d.\s]+)"[^>]*>\s*<defs>(.*?)</defs>(.*)</svg>\s*$', re.S)


def _Texture(root, texture):
    with open(os.path.join(root, ART, texture + ".svg")) as f:
        text = f.read()
    m = _SVG.match(text)
    if not m:
        raise ValueError(f"{ART}/{texture}.svg: expected one <svg> with a viewBox and <defs>")
    box = tuple(float(v) for v in m.group(1).split())
    return box, m.group(2), m.group(3)


def _Prefixed(text, prefix):
    """Ids of one layer made unique, so two layers' gradients and clips never meet."""
    text = re.sub(r'id="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', text)
    return re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{prefix}{m.group(1)})", text)


def _Clip(root, mesh, box):
    """The mesh's triangles as one path in the texture's design space, and their bounds."""
    x0, y0, w, h = box
    parts, xs, ys = [], [], []
    for prim in LoadMesh(os.path.join(root, MESHES, mesh + ".gltf")):
        uv, idx = prim["uvs"], prim["indices"]
        for t in range(0, len(idx), 3):
            pts = [(x0 + uv[i][0] * w, y0 + uv[i][1] * h) for i in idx[t:t + 3]]
            xs += [p[0] for p in pts]
            ys += [p[1] for p in pts]
            parts.append("M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in pts) + "Z")
    if not parts:
        raise ValueError(f"{MESHES}/{mesh}.gltf: no triangles")
    return "".join(parts), (min(xs), min(ys), max(xs), max(ys))


def _Layer(root, mesh, texture, prefix):
    box, defs, body = _Texture(root, texture)
    path, bounds = _Clip(root, mesh, box)
    clip = f'<clipPath id="{prefix}mesh"><path d="{path}"/></clipPath>'
    return _Prefixed(defs, prefix) + clip, f'<g clip-path="url(#{prefix}mesh)">{_Prefixed(body, prefix)}</g>', bounds


def IconSvg(root, layers, ghost_head=False):
    """layers: [(mesh, texture)] back to front. A hairstyle's icon shows a pale head under it."""
    defs, bodies, bounds = "", "", []
    for n, (mesh, texture) in enumerate(layers):
        d, b, r = _Layer(root, mesh, texture, f"l{n}")
        defs, bodies = defs + d, bodies + b
        bounds.append(r)
        if ghost_head and n == 0 and len(layers) > 1:
            bodies += ('<ellipse cx="300" cy="190" rx="98" ry="104" fill="#FFE9DE" stroke="#E8C6B8" '
                       'stroke-width="3" opacity="0.9"/>')
            bounds.append((200, 84, 400, 296))
    x0, y0 = min(b[0] for b in bounds), min(b[1] for b in bounds)
    x1, y1 = max(b[2] for b in bounds), max(b[3] for b in bounds)
    side = max(x1 - x0, y1 - y0) / (1 - 2 * MARGIN)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    view = f"{cx - side / 2:.1f} {cy - side / 2:.1f} {side:.1f} {side:.1f}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="{view}">\n'
            f"<!-- made by tools/make_heroine.py from the mesh and texture of {layers[-1][1]} -->\n"
            f"<defs>{defs}</defs>\n{bodies}\n</svg>\n")


def Layers(mesh, material, hair):
    """What an item's icon draws: a hairstyle's back mesh first, then the item's own mesh."""
    if hair:
        return [(f"{mesh}_back", f"{mesh}_back"), (mesh, material)]
    return [(mesh, material)]


def Rel(material):
    return f"{ICONS}/{material}.svg"
