"""The face regions on the face texture, all from one layout SVG (content/art/heroine/face_layout.svg).

Each region is a group of the layout, named by its id. A mask shows one group: make-up may paint
where a mask is transparent (alpha 0) and nowhere else, and a placement mask's lowest, leftmost
transparent texel is where an overlay's lower-left corner lands. The region pictures show the same
group white on transparent, for tests and overlays.
"""
import copy
import math
import xml.etree.ElementTree as ET

from . import figure as F

SVG_NS = "http://www.w3.org/2000/svg"
ET.register_namespace("", SVG_NS)

# id: (colour in the layout picture, what it is)
REGIONS = {
    "lips": ("#E8567F", "the lips"),
    "eye_shadows": ("#9B6BDB", "lids and the eye-shadow area above them"),
    "eye_shadow_pattern": ("#6FA8DC", "placement of the eye-shadow overlay (a rectangle)"),
    "blushes": ("#F59AB8", "the cheeks"),
    "eye_liners": ("#3D1F4A", "the liner band along the upper lash line, its wing and the lower lash line"),
    "brows": ("#B5835A", "under the brows (the brow mesh has its own texture)"),
    "face_paint": ("#7FD6B4", "face paint; also where lipstick and gloss overlays are placed"),
}
EYE_SHADOW_PATTERN_BOX = (225.0, 140.0, 150.0, 60.0)  # design px; 480 x 192 texels


def _EyeShadows():
    # stops short of the opening: a painted texel there would turn the see-through opening opaque
    return "".join(f'<path d="{e.Band(lambda x, e=e: e.Crease(x) - 9 * e.Taper(x), lambda x, e=e: e.Upper(x) - 1.0)}"/>'
                   for e in F.EYES)


def _Blushes():
    """The cheeks: ellipses whose tops stay below the eye openings."""
    out = []
    for cx, cy, rx, ry in F.CHEEKS:
        pts = []
        for k in range(64):
            a = 2 * math.pi * k / 64
            x, y = cx + (rx + 8) * math.cos(a), cy + 2 + (ry + 5) * math.sin(a)
            for e in F.EYES:
                if e.cx - e.rx <= x <= e.cx + e.rx:
                    y = max(y, e.Lower(x) + 4.0)
            pts.append((x, y))
        out.append(f'<path d="{F.Poly(pts)}"/>')
    return "".join(out)


def _Liners():
    out = []
    for e in F.EYES:
        out.append(f'<path d="{e.Band(lambda x, e=e: e.LinerTop(x) - 2.5 * e.Taper(x), lambda x, e=e: e.Upper(x) - 0.8)}"/>')
        ox = e.cx + e.side * e.rx
        wx, wy = e.WingTip()
        out.append(f'<path d="{F.Poly([(ox - e.side * 8, e.Upper(ox - e.side * 8) - 4), (wx + e.side * 2, wy - 2), (ox + e.side * 1, e.cy + 1), (ox, e.cy - 2)])}"/>')
        out.append(f'<path d="{e.Band(lambda x, e=e: e.Lower(x) + 1.0, lambda x, e=e: e.Lower(x) + 3.2 * e.Taper(x))}"/>')
    return "".join(out)


def _FaceOutline(samples=24):
    """The face outline as design-space points (its cubic segments sampled)."""
    import re
    nums = [float(v) for v in re.findall(r"-?[0-9.]+", F.FACE_PATH_P)]
    pts, cur = [], (nums[0], nums[1])
    for i in range(2, len(nums) - 5, 6):
        c1, c2, end = (nums[i], nums[i + 1]), (nums[i + 2], nums[i + 3]), (nums[i + 4], nums[i + 5])
        for k in range(samples):
            t = k / samples
            a, b, c, d = (1 - t) ** 3, 3 * t * (1 - t) ** 2, 3 * t * t * (1 - t), t ** 3
            pts.append(tuple(a * cur[j] + b * c1[j] + c * c2[j] + d * end[j] for j in range(2)))
        cur = end
    return [(111 + 0.9 * x, -24.4 + 0.9 * y) for x, y in pts]


def _ClipAbove(pts, limit):
    """The polygon's part with y <= limit (one half-plane of Sutherland-Hodgman)."""
    out = []
    for i, p in enumerate(pts):
        q = pts[(i + 1) % len(pts)]
        if p[1] <= limit:
            out.append(p)
        if (p[1] <= limit) != (q[1] <= limit):
            t = (limit - p[1]) / (q[1] - p[1])
            out.append((p[0] + (q[0] - p[0]) * t, limit))
    return out


def _FacePaint():
    """The face above FACE_PAINT_BOTTOM, inset from the outline, without the eye openings. Its bottom
    edge is straight, so its lowest row starts at a well-defined texel (the placement origin)."""
    face = _ClipAbove(_FaceOutline(), F.FACE_PAINT_BOTTOM)
    cx = sum(x for x, _ in face) / len(face)
    face = [(cx + (x - cx) * 0.97, y) for x, y in face]  # stay inside the outline's stroke
    holes = []
    for e in F.EYES:
        grown = F.Eye(e.side)
        grown.rx, grown.ry_top, grown.ry_bottom = e.rx + 2, e.ry_top + 2, e.ry_bottom + 2
        holes.append(grown.ContourPath())
    # A speck at the texture's left edge on the same lowest row (outside the drawn face, where no
    # triangle shows it) puts the placement origin at column 0, so overlays can reach the whole face.
    x, b = F.HEAD_BOX[0], F.FACE_PAINT_BOTTOM
    anchor = f'<rect x="{x}" y="{b - 1.5}" width="1.5" height="1.5"/>'
    return f'<path fill-rule="evenodd" d="{F.Poly(face)} {" ".join(holes)}"/>' + anchor


def _Group(ident, inner):
    return f'<g id="{ident}">{inner}</g>'


def LayoutSvg():
    x, y, w, h = EYE_SHADOW_PATTERN_BOX
    parts = {
        "lips": f'<path d="{F.LIPS_PATH}" stroke-width="2.4" stroke-linejoin="round"/>',
        "eye_shadows": _EyeShadows(),
        "eye_shadow_pattern": f'<rect x="{x}" y="{y}" width="{w}" height="{h}"/>',
        "blushes": _Blushes(),
        "eye_liners": _Liners(),
        "brows": "".join(f'<path d="{b.Outline()}"/>' for b in F.BROWS),
        "face_paint": _FacePaint(),
    }
    groups = []
    for ident, (colour, what) in REGIONS.items():
        groups.append(f'<!-- {what} -->\n' + F.HeadGroup(
            f'<g id="{ident}" fill="{colour}" stroke="{colour}" stroke-width="0" opacity="0.6">{parts[ident]}</g>'))
    return (f'<svg xmlns="{SVG_NS}" width="{F.TEX}" height="{F.TEX}" viewBox="0 0 {F.TEX} {F.TEX}">\n'
            '<!-- Face regions on the face texture (texture pixels). Made by tools/make_heroine.py; the masks\n'
            '     under masks/ and regions/ are made from these groups, one group each. -->\n'
            + "\n".join(groups) + "\n</svg>\n")


def _FindGroup(root, ident):
    for parent in root.iter():
        for child in list(parent):
            if child.get("id") == ident:
                return parent, child
    raise KeyError(f"face_layout.svg has no group \"{ident}\"")


def _OneGroup(layout_text, ident, colour):
    """The layout's transform wrapper of group `ident`, with the group's paint set to `colour`."""
    root = ET.fromstring(layout_text)
    wrapper, group = _FindGroup(root, ident)
    group = copy.deepcopy(group)
    for attr in ("fill", "stroke"):
        group.set(attr, colour)
    group.set("opacity", "1")
    group.set("shape-rendering", "crispEdges")
    wrapper = copy.deepcopy(wrapper)
    for child in list(wrapper):
        wrapper.remove(child)
    wrapper.append(group)
    return ET.tostring(wrapper, encoding="unicode")


def MaskSvg(layout_text, ident):
    """Opaque white everywhere but the region, which is transparent: where make-up may paint.
    (A filter cuts the region out, so its edge stays as crisp as the region's own picture.)"""
    t = F.TEX
    return (f'<svg xmlns="{SVG_NS}" width="{t}" height="{t}" viewBox="0 0 {t} {t}">\n'
            f'<!-- Mask "{ident}" from face_layout.svg: make-up paints where this is transparent. -->\n'
            f'<defs><filter id="cut" filterUnits="userSpaceOnUse" x="0" y="0" width="{t}" height="{t}">'
            '<feFlood flood-color="#FFFFFF" flood-opacity="1"/>'
            '<feComposite in2="SourceGraphic" operator="out"/></filter></defs>\n'
            f'<g filter="url(#cut)">{_OneGroup(layout_text, ident, "#000000")}</g>\n</svg>\n')


def RegionSvg(layout_text, ident):
    """The region white on transparent."""
    t = F.TEX
    return (f'<svg xmlns="{SVG_NS}" width="{t}" height="{t}" viewBox="0 0 {t} {t}">\n'
            f'<!-- Region "{ident}" from face_layout.svg, white on transparent. -->\n'
            f'{_OneGroup(layout_text, ident, "#FFFFFF")}\n</svg>\n')
