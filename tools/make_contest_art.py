#!/usr/bin/env python3
"""Writes the contest's photos as SVG: six rival heroines, each in front of her own backdrop, and the
heroine's portrait that stands in for the photo shoot. Standard library only, deterministic; the output
is committed under content/art/contest/ (the build bakes it to PNG).

    tools/make_contest_art.py            # rewrite the SVGs
    tools/make_contest_art.py --check    # fail when a committed SVG differs from what this writes
"""
import math
import pathlib
import sys

OUT = pathlib.Path(__file__).resolve().parent.parent / "content" / "art" / "contest"
W, H = 300, 400
INK = "#5B2A5E"


def shade(hex_colour, f):
    """Mixes a colour toward black (f < 1) or white (f > 1)."""
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    if f < 1:
        r, g, b = (int(c * f) for c in (r, g, b))
    else:
        t = f - 1
        r, g, b = (int(c + (255 - c) * t) for c in (r, g, b))
    return "#%02X%02X%02X" % (r, g, b)


# ---------------------------------------------------------------- backdrops
def backdrop_beach():
    s = ['<linearGradient id="bg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFB7C9"/>'
         '<stop offset="0.55" stop-color="#FFD9B0"/><stop offset="1" stop-color="#FFF0D6"/></linearGradient>']
    body = ['<rect width="300" height="400" fill="url(#bg)"/>',
            '<circle cx="226" cy="150" r="46" fill="#FFF2C4" opacity="0.95"/>',
            '<rect x="0" y="214" width="300" height="70" fill="#8FD3E8"/>',
            '<rect x="0" y="214" width="300" height="10" fill="#BDE7F2"/>',
            '<path d="M0 246 Q40 238 80 246 T160 246 T240 246 T320 246" stroke="#E6F7FB" stroke-width="4" fill="none" opacity="0.8"/>',
            '<path d="M0 284 Q150 262 300 284 V400 H0 Z" fill="#FBE3BC"/>',
            '<g fill="#FFFFFF" opacity="0.8"><ellipse cx="60" cy="80" rx="34" ry="12"/><ellipse cx="84" cy="72" rx="22" ry="12"/></g>']
    return s, body


def backdrop_city():
    s = ['<linearGradient id="bg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#3B2F6B"/>'
         '<stop offset="1" stop-color="#8E5FA8"/></linearGradient>']
    body = ['<rect width="300" height="400" fill="url(#bg)"/>',
            '<circle cx="238" cy="70" r="24" fill="#FFF4D6"/><circle cx="228" cy="64" r="24" fill="#3F3270" opacity="0.0"/>']
    xs = [(0, 60, 150), (52, 48, 110), (96, 64, 175), (156, 50, 125), (202, 56, 160), (252, 52, 120)]
    for x, w, h in xs:
        body.append('<rect x="%d" y="%d" width="%d" height="%d" rx="4" fill="#2A2150"/>' % (x, 400 - h - 120, w, h + 130))
        for wy in range(400 - h - 106, 380, 22):
            for wx in range(x + 8, x + w - 10, 14):
                lit = (wx * 7 + wy * 3) % 5 != 0
                body.append('<rect x="%d" y="%d" width="7" height="10" rx="1.5" fill="%s"/>'
                            % (wx, wy, "#FFD98A" if lit else "#463A7A"))
    body.append('<g fill="#FFFFFF">' + "".join('<circle cx="%d" cy="%d" r="%.1f" opacity="0.8"/>'
                                                % (x, y, r) for x, y, r in [(30, 40, 1.6), (90, 24, 1.2), (150, 60, 1.8), (190, 30, 1.2), (280, 120, 1.5), (120, 100, 1.1)]) + '</g>')
    return s, body


def backdrop_garden():
    s = ['<linearGradient id="bg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#D8F3FF"/>'
         '<stop offset="0.6" stop-color="#E9FBEF"/><stop offset="1" stop-color="#BDEBCF"/></linearGradient>']
    body = ['<rect width="300" height="400" fill="url(#bg)"/>',
            '<path d="M0 250 Q75 210 150 240 T300 230 V400 H0 Z" fill="#A8E6CF"/>',
            '<path d="M0 300 Q90 270 180 300 T300 290 V400 H0 Z" fill="#8ED9B8"/>']
    flowers = [(30, 262, "#F7A8C4"), (70, 290, "#FFFFFF"), (250, 255, "#FFD36E"), (270, 300, "#F7A8C4"),
               (40, 330, "#C9B6F2"), (230, 330, "#FFFFFF"), (120, 250, "#FFD36E"), (190, 262, "#C9B6F2")]
    for x, y, c in flowers:
        petals = "".join('<circle cx="%.1f" cy="%.1f" r="6"/>' % (x + 7 * math.cos(a), y + 7 * math.sin(a))
                         for a in [i * math.pi * 2 / 5 for i in range(5)])
        body.append('<g fill="%s" stroke="%s" stroke-width="1.2">%s</g><circle cx="%d" cy="%d" r="4" fill="#FFB84D"/>'
                    % (c, shade(c, 0.8), petals, x, y))
    body.append('<g fill="#FFFFFF" opacity="0.9"><ellipse cx="220" cy="70" rx="40" ry="14"/><ellipse cx="246" cy="60" rx="24" ry="14"/></g>')
    return s, body


def backdrop_studio():
    s = ['<radialGradient id="bg" cx="0.5" cy="0.42" r="0.75"><stop offset="0" stop-color="#FFF6FB"/>'
         '<stop offset="0.55" stop-color="#F9D3E6"/><stop offset="1" stop-color="#E7A9CF"/></radialGradient>']
    body = ['<rect width="300" height="400" fill="url(#bg)"/>']
    for x, y, r, o in [(40, 60, 18, 0.5), (260, 90, 24, 0.45), (230, 30, 10, 0.6), (30, 200, 12, 0.4),
                       (272, 230, 16, 0.4), (70, 130, 8, 0.6), (200, 140, 6, 0.6)]:
        body.append('<circle cx="%d" cy="%d" r="%d" fill="#FFFFFF" opacity="%.2f"/>' % (x, y, r, o))
    body.append('<g fill="#FFFFFF"><path d="M48 300 l4 -10 l4 10 l10 4 l-10 4 l-4 10 l-4 -10 l-10 -4 Z" opacity="0.9"/>'
                '<path d="M250 170 l3 -8 l3 8 l8 3 l-8 3 l-3 8 l-3 -8 l-8 -3 Z" opacity="0.9"/></g>')
    return s, body


def backdrop_cafe():
    s = ['<linearGradient id="bg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFF1E0"/>'
         '<stop offset="1" stop-color="#FBDCC6"/></linearGradient>']
    body = ['<rect width="300" height="400" fill="url(#bg)"/>']
    for i in range(0, 10):
        body.append('<path d="M%d 0 h30 v70 q-15 14 -30 0 Z" fill="%s"/>' % (i * 30, "#F7A8C4" if i % 2 == 0 else "#FFFFFF"))
    body.append('<rect x="0" y="0" width="300" height="8" fill="#E27AA3"/>')
    body.append('<rect x="24" y="110" width="86" height="120" rx="8" fill="#CDEBFA" stroke="#E9C7A8" stroke-width="6"/>')
    body.append('<rect x="190" y="110" width="86" height="120" rx="8" fill="#CDEBFA" stroke="#E9C7A8" stroke-width="6"/>')
    body.append('<path d="M24 170 h86 M67 110 v120 M190 170 h86 M233 110 v120" stroke="#E9C7A8" stroke-width="4"/>')
    body.append('<g fill="#A8E6CF"><circle cx="40" cy="242" r="14"/><circle cx="60" cy="236" r="16"/><circle cx="250" cy="240" r="15"/><circle cx="270" cy="244" r="12"/></g>')
    body.append('<rect x="0" y="250" width="300" height="150" fill="#F3CDB4"/>')
    return s, body


def backdrop_winter():
    s = ['<linearGradient id="bg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#BFD9FF"/>'
         '<stop offset="1" stop-color="#EAF3FF"/></linearGradient>']
    body = ['<rect width="300" height="400" fill="url(#bg)"/>',
            '<path d="M0 230 L50 170 L95 215 L150 150 L210 220 L250 180 L300 225 V400 H0 Z" fill="#DCE9FB"/>',
            '<path d="M150 150 L172 176 L160 172 L150 180 L140 172 L128 176 Z" fill="#FFFFFF"/>',
            '<path d="M0 300 Q150 270 300 300 V400 H0 Z" fill="#FFFFFF"/>']
    for x, y, r in [(30, 40, 4), (80, 90, 3), (140, 30, 5), (200, 80, 3), (260, 40, 4), (40, 150, 3), (270, 130, 5),
                    (110, 120, 2.5), (230, 150, 2.5), (20, 260, 3), (285, 270, 3)]:
        body.append('<circle cx="%d" cy="%d" r="%.1f" fill="#FFFFFF" opacity="0.95"/>' % (x, y, r))
    return s, body


def backdrop_boutique():
    s = ['<linearGradient id="bg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FDE6EE"/>'
         '<stop offset="1" stop-color="#F8D9E6"/></linearGradient>']
    body = ['<rect width="300" height="400" fill="url(#bg)"/>']
    for x in range(0, 300, 36):
        body.append('<rect x="%d" y="0" width="18" height="400" fill="#F9D7E4" opacity="0.7"/>' % x)
    body.append('<path d="M70 330 V120 A80 80 0 0 1 230 120 V330 Z" fill="#CDEBFA" stroke="#FFFFFF" stroke-width="10"/>')
    body.append('<path d="M150 40 V330 M70 200 H230" stroke="#FFFFFF" stroke-width="6"/>')
    body.append('<path d="M20 0 C40 120 30 240 60 400 H0 V0 Z" fill="#F7A8C4"/><path d="M280 0 C260 120 270 240 240 400 H300 V0 Z" fill="#F7A8C4"/>')
    return s, body


# ---------------------------------------------------------------- the girl
FACE = "M76 182 C76 112 224 112 224 182 C224 242 190 284 150 286 C110 284 76 242 76 182 Z"


def scallop(points, r):
    return "".join('<circle cx="%.1f" cy="%.1f" r="%.1f"/>' % (x, y, r) for x, y in points)


def back_hair(style, c):
    if style == "long":
        return '<path d="M150 62 C60 62 46 146 52 232 C56 300 40 352 36 400 L264 400 C260 352 244 300 248 232 C254 146 240 62 150 62 Z" fill="%s" stroke="%s" stroke-width="3"/>' % (c, INK)
    if style == "bob":
        return '<path d="M150 62 C62 62 50 146 56 212 C60 262 70 292 98 298 L202 298 C230 292 240 262 244 212 C250 146 238 62 150 62 Z" fill="%s" stroke="%s" stroke-width="3"/>' % (c, INK)
    if style == "curly":
        pts = []
        for i in range(26):
            a = math.pi * (0.95 + 1.1 * i / 25)
            pts.append((150 + 108 * math.cos(a + math.pi / 2 * 0), 200 + 150 * math.sin(a)))
        pts = [(150 + 100 * math.sin(t), 120 - 60 * math.cos(t)) for t in [i * math.pi / 12 - math.pi / 2 for i in range(13)]]
        pts += [(52 - 4 * (i % 2), 150 + 26 * i) for i in range(9)] + [(248 + 4 * (i % 2), 150 + 26 * i) for i in range(9)]
        pts += [(70 + 32 * i, 372 + 6 * (i % 2)) for i in range(6)]
        return ('<g fill="%s" stroke="%s" stroke-width="3">%s</g>' % (c, INK, scallop(pts, 28)) +
                '<path d="M60 140 C60 90 240 90 240 140 L244 380 L56 380 Z" fill="%s"/>' % c)
    if style == "ponytail":
        return ('<path d="M232 96 C300 96 300 220 268 300 C258 326 236 340 226 318 C246 270 262 200 228 140 Z" fill="%s" stroke="%s" stroke-width="3"/>' % (c, INK) +
                '<path d="M150 64 C66 64 58 140 64 200 C68 232 80 250 92 254 L208 254 C220 250 232 232 236 200 C242 140 234 64 150 64 Z" fill="%s" stroke="%s" stroke-width="3"/>' % (c, INK) +
                '<circle cx="236" cy="112" r="12" fill="#F7A8C4" stroke="%s" stroke-width="2.5"/>' % INK)
    if style == "buns":
        return ('<circle cx="86" cy="82" r="38" fill="%s" stroke="%s" stroke-width="3"/>' % (c, INK) +
                '<circle cx="214" cy="82" r="38" fill="%s" stroke="%s" stroke-width="3"/>' % (c, INK) +
                '<path d="M150 66 C66 66 58 140 62 206 C66 236 78 254 92 258 L208 258 C222 254 234 236 238 206 C242 140 234 66 150 66 Z" fill="%s" stroke="%s" stroke-width="3"/>' % (c, INK))
    if style == "wavy":
        return '<path d="M150 60 C56 60 44 150 54 224 C62 260 34 290 48 326 C58 352 32 372 40 400 L260 400 C268 372 242 352 252 326 C266 290 238 260 246 224 C256 150 244 60 150 60 Z" fill="%s" stroke="%s" stroke-width="3"/>' % (c, INK)
    raise ValueError(style)


def bangs(kind, c):
    hi = shade(c, 1.35)
    if kind == "swept":
        path = "M74 196 C62 96 118 66 154 66 C196 66 240 100 226 196 C218 160 204 136 188 124 C170 146 130 156 96 138 C88 156 80 174 74 196 Z"
        shine = "M108 96 C128 84 162 82 186 92"
    elif kind == "fringe":
        path = "M74 190 C64 90 236 90 226 190 C222 170 214 158 204 150 Q196 160 184 150 Q176 160 164 150 Q156 160 150 150 Q144 160 136 150 Q124 160 116 150 Q104 160 96 150 C86 160 78 174 74 190 Z"
        shine = "M104 104 C130 92 170 92 196 104"
    else:  # part in the middle
        path = "M74 200 C62 100 110 68 150 70 C190 68 238 100 226 200 C218 150 190 118 152 104 C112 118 84 150 74 200 Z"
        shine = "M100 110 C112 96 130 86 146 84"
    return ('<path d="%s" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (path, c, INK) +
            '<path d="%s" stroke="%s" stroke-width="6" stroke-linecap="round" fill="none" opacity="0.55"/>' % (shine, hi))


def eye(cx, cy, iris, flip):
    d = -1 if flip else 1
    return ('<ellipse cx="%d" cy="%d" rx="21" ry="24" fill="#FFFFFF" stroke="%s" stroke-width="2"/>' % (cx, cy, INK) +
            '<circle cx="%d" cy="%d" r="17" fill="url(#iris)"/>' % (cx, cy + 3) +
            '<circle cx="%d" cy="%d" r="17" fill="none" stroke="%s" stroke-width="1.5"/>' % (cx, cy + 3, shade(iris, 0.55)) +
            '<circle cx="%d" cy="%d" r="8" fill="#2B1433"/>' % (cx, cy + 4) +
            '<circle cx="%d" cy="%d" r="6" fill="#FFFFFF"/>' % (cx - 6 * d, cy - 4) +
            '<circle cx="%d" cy="%d" r="2.8" fill="#FFFFFF"/>' % (cx + 7 * d, cy + 10) +
            '<path d="M%d %d Q%d %d %d %d" stroke="#2B1433" stroke-width="5" fill="none" stroke-linecap="round"/>'
            % (cx - 23 * d, cy - 4, cx, cy - 34, cx + 23 * d, cy - 6) +
            '<path d="M%d %d l%d -9 M%d %d l%d -7" stroke="#2B1433" stroke-width="3" stroke-linecap="round"/>'
            % (cx - 22 * d, cy - 6, -9 * d, cx - 16 * d, cy - 15, -6 * d))


def girl(p):
    skin, hair, iris, lips, top = p["skin"], p["hair"], p["iris"], p["lips"], p["top"]
    defs = ['<radialGradient id="iris" cx="0.5" cy="0.35" r="0.7"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></radialGradient>' % (shade(iris, 1.45), shade(iris, 0.75)),
            '<linearGradient id="top" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>' % (shade(top, 1.15), shade(top, 0.88))]
    g = [back_hair(p["style"], hair)]
    # neck and shoulders, a little raised so the neck stays short
    body_from = len(g)
    g.append('<g transform="translate(0 -14)">')
    g.append('<path d="M128 262 L128 324 L172 324 L172 262 Z" fill="%s" stroke="%s" stroke-width="3"/>' % (shade(skin, 0.93), INK))
    g.append('<path d="M32 400 C36 352 78 334 112 328 C130 336 170 336 188 328 C222 334 264 352 268 400 Z" fill="%s" stroke="%s" stroke-width="3"/>' % (skin, INK))
    neck = p["neck"]
    if neck == "straps":
        g.append('<path d="M44 400 C50 372 80 360 112 358 Q150 372 188 358 C220 360 250 372 256 400 Z" fill="url(#top)" stroke="%s" stroke-width="3"/>' % INK)
        g.append('<path d="M92 360 L98 334 M208 360 L202 334" stroke="%s" stroke-width="7" stroke-linecap="round"/>' % shade(top, 0.8))
    elif neck == "vneck":
        g.append('<path d="M32 400 C36 352 78 334 112 330 L150 380 L188 330 C222 334 264 352 268 400 Z" fill="url(#top)" stroke="%s" stroke-width="3"/>' % INK)
    elif neck == "collar":
        g.append('<path d="M32 400 C36 352 78 334 112 330 Q150 346 188 330 C222 334 264 352 268 400 Z" fill="url(#top)" stroke="%s" stroke-width="3"/>' % INK)
        g.append('<path d="M112 330 Q128 356 150 344 Q172 356 188 330 Q170 340 150 338 Q130 340 112 330 Z" fill="#FFFFFF" stroke="%s" stroke-width="2.5"/>' % INK)
    else:  # off the shoulder, with a ruffle
        g.append('<path d="M36 400 C40 376 64 364 90 362 Q150 378 210 362 C236 364 260 376 264 400 Z" fill="url(#top)" stroke="%s" stroke-width="3"/>' % INK)
        g.append('<path d="M82 364 q10 10 20 2 q10 10 20 2 q10 10 20 2 q10 10 20 2 q10 10 20 2 q10 10 20 2" stroke="%s" stroke-width="3" fill="none"/>' % shade(top, 1.3))
    if p.get("necklace"):
        g.append('<path d="M124 318 Q150 342 176 318" stroke="#FFFFFF" stroke-width="4" stroke-dasharray="0.1 8" stroke-linecap="round" fill="none"/>')
        g.append('<circle cx="150" cy="336" r="5" fill="%s" stroke="%s" stroke-width="1.5"/>' % (p["necklace"], INK))
    g.append('</g>')
    # the raised body still reaches past the photo's bottom edge
    g[body_from:] = [x.replace(' 400 ', ' 418 ').replace(' 400"', ' 418"') for x in g[body_from:]]
    # face
    g.append('<ellipse cx="78" cy="208" rx="10" ry="16" fill="%s" stroke="%s" stroke-width="3"/>' % (skin, INK))
    g.append('<ellipse cx="222" cy="208" rx="10" ry="16" fill="%s" stroke="%s" stroke-width="3"/>' % (skin, INK))
    g.append('<path d="%s" fill="%s" stroke="%s" stroke-width="3"/>' % (FACE, skin, INK))
    if p.get("earrings"):
        for x in (76, 224):
            g.append('<path d="M%d 224 v10" stroke="%s" stroke-width="2"/><circle cx="%d" cy="240" r="6" fill="%s" stroke="%s" stroke-width="2"/>' % (x, INK, x, p["earrings"], INK))
    g.append('<ellipse cx="104" cy="238" rx="15" ry="8" fill="#F58BA8" opacity="0.45"/>')
    g.append('<ellipse cx="196" cy="238" rx="15" ry="8" fill="#F58BA8" opacity="0.45"/>')
    if p.get("shadow"):
        g.append('<path d="M94 184 Q118 166 142 182 M158 182 Q182 166 206 184" stroke="%s" stroke-width="9" stroke-linecap="round" fill="none" opacity="0.55"/>' % p["shadow"])
    g.append(eye(118, 204, iris, False))
    g.append(eye(182, 204, iris, True))
    brow = shade(hair, 0.8)
    g.append('<path d="M96 168 Q116 156 138 164 M162 164 Q184 156 204 168" stroke="%s" stroke-width="5" stroke-linecap="round" fill="none"/>' % brow)
    g.append('<path d="M146 234 Q150 238 154 234" stroke="%s" stroke-width="2.5" fill="none" stroke-linecap="round" opacity="0.7"/>' % shade(skin, 0.6))
    g.append('<path d="M133 254 Q142 246 150 251 Q158 246 167 254 Q159 266 150 266 Q141 266 133 254 Z" fill="%s" stroke="%s" stroke-width="2"/>' % (lips, shade(lips, 0.6)))
    g.append('<path d="M140 258 Q150 262 160 258" stroke="#FFFFFF" stroke-width="2" fill="none" opacity="0.6"/>')
    g.append(bangs(p["bangs"], hair))
    acc = p.get("accessory")
    if acc == "bow":
        g.append('<g transform="translate(200 96) rotate(18)"><path d="M0 0 L-30 -18 L-30 18 Z M0 0 L30 -18 L30 18 Z" fill="#F7A8C4" stroke="%s" stroke-width="3" stroke-linejoin="round"/><circle r="8" fill="#EE8FB4" stroke="%s" stroke-width="3"/></g>' % (INK, INK))
    elif acc == "flower":
        petals = "".join('<circle cx="%.1f" cy="%.1f" r="9"/>' % (206 + 11 * math.cos(a), 110 + 11 * math.sin(a)) for a in [i * math.pi * 2 / 5 for i in range(5)])
        g.append('<g fill="#FFFFFF" stroke="%s" stroke-width="2.5">%s</g><circle cx="206" cy="110" r="6" fill="#FFD36E" stroke="%s" stroke-width="2"/>' % (INK, petals, INK))
    elif acc == "tiara":
        g.append('<path d="M104 92 L116 66 L130 86 L150 56 L170 86 L184 66 L196 92 Q150 80 104 92 Z" fill="#FFE08A" stroke="%s" stroke-width="3" stroke-linejoin="round"/><circle cx="150" cy="74" r="5" fill="#C9B6F2"/>' % INK)
    elif acc == "headband":
        g.append('<path d="M78 150 C84 90 216 90 222 150" stroke="%s" stroke-width="13" fill="none" stroke-linecap="round"/><path d="M78 150 C84 90 216 90 222 150" stroke="%s" stroke-width="4" fill="none" stroke-linecap="round" opacity="0.5"/>' % (p.get("band", "#A8E6CF"), "#FFFFFF"))
    elif acc == "sunglasses":
        g.append('<g transform="translate(0 -74)"><rect x="92" y="150" width="52" height="30" rx="13" fill="#3B2F6B" stroke="%s" stroke-width="3"/><rect x="156" y="150" width="52" height="30" rx="13" fill="#3B2F6B" stroke="%s" stroke-width="3"/><path d="M144 160 h12" stroke="%s" stroke-width="4"/><path d="M100 158 l14 -4" stroke="#FFFFFF" stroke-width="3" opacity="0.6"/></g>' % (INK, INK, INK))
    elif acc == "feather":
        g.append('<g transform="translate(202 118) rotate(-35)"><path d="M0 0 C-14 -30 -8 -62 0 -78 C8 -62 14 -30 0 0 Z" fill="#F7A8C4" stroke="%s" stroke-width="2.5"/><path d="M0 -2 V-70" stroke="#FFFFFF" stroke-width="2"/><rect x="-7" y="-4" width="14" height="8" rx="3" fill="#FFD36E" stroke="%s" stroke-width="2"/></g>' % (INK, INK))
    return defs, g


GIRLS = {
    "rival1": dict(backdrop=backdrop_beach, skin="#F6D2BC", hair="#F2C46B", iris="#4FA3E0", lips="#F06C8F", top="#7FD1E8",
                   style="wavy", bangs="swept", neck="straps", accessory="flower", earrings="#FFFFFF"),
    "rival2": dict(backdrop=backdrop_city, skin="#C98E6B", hair="#2E1F2F", iris="#B5793B", lips="#C2456E", top="#C9B6F2",
                   style="curly", bangs="part", neck="offshoulder", accessory="headband", band="#F7A8C4", earrings="#FFE08A",
                   shadow="#A07BD6"),
    "rival3": dict(backdrop=backdrop_garden, skin="#FCE3D3", hair="#D8663E", iris="#4DAF7C", lips="#F28B82", top="#FFD36E",
                   style="ponytail", bangs="fringe", neck="collar", necklace="#F7A8C4"),
    "rival4": dict(backdrop=backdrop_studio, skin="#E8B899", hair="#5A3A2E", iris="#8B5CC8", lips="#D94F86", top="#F7A8C4",
                   style="bob", bangs="fringe", neck="vneck", accessory="bow", earrings="#C9B6F2", shadow="#E98BC1"),
    "rival5": dict(backdrop=backdrop_cafe, skin="#FBE0CF", hair="#B9A3E3", iris="#E26A9B", lips="#E86A92", top="#A8E6CF",
                   style="buns", bangs="swept", neck="straps", necklace="#FFFFFF"),
    "rival6": dict(backdrop=backdrop_winter, skin="#8D5A3F", hair="#1F1622", iris="#3FB7B0", lips="#B8476E", top="#5E8FE0",
                   style="long", bangs="part", neck="collar", accessory="tiara", earrings="#BDE7F2"),
    "heroine_portrait": dict(backdrop=backdrop_boutique, skin="#FCE1D2", hair="#7D3C6B", iris="#9B7BE0", lips="#F27EA0",
                             top="#FBC4D8", style="long", bangs="swept", neck="straps", accessory="feather"),
}


def svg(name, p):
    bg_defs, bg = p["backdrop"]()
    g_defs, g = girl(p)
    lines = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (W, H, W, H),
             '  <!-- Made by tools/make_contest_art.py (%s); edit the script, not this file. -->' % name,
             '  <defs>'] + ['    ' + d for d in bg_defs + g_defs] + ['  </defs>']
    lines += ['  ' + b for b in bg] + ['  ' + x for x in g] + ['</svg>', '']
    return "\n".join(lines)


def main():
    check = "--check" in sys.argv
    OUT.mkdir(parents=True, exist_ok=True)
    stale = []
    for name, p in GIRLS.items():
        text = svg(name, p)
        path = OUT / (name + ".svg")
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(path.name)
        else:
            path.write_text(text)
    if stale:
        print("out of date: " + ", ".join(stale) + " (run tools/make_contest_art.py)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
