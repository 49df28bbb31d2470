"""Meshes of the head: the body (skin with eyelids that close, and the lashes), the eyes, the brows."""
import math

from . import art_body
from . import figure as F
from .layout import MeshBuilder, CulledGrid, RenderAlpha, Svg, World

CLOSED_OVERLAP = 1.2  # how far a closed lid reaches past the lower edge of the opening


def _Uniform(a, b, step):
    n = max(1, int(round((b - a) / step)))
    return [a + (b - a) * k / n for k in range(n + 1)]


def _EyeAt(x):
    for e in F.EYES:
        if e.cx - e.rx <= x <= e.cx + e.rx:
            return e
    return None


def _HeadColumns():
    x, _, w, _ = F.HEAD_BOX
    cols = [c for c in _Uniform(x, x + w, 12.0) if _EyeAt(c) is None]
    for e in F.EYES:
        cols += e.Columns()
    return sorted(set(round(c, 4) for c in cols))


class _Row:
    """A row of the head grid: a constant y, or one of an eye's curves (flat at the corners' height
    between and beside the eyes)."""

    def __init__(self, y=None, curve=None):
        self.y, self.curve = y, curve

    def At(self, x):
        if self.curve is None:
            return self.y
        e = _EyeAt(x)
        return getattr(e, self.curve)(x) if e else F.EYES[0].cy


CURVES = ("Crease", "LinerTop", "Upper", "Lower")


def _HeadRows():
    _, y, _, h = F.HEAD_BOX
    top, bottom = F.EYE_BAND
    rows = [_Row(v) for v in _Uniform(y, top, 12.0)]
    rows += [_Row(curve=c) for c in CURVES]
    rows += [_Row(v) for v in _Uniform(bottom, y + h, 10.0)]
    return rows


def _Closed(curve, x):
    """Where a lid row lies when the eye is shut."""
    e = _EyeAt(x)
    if e is None or curve not in ("Crease", "LinerTop", "Upper"):
        return None
    shut = e.Lower(x) + CLOSED_OVERLAP
    if curve == "Upper":
        return shut
    if curve == "LinerTop":
        return shut - (e.Upper(x) - e.LinerTop(x))
    return e.Crease(x) + 0.12 * (e.Lower(x) - e.Upper(x))


def _Smile(x, y):
    """Design-px lift of the mouth corners for the smile shape."""
    mx, my = F.MOUTH
    dx, dy = (x - mx) / 17.0, (y - my) / 9.0
    reach = math.exp(-((abs(dx) - 1.0) ** 2) * 2.2 - dy * dy * 1.2)
    return -2.4 * reach * min(1.0, dx * dx)


def HeadAndBodyPrimitive():
    b = MeshBuilder(z_offset=-0.005)
    # body first (the head is drawn over the neck), a hair further back, so that a ray through the
    # chin meets the head's triangles before the neck's
    box = F.BODY_BOX
    svg = Svg(int(box[2]), int(box[3]), box, art_body.BodyArt(), art_body.DEFS)
    CulledGrid(b, RenderAlpha(svg, int(box[2]), int(box[3])), box, 13.0, F.BodyUv, tag="body")
    body_vertices = len(b.positions)
    b.z_offset = 0.0
    head_alpha = RenderAlpha(Svg(int(F.HEAD_BOX[2]), int(F.HEAD_BOX[3]), F.HEAD_BOX,
                                 art_body.EyeHolesClip("h") + f'<g clip-path="url(#h)">{art_body.HeadArt()}</g>',
                                 art_body.DEFS), int(F.HEAD_BOX[2]), int(F.HEAD_BOX[3]))
    cols, rows = _HeadColumns(), _HeadRows()
    hx, hy = F.HEAD_BOX[0], F.HEAD_BOX[1]
    closed, smile = {}, {}

    def V(i, j):
        x, y = cols[i], rows[j].At(cols[i])
        key = ("head", i, j)
        if key not in b.keys:
            shut = _Closed(rows[j].curve, x)
            closed[key] = 0.0 if shut is None else shut - y
            smile[key] = _Smile(x, y)
        return b.Vertex(key, (x, y), F.HeadUv(x, y))

    for j in range(len(rows) - 1):
        for i in range(len(cols) - 1):
            xa, xb = cols[i], cols[i + 1]
            ya = min(rows[j].At(xa), rows[j].At(xb))
            yb = max(rows[j + 1].At(xa), rows[j + 1].At(xb))
            in_eye = _EyeAt((xa + xb) / 2) is not None and rows[j].curve and rows[j + 1].curve
            ax0, ax1 = max(0, int(xa - hx) - 2), min(len(head_alpha[0]), int(xb - hx) + 3)
            ay0, ay1 = max(0, int(ya - hy) - 2), min(len(head_alpha), int(yb - hy) + 3)
            touched = any(any(head_alpha[y][ax0:ax1]) for y in range(ay0, ay1))
            if touched or in_eye:
                b.Quad(V(i, j), V(i + 1, j), V(i + 1, j + 1), V(i, j + 1))
    n = len(b.positions)
    smile_t, closed_t = [(0.0, 0.0, 0.0)] * n, [(0.0, 0.0, 0.0)] * n
    for key, index in b.keys.items():
        if key[0] == "head":
            smile_t[index] = (0.0, round(-smile[key] / 100.0, 5), 0.0)
            closed_t[index] = (0.0, round(-closed[key] / 100.0, 5), 0.0)
    return b.Primitive([smile_t, closed_t]), body_vertices


def _Normalise(x, y):
    n = math.hypot(x, y) or 1.0
    return x / n, y / n


def LashPrimitive():
    """A strip along each upper lash line; u runs from the inner to the outer corner, v from the tips
    (0) to the roots (1). Shut, the strip hangs from the closed lid with the tips down."""
    b = MeshBuilder()
    smile_t, closed_t = [], []
    for e in F.EYES:
        # the lashes grow from the top of the lid, not down its steep sides
        cols = [x for x in e.Columns(24) if e.Shape(x) > 0.5]
        if e.side < 0:
            cols = list(reversed(cols))  # inner corner first
        for k, x in enumerate(cols):
            o = k / (len(cols) - 1)
            length = 4.0 + 15.0 * o ** 1.4
            root = (x, e.LinerTop(x) + 1.0)
            h = 0.25
            ny = -(e.LinerTop(x + h) - e.LinerTop(x - h)) / (2 * h)  # slope -> normal (up is -y)
            nx, ny = _Normalise(ny, -1.0)
            nx, ny = _Normalise(nx + e.side * 0.9 * o, ny)
            tip = (x + nx * length, root[1] + ny * length)
            # shut: roots ride on the lid's liner row, tips point down and out
            shut_root_y = e.Lower(x) + CLOSED_OVERLAP - (e.Upper(x) - e.LinerTop(x)) + 1.0
            sx, sy = _Normalise(e.side * (0.3 + 0.5 * o), 1.0)
            shut_tip = (x + sx * length * 0.75, shut_root_y + sy * length * 0.75)
            r = b.Vertex((e.side, k, "root"), root, (o, 1.0))
            t = b.Vertex((e.side, k, "tip"), tip, (o, 0.0))
            for vertex, rest, shut in ((r, root, (x, shut_root_y)), (t, tip, shut_tip)):
                while len(closed_t) <= vertex:
                    closed_t.append(None)
                closed_t[vertex] = (round((shut[0] - rest[0]) / 100.0, 5), round(-(shut[1] - rest[1]) / 100.0, 5), 0.0)
            if k:
                pr, pt = b.keys[(e.side, k - 1, "root")], b.keys[(e.side, k - 1, "tip")]
                b.Quad(pt, t, r, pr)
    smile_t = [(0.0, 0.0, 0.0)] * len(b.positions)
    return b.Primitive([smile_t, closed_t])


EYES_BOX = (230.0, 156.0, 140.0, 74.0)
EYES_SCALE = 4


def EyesPrimitive():
    b = MeshBuilder()
    x0, y0, w, h = EYES_BOX

    def uv(x, y):
        return ((x - x0) / w, (y - y0) / h)

    for e in F.EYES:
        def keep(x, y, e=e):
            u = (x - e.cx) / (e.rx + 7)
            v = (y - e.cy) / ((e.ry_top if y < e.cy else e.ry_bottom) + 7)
            return abs(u) ** 2.4 + abs(v) ** 2.4 <= 1.0
        box = (e.cx - e.rx - 6, e.cy - e.ry_top - 6, 2 * e.rx + 12, e.ry_top + e.ry_bottom + 12)
        cell = box[2] / 12
        alpha = [[0] * int(box[2])] * int(box[3])
        CulledGrid(b, alpha, box, cell, uv, tag=("eye", e.side), keep=keep)
    return b.Primitive()


def BrowsPrimitive(segments=20):
    b = MeshBuilder()
    x0, y0, w, h = F.BROW_BOX

    def uv(p):
        return ((p[0] - x0) / w, (p[1] - y0) / h)

    for brow in F.BROWS:
        for k in range(segments + 1):
            top, bottom = brow.Strip(k / segments)
            t = b.Vertex((brow.side, k, 0), top, uv(top))
            m = b.Vertex((brow.side, k, 1), brow.At(k / segments), uv(brow.At(k / segments)))
            u = b.Vertex((brow.side, k, 2), bottom, uv(bottom))
            if k:
                pt, pm, pu = (b.keys[(brow.side, k - 1, i)] for i in range(3))
                b.Quad(pt, t, m, pm)
                b.Quad(pm, m, u, pu)
    return b.Primitive()
