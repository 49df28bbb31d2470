"""Textures of the eyes (one per eye colour), the lashes and the brows."""
import math

from . import figure as F
from .layout import OUTLINE, Svg
from .mesh_face import EYES_BOX, EYES_SCALE

# light, mid, dark of the iris
EYE_COLOURS = {
    "violet": ("#E2D0FF", "#9D76D6", "#4E2A73"),
    "blue": ("#D2EAFF", "#5C9BE0", "#1F3F7A"),
    "green": ("#D6F6DE", "#54B47F", "#1E5A3E"),
    "brown": ("#F4D9BC", "#A8703F", "#4A2A14"),
    "hazel": ("#F1E6B2", "#A69A44", "#55461A"),
    "grey": ("#EEF2F6", "#8C9CAC", "#3C4650"),
    "pink": ("#FFD6E8", "#E27BAA", "#7A2350"),
    "teal": ("#CFF5F1", "#3FB0A6", "#15524D"),
}


def EyesSvg(name):
    light, mid, dark = EYE_COLOURS[name]
    defs = (f'<radialGradient id="iris" cx="0.5" cy="0.72" r="0.75"><stop offset="0" stop-color="{light}"/>'
            f'<stop offset="0.5" stop-color="{mid}"/><stop offset="1" stop-color="{dark}"/></radialGradient>'
            '<linearGradient id="white" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#C9B6EC"/>'
            '<stop offset="0.42" stop-color="#FFFFFF"/><stop offset="1" stop-color="#FFFFFF"/></linearGradient>')
    body = [f'<rect x="{EYES_BOX[0]}" y="{EYES_BOX[1]}" width="{EYES_BOX[2]}" height="{EYES_BOX[3]}" fill="url(#white)"/>']
    for e in F.EYES:
        cx, cy = e.cx + e.side * -1.0, e.cy + 3.0
        body.append(
            f'<circle cx="{cx}" cy="{cy}" r="21.5" fill="url(#iris)"/>'
            f'<circle cx="{cx}" cy="{cy}" r="21.5" fill="none" stroke="{dark}" stroke-width="2.2"/>'
            f'<path d="M{cx - 15} {cy + 10} A17 17 0 0 0 {cx + 15} {cy + 10}" fill="none" stroke="{light}" '
            'stroke-width="3" stroke-linecap="round" opacity="0.8"/>'
            f'<circle cx="{cx}" cy="{cy + 1.5}" r="9.5" fill="#2E1236"/>'
            f'<clipPath id="irisClip{e.side}"><circle cx="{cx}" cy="{cy}" r="21.5"/></clipPath>'
            f'<path clip-path="url(#irisClip{e.side})" d="M{cx - 24} {cy - 30} H{cx + 24} V{cy - 12} C{cx + 14} {cy - 22} {cx - 14} {cy - 22} {cx - 24} {cy - 12} Z" '
            f'fill="{dark}" opacity="0.22"/>'
            f'<circle cx="{cx - 7.5}" cy="{cy - 8}" r="7" fill="#FFFFFF"/>'
            f'<circle cx="{cx + 8}" cy="{cy + 10}" r="3" fill="#FFFFFF"/>'
            f'<circle cx="{cx + 9}" cy="{cy - 11}" r="1.8" fill="#FFFFFF" opacity="0.9"/>')
    w, h = int(EYES_BOX[2] * EYES_SCALE), int(EYES_BOX[3] * EYES_SCALE)
    return Svg(w, h, EYES_BOX, "".join(body), defs)


# Lash textures: u across the lid from the inner (left) to the outer corner (right), v from the tips
# (top) to the roots (bottom). `count` lashes, each `curl`-ed toward the outer corner.
LASHES = {
    "natural": {"count": 3, "start": 0.62, "width": 13.0, "curl": 0.6, "band": 22},
    "long": {"count": 5, "start": 0.4, "width": 12.0, "curl": 0.7, "band": 26},
    "doll": {"count": 8, "start": 0.12, "width": 10.0, "curl": 0.45, "band": 28},
    "wing": {"count": 2, "start": 0.7, "width": 18.0, "curl": 1.0, "band": 34},
}


def LashesSvg(name):
    p = LASHES[name]
    W, H = 512, 128
    shapes = [f'<path d="M0 {H} L0 {H - p["band"] * 0.5} C{W * 0.3} {H - p["band"]} {W * 0.7} {H - p["band"]} '
              f'{W} {H - p["band"] * 1.2} L{W} {H} Z" fill="{OUTLINE}"/>']
    for i in range(p["count"]):
        t = p["start"] + (1 - p["start"]) * (i + 0.5) / p["count"]
        x = t * W
        height = H * (0.45 + 0.55 * t)
        bend = p["curl"] * 60 * (0.4 + t)
        w = p["width"] * (0.7 + 0.6 * t)
        tip = (x + bend, H - height)
        shapes.append(f'<path d="M{x - w} {H} C{x - w} {H - height * 0.5} {tip[0] - bend * 0.2} {tip[1] + 8} '
                      f'{tip[0]} {tip[1]} C{tip[0] - bend * 0.1} {tip[1] + 12} {x + w} {H - height * 0.45} '
                      f'{x + w} {H} Z" fill="{OUTLINE}"/>')
    return Svg(W, H, (0, 0, W, H), "".join(shapes))


# Brows: a thickness profile along the arch (inner end first), and a colour.
BROW_STYLES = {
    "soft": {"inner": 4.2, "peak": 3.6, "outer": 1.6, "colour": "#7E4068"},
    "bold": {"inner": 6.5, "peak": 5.5, "outer": 2.4, "colour": "#6A3358"},
    "thin": {"inner": 2.6, "peak": 2.4, "outer": 1.2, "colour": "#8A4C74"},
    "straight": {"inner": 5.0, "peak": 4.2, "outer": 2.0, "colour": "#7E4068", "flat": 5.0},
    "blonde": {"inner": 4.6, "peak": 3.8, "outer": 1.8, "colour": "#C9965A"},
    "dark": {"inner": 5.0, "peak": 4.2, "outer": 1.8, "colour": "#3E1E33"},
}


def BrowsSvg(name):
    s = BROW_STYLES[name]
    shapes = []
    for brow in F.BROWS:
        top, bottom = [], []
        n = 28
        for k in range(n + 1):
            t = k / n
            half = (s["inner"] * (1 - t) ** 2 + 2 * s["peak"] * t * (1 - t) + s["outer"] * t * t) / 2
            if k == 0:
                half *= 0.8
            (x, y), (nx, ny) = brow.At(t), brow.Normal(t)
            y += s.get("flat", 0) * math.sin(math.pi * t) * 0.6
            top.append((x + nx * half, y + ny * half))
            bottom.append((x - nx * half, y - ny * half))
        path = F.Poly(top + list(reversed(bottom)))
        shapes.append(f'<path d="{path}" fill="{s["colour"]}" stroke="{s["colour"]}" stroke-width="0.8" '
                      'stroke-linejoin="round"/>')
    w, h = int(F.BROW_BOX[2] * 4), int(F.BROW_BOX[3] * 4)
    return Svg(w, h, F.BROW_BOX, "".join(shapes))
