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
    return TemplateProblems(root) + MaskProblems(root) + AnchorProblems(root)
