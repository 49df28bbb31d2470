"""Overlays that make-up pastes into the face texture, placed where the layout's placement masks say:
the lowest, leftmost transparent texel of a placement mask takes the overlay's lower-left corner."""
from . import figure as F
from . import face_layout
from .layout import RenderAlpha


def PlacementOrigin(mask_svg):
    """(x, image row) of the placement texel of a mask (rows counted from the top)."""
    alpha = RenderAlpha(mask_svg, F.TEX, F.TEX)
    for y in range(F.TEX - 1, -1, -1):
        row = alpha[y]
        for x in range(F.TEX):
            if row[x] == 0:
                return x, y
    raise ValueError("the placement mask has no transparent texel")


def _Overlay(origin, width, height, body, defs=""):
    ox, oy = origin
    top = oy - height + 1
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="{ox} {top} {width} {height}">\n<defs>{defs}</defs>\n{F.HeadGroup(body)}\n</svg>\n')


def LipsSize(origin):
    """From the placement texel to past the lips' right and top edges."""
    right, top = F.HeadTexel(321, 243)
    return int(right - origin[0]) + 1, int(origin[1] - top) + 1


def LipsPattern(origin):
    """Grey shading of the lips (tinted by the lipstick: mid grey gives the colour itself)."""
    w, h = LipsSize(origin)
    body = (f'<path d="{F.LIPS_PATH}" fill="#BDBDBD" stroke="#6E6E6E" stroke-width="1.6" stroke-linejoin="round"/>'
            '<path d="M283 251.5 C290 249 296 247.5 300 249.5 C304 247.5 310 249 317 251.5 C310 254.5 290 254.5 283 251.5 Z" fill="#A4A4A4"/>'
            f'<path d="{F.MOUTH_OPEN}" fill="#5A5A5A"/><path d="{F.TEETH}" fill="#FFFFFF"/>'
            f'<path d="{F.MOUTH_LINE}" fill="none" stroke="#4A4A4A" stroke-width="1.8" stroke-linecap="round"/>'
            f'<path d="{F.MOUTH_OPEN}" fill="none" stroke="#4A4A4A" stroke-width="1.2"/>'
            '<path d="M295.5 263.6 C298 264.4 302 264.4 304.5 263.6" fill="none" stroke="#FFFFFF" stroke-width="2" stroke-linecap="round"/>')
    return _Overlay(origin, w, h, body)


def LipGloss(origin):
    w, h = LipsSize(origin)
    body = ('<g fill="#FFFFFF" stroke="none"><ellipse cx="300" cy="263.6" rx="5" ry="1.3" opacity="0.75"/>'
            '<ellipse cx="291" cy="250" rx="3.5" ry="1.4" opacity="0.6"/><ellipse cx="309" cy="250" rx="3.5" ry="1.4" opacity="0.6"/>'
            f'<path d="{F.LIPS_PATH}" opacity="0.18"/></g>')
    return _Overlay(origin, w, h, body)


def EyeShadowPattern():
    """The eye shadow's shape in alpha (the game colours it), on the placement rectangle."""
    x, y, w, h = face_layout.EYE_SHADOW_PATTERN_BOX
    defs = ('<linearGradient id="fade" x1="0" y1="1" x2="0" y2="0"><stop offset="0" stop-color="#FFFFFF" stop-opacity="0.95"/>'
            '<stop offset="0.55" stop-color="#FFFFFF" stop-opacity="0.7"/><stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></linearGradient>')
    body = "".join(f'<path d="{e.Band(lambda v, e=e: e.Crease(v) - 10 * e.Taper(v), e.Upper)}" fill="url(#fade)"/>' for e in F.EYES)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{int(w * F.HEAD_SCALE)}" height="{int(h * F.HEAD_SCALE)}" '
            f'viewBox="{x} {y} {w} {h}">\n<defs>{defs}</defs>\n{body}\n</svg>\n')


def _Heart(x, y, s, colour):
    return (f'<path transform="translate({x} {y}) scale({s})" d="M0 -2 C-2 -6 -8 -6 -8 -1 C-8 3 -3 6 0 9 '
            f'C3 6 8 3 8 -1 C8 -6 2 -6 0 -2 Z" fill="{colour}" stroke="#5B2A5E" stroke-width="{0.9 / s:.2f}"/>')


def _Star(x, y, r, colour):
    import math
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.45
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    return f'<path d="{F.Poly(pts)}" fill="{colour}" stroke="#5B2A5E" stroke-width="0.9" stroke-linejoin="round"/>'


FACE_PAINTS = {
    "hearts": lambda: _Heart(246, 236, 0.9, "#F26D9D") + _Heart(354, 236, 0.9, "#F26D9D") + _Heart(262, 248, 0.5, "#FFB3CE"),
    "stars": lambda: _Star(370, 222, 6, "#F5C242") + _Star(378, 238, 3.5, "#FFE08A") + _Star(362, 244, 2.5, "#FFFFFF"),
    "flowers": lambda: "".join(
        f'<g transform="translate({x} {y})"><g fill="{c}" stroke="#5B2A5E" stroke-width="0.8">'
        '<circle cx="0" cy="-3.4" r="2.6"/><circle cx="3.4" cy="0" r="2.6"/><circle cx="0" cy="3.4" r="2.6"/>'
        '<circle cx="-3.4" cy="0" r="2.6"/></g><circle r="1.8" fill="#F5C242"/></g>'
        for x, y, c in ((238, 240, "#C9B2F0"), (250, 250, "#F7A8C4"), (362, 240, "#A8E6CF"))),
}


def FacePaint(origin, name):
    """A face-paint picture from the placement texel up over the face."""
    right, top = F.HeadTexel(392, 110)
    w, h = int(right - origin[0]) + 1, int(origin[1] - top) + 1
    return _Overlay(origin, w, h, FACE_PAINTS[name]())
