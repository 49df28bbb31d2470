"""Checks of the written content beyond single meshes: the template's references, the masks, and
the placement speck that must stay off every drawn triangle."""
import json
import os

from . import face_layout
from . import figure as F
from .layout import RenderAlpha
from .preview import LoadMesh


def _Json(path):
    with open(path) as f:
        return json.loads("\n".join(l for l in f.read().splitlines() if not l.lstrip().startswith("//")))


def _Refs(value):
    if isinstance(value, dict):
        for v in value.values():
            yield from _Refs(v)
    elif isinstance(value, list):
        for v in value:
            yield from _Refs(v)
    elif isinstance(value, str) and ":" in value and value.split(":", 1)[0] in ("mesh", "material", "animator"):
        yield value


def TemplateProblems(root):
    where = "content/templates/heroine/Chick.json"
    problems = []
    template = _Json(os.path.join(root, where))
    files = {"mesh": "content/meshes/{}.gltf", "material": "content/materials/{}.json", "animator": "content/animators/{}.json"}
    for ref in sorted(set(_Refs(template))):
        kind, name = ref.split(":", 1)
        path = os.path.join(root, files[kind].format(name))
        if not os.path.exists(path):
            problems.append(f"{where}: {ref} has no file {files[kind].format(name)}")
        elif kind == "material":
            texture = _Json(path).get("texture", "")
            svg = os.path.join(root, "content/art", texture.split(":", 1)[-1] + ".svg")
            if not texture.startswith("texture:") or not os.path.exists(svg):
                problems.append(f"{files[kind].format(name)}: texture {texture!r} has no SVG under content/art")
    return problems


def MaskProblems(root):
    problems = []
    for ident in face_layout.REGIONS:
        rel = f"content/art/heroine/masks/{ident}.svg"
        with open(os.path.join(root, rel)) as f:
            alpha = RenderAlpha(f.read(), F.TEX, F.TEX)
        values = {v for row in alpha for v in row}
        if not values <= {0, 255} or 0 not in values:
            problems.append(f"{rel}: a mask needs transparent texels and crisp edges (alpha 0 or 255 only)")
    return problems


def _Inside(p, a, b, c):
    def side(p, q, r):
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
    s = (side(a, b, p), side(b, c, p), side(c, a, p))
    return all(v >= 0 for v in s) or all(v <= 0 for v in s)


def AnchorProblems(root):
    """The face-paint placement speck sits at the texture's left edge; no drawn triangle may show it."""
    x, b = F.HEAD_BOX[0], F.FACE_PAINT_BOTTOM
    uv = F.HeadUv(x + 0.75, b - 0.75)
    skin = LoadMesh(os.path.join(root, "content/meshes/heroine/chick_body01.gltf"))[0]
    idx = skin["indices"]
    for t in range(0, len(idx), 3):
        a, bb, c = (skin["uvs"][i] for i in idx[t:t + 3])
        if _Inside(uv, a, bb, c):
            return [f"chick_body01: triangle {t // 3} shows the face-paint placement speck at uv {uv}"]
    return []


def All(root):
    return TemplateProblems(root) + MaskProblems(root) + AnchorProblems(root) + RayProblems(root)


def RayUv(prim, weights, x, y):
    """Texture coordinate (glTF, v down) where a ray down -z through world (x, y) first meets the
    primitive in its posed shape, or None: what the game's collider answers, in miniature."""
    pos = []
    for vi, (px, py, pz) in enumerate(prim["positions"]):
        for ti, w in enumerate(weights):
            dx, dy, dz = prim["targets"][ti][vi]
            px, py, pz = px + dx * w / 100, py + dy * w / 100, pz + dz * w / 100
        pos.append((px, py, pz))
    best = None
    idx = prim["indices"]
    for t in range(0, len(idx), 3):
        a, b, c = (pos[i] for i in idx[t:t + 3])
        d = (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])
        if abs(d) < 1e-12:
            continue
        l1 = ((b[0] - x) * (c[1] - y) - (c[0] - x) * (b[1] - y)) / d
        l2 = ((c[0] - x) * (a[1] - y) - (a[0] - x) * (c[1] - y)) / d
        l3 = 1 - l1 - l2
        if min(l1, l2, l3) < 0:
            continue
        z = l1 * a[2] + l2 * b[2] + l3 * c[2]
        if best is None or z > best[0]:
            i, j, k = idx[t:t + 3]
            uv = tuple(l1 * prim["uvs"][i][n] + l2 * prim["uvs"][j][n] + l3 * prim["uvs"][k][n] for n in range(2))
            best = (z, uv)
    return best[1] if best else None


def RayProblems(root):
    """A ray at her lips lands in the lips region; with the eyes shut, a ray at an eye lands on the lid."""
    from .layout import World
    skin = LoadMesh(os.path.join(root, "content/meshes/heroine/chick_body01.gltf"))[0]
    regions = {}

    def inside(ident, uv):
        if ident not in regions:
            with open(os.path.join(root, f"content/art/heroine/regions/{ident}.svg")) as f:
                regions[ident] = RenderAlpha(f.read(), F.TEX, F.TEX)
        return uv is not None and regions[ident][int(uv[1] * F.TEX)][int(uv[0] * F.TEX)] > 0

    problems = []
    x, y, _ = World(*F.MOUTH)
    uv = RayUv(skin, (0, 0), x, y)
    if not inside("lips", uv):
        problems.append(f"chick_body01: a ray at the lips ({x}, {y}) meets uv {uv}, outside the lips region")
    for e in F.EYES:
        x, y, _ = World(e.cx, e.cy)
        uv = RayUv(skin, (0, 100), x, y)
        if not inside("eye_shadows", uv):
            problems.append(f"chick_body01: shut, a ray at the eye ({x}, {y}) meets uv {uv}, not the lid")
    return problems
