"""Hairstyles, drawn in head space (design px, not stretched). Each has a front layer (the cap,
fringe and locks, in front of her face and clothes) and a back layer (behind her body)."""
import math

from .garments import Bow
from .layout import OUTLINE

COLOURS = {  # light, main, dark
    "plum": ("#B36D96", "#8A4972", "#5F2B50"),
    "chestnut": ("#C98A5E", "#A0623A", "#6E3F22"),
    "blonde": ("#F8DA8C", "#E6B95E", "#B9863A"),
    "pink": ("#FBC2DA", "#F29BC1", "#CF6F9C"),
    "brown": ("#8A5E4A", "#5E3B2D", "#3D241A"),
    "lilac": ("#D7C2F5", "#B298E2", "#8467BE"),
    "auburn": ("#D7805E", "#B5553A", "#843622"),
    "mint": ("#B8EEDC", "#7FD1B9", "#4FA68D"),
    "black": ("#6A5576", "#43324F", "#271A31"),
}


FEATHER = ('<g transform="translate(377 107) rotate(35) scale(0.8)" stroke="#5B2A5E" stroke-width="3" stroke-linejoin="round">'
           '<path fill="url(#feather)" d="M0 -52 C16 -36 20 -6 12 20 C8 32 4 38 0 44 C-4 38 -8 32 -12 20 C-20 -6 -16 -36 0 -52 Z"/>'
           '<path d="M0 -44 C2 -10 2 20 0 60" fill="none" stroke="#FFFFFF" stroke-width="2.5"/>'
           '<g fill="none" stroke="#FFFFFF" stroke-width="2" opacity="0.7"><path d="M1 -20 L10 -30 M1 0 L12 -10 M1 18 L10 10"/>'
           '<path d="M0 -20 L-9 -30 M0 0 L-11 -10 M0 18 L-10 10"/></g>'
           '<rect x="-10" y="36" width="20" height="10" rx="4" fill="#F5C242"/></g>')


def Defs(colour):
    light, main, dark = COLOURS[colour]
    return ('<linearGradient id="feather" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#A8E6CF"/>'
            '<stop offset="0.5" stop-color="#F7A8C4"/><stop offset="1" stop-color="#E97FA9"/></linearGradient>'
            f'<linearGradient id="hair" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{light}"/>'
            f'<stop offset="0.35" stop-color="{main}"/><stop offset="1" stop-color="{dark}"/></linearGradient>'
            f'<linearGradient id="hairBack" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{main}"/>'
            f'<stop offset="1" stop-color="{dark}"/></linearGradient>')


def Shape(d, fill="url(#hair)", width=3):
    return f'<path d="{d}" fill="{fill}" stroke="{OUTLINE}" stroke-width="{width}" stroke-linejoin="round"/>'


def Strands(colour, paths, width=2.2, opacity=0.7):
    return (f'<g fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round" opacity="{opacity}">'
            + "".join(f'<path d="{d}"/>' for d in paths) + "</g>")


def Shine(colour):
    return Strands(colour, ["M246 70 C266 60 290 56 312 58", "M328 60 C338 62 346 65 352 70"], 6, 0.75)


def Fringe(points):
    """An edge through fringe tips: points alternate tip (low) and root (high), left to right."""
    d = ""
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        # the control sits above the lower end: strands end in points and meet in rounded roots
        cx, cy = (x1, y0) if y1 > y0 else (x0, y1)
        d += f" Q{cx:.1f} {cy:.1f} {x1:.1f} {y1:.1f}"
    return d


def Cap(fringe, left=(198, 290, 222), right=(402, 290, 378), top=48, side=194, pointed=False):
    """The front layer: the crown, a fringe through `fringe` (left to right, inner edges of the locks
    included) and two side locks ending at y with outer and inner x."""
    lxo, ly, lxi = left
    rxo, ry, rxi = right
    fx0, fy0 = fringe[0]
    fxn, fyn = fringe[-1]
    reversed_fringe = list(reversed(fringe))
    if pointed:  # locks that taper to a tip, a little outward
        lt, rt = (lxo + lxi) / 2 - 4, (rxo + rxi) / 2 + 4
        right_end = f"C{rxo} {ry + 4} {rt + 3} {ry + 10} {rt} {ry + 18} C{rt - 3} {ry + 12} {rxi} {ry + 2} {rxi} {ry - 10} "
        left_end = f"C{lxi} {ly + 2} {lt + 3} {ly + 12} {lt} {ly + 18} C{lt - 3} {ly + 10} {lxo} {ly + 4} {lxo} {ly} Z"
    else:
        right_end = f"C{(rxo + rxi) / 2} {ry + 6} {rxi + 2} {ry - 4} {rxi} {ry - 10} "
        left_end = f"C{lxi - 2} {ly - 4} {(lxo + lxi) / 2} {ly + 6} {lxo} {ly} Z"
    d = (f"M{lxo} {ly} C{lxo - 6} {ly - 70} {side} 220 {side} 160 C{side} 92 {240} {top} 300 {top} "
         f"C360 {top} {600 - side} 92 {600 - side} 160 C{600 - side} 220 {rxo + 6} {ry - 70} {rxo} {ry} "
         + right_end +
         f"C{rxi - 4} {ry - 80} {fxn + 2} {fyn + 40} {fxn} {fyn}"
         + Fringe(reversed_fringe) +
         f" C{fx0 - 2} {fy0 + 40} {lxi + 4} {ly - 80} {lxi} {ly - 10} " + left_end)
    return d


def Braid(x0, y0, x1, y1, n, w, fill):
    out = []
    for k in range(n):
        t = (k + 0.5) / n
        x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
        ww = w * (1 - 0.3 * t)
        out.append(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{ww:.1f}" ry="{(y1 - y0) / n * 0.68:.1f}" fill="{fill}" '
                   f'stroke="{OUTLINE}" stroke-width="2.5" transform="rotate({(k % 2) * 16 - 8} {x:.1f} {y:.1f})"/>')
    return "".join(out)


def Bun(cx, cy, r, fill="url(#hair)"):
    swirl = f"M{cx - r * 0.5:.1f} {cy:.1f} C{cx - r * 0.4:.1f} {cy - r * 0.6:.1f} {cx + r * 0.5:.1f} {cy - r * 0.6:.1f} {cx + r * 0.5:.1f} {cy:.1f}"
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" stroke="{OUTLINE}" stroke-width="3"/>'
            f'<path d="{swirl}" fill="none" stroke="#FFFFFF" stroke-width="2.5" stroke-linecap="round" opacity="0.35"/>')


def Curls(cx, cy, rx, ry, n, r, start=0.0, end=2 * math.pi):
    """Bumps of radius r around an ellipse: a cloud of curls."""
    out = []
    for k in range(n):
        a = start + (end - start) * k / max(1, n - 1)
        out.append(f'<circle cx="{cx + rx * math.cos(a):.1f}" cy="{cy + ry * math.sin(a):.1f}" r="{r}"/>')
    return out


def Tie(x, y, colour):
    return (f'<ellipse cx="{x}" cy="{y}" rx="10" ry="6" fill="{colour}" stroke="{OUTLINE}" stroke-width="2.5"/>')


def Styles():
    """name: (colour, front(c), back(c)); c = (light, main, dark)."""
    def long_front(c):
        cap = Cap([(224, 156), (236, 128), (262, 110), (290, 118), (318, 122), (350, 126), (380, 134)],
                  left=(196, 318, 220), right=(406, 326, 382), pointed=True)
        swoop = ("M262 108 C286 126 330 134 380 134 C370 114 352 96 326 90 C300 86 276 94 262 108 Z")
        return (Shape(cap) + Shape(swoop) + Shine(c[0])
                + Strands(c[2], ["M284 98 C304 114 332 122 360 124", "M210 200 C210 240 208 270 204 300", "M392 200 C394 240 394 280 398 306"])
                + FEATHER)

    def long_back(c):
        # soft waves that end in curled tips, as on the home portrait
        d = ("M300 50 C226 50 188 100 186 180 C184 240 172 290 178 350 C183 400 164 432 172 468 C176 486 190 494 202 488 "
             "C200 502 212 512 226 506 C236 502 240 490 236 478 C246 470 250 452 248 430 C250 400 252 370 254 332 "
             "L346 332 C348 370 350 400 352 430 C350 452 354 470 364 478 C360 490 364 502 374 506 C388 512 400 502 398 488 "
             "C410 494 424 486 428 468 C436 432 417 400 422 350 C428 290 416 240 414 180 C412 100 374 50 300 50 Z")
        return Shape(d, "url(#hairBack)") + Strands(c[0], ["M200 240 C196 300 186 360 192 430 C194 450 200 466 210 476",
                                                            "M402 240 C406 300 414 360 408 430 C406 450 400 466 390 476",
                                                            "M228 300 C226 360 234 420 230 470", "M372 300 C374 360 366 420 370 470"], 3, 0.55)

    def bob_front(c):
        tips = [(222, 150)] + [(240 + 20 * k + (10 if k % 2 else 0), 134 if k % 2 == 0 else 126) for k in range(7)] + [(378, 150)]
        cap = Cap(tips, left=(194, 282, 222), right=(406, 282, 378), top=46)
        return Shape(cap) + Shine(c[0]) + Strands(c[2], ["M206 190 C206 230 208 256 214 278", "M394 190 C394 230 392 256 386 278"])

    def bob_back(c):
        d = ("M300 46 C222 46 182 100 180 180 C178 232 180 268 196 292 C220 304 250 300 264 286 L336 286 "
             "C350 300 380 304 404 292 C420 268 422 232 420 180 C418 100 378 46 300 46 Z")
        return Shape(d, "url(#hairBack)")

    def pony_front(c):
        cap = Cap([(222, 150), (240, 108), (270, 98), (300, 96), (330, 98), (360, 108), (378, 150)],
                  left=(202, 232, 222), right=(398, 232, 378), top=50)
        wisps = Shape("M262 100 C270 118 276 130 274 142 C286 128 288 112 284 98 Z")
        return (Shape(cap) + wisps + Shine(c[0]) + Strands(c[2], ["M246 104 C270 84 300 80 332 84", "M300 96 C318 90 340 92 356 100"])
                + Tie(350, 60, "#F7A8C4"))

    def pony_back(c):
        tail = ("M346 56 C400 50 440 90 438 150 C436 210 416 260 420 320 C424 370 444 400 430 430 C424 400 404 380 396 340 "
                "C386 290 400 230 396 180 C392 130 372 100 340 84 Z")
        head = "M300 50 C232 50 196 100 196 170 C196 210 206 230 220 236 L380 236 C394 230 404 210 404 170 C404 100 368 50 300 50 Z"
        return Shape(head, "url(#hairBack)") + Shape(tail) + Strands(c[2], ["M404 120 C418 180 404 240 410 300", "M390 90 C404 110 412 140 412 170"])

    def buns_front(c):
        cap = Cap([(222, 152), (232, 124), (250, 130), (266, 112), (284, 124), (300, 110), (316, 124), (334, 112), (350, 130), (368, 124), (378, 152)],
                  left=(200, 250, 222), right=(400, 250, 378), top=52)
        return (Bun(238, 60, 32) + Bun(362, 60, 32) + Shape(cap) + Shine(c[0])
                + Tie(256, 84, "#A8E6CF") + Tie(344, 84, "#A8E6CF"))

    def buns_back(c):
        d = "M300 52 C230 52 192 100 192 180 C192 230 200 262 214 276 C250 284 350 284 386 276 C400 262 408 230 408 180 C408 100 370 52 300 52 Z"
        return Shape(d, "url(#hairBack)")

    def curly_front(c):
        tips = [(222, 156)] + [(234 + 13 * k, 130 if k % 2 == 0 else 118) for k in range(11)] + [(378, 156)]
        cap = Cap(tips, left=(198, 262, 222), right=(402, 262, 378), top=44)
        cloud = Strands(c[0], [f"M{x} {y} a6 6 0 1 1 8 5" for x, y in ((250, 80), (290, 70), (330, 76), (270, 100), (318, 98))], 2.5, 0.7)
        side = "".join(b.replace("/>", ' fill="url(#hair)" stroke="#5B2A5E" stroke-width="3"/>')
                       for b in Curls(204, 196, 6, 56, 4, 15, -math.pi / 2, math.pi / 2) + Curls(396, 196, 6, 56, 4, 15, math.pi / 2, math.pi * 1.5))
        return Shape(cap) + side + cloud + Shine(c[0])

    def curly_back(c):
        bumps = Curls(300, 180, 120, 120, 18, 30, 0, 2 * math.pi)
        cloud = "".join(b.replace("/>", ' fill="url(#hairBack)" stroke="#5B2A5E" stroke-width="3"/>') for b in bumps)
        core = '<ellipse cx="300" cy="180" rx="122" ry="122" fill="url(#hairBack)"/>'
        return cloud + core + Strands(c[0], [f"M{x} {y} a10 10 0 1 1 12 8" for x, y in ((210, 140), (380, 150), (200, 250), (390, 260), (240, 300), (350, 300))], 2.5, 0.6)

    def pixie_front(c):
        tips = [(220, 176), (230, 120), (246, 134), (260, 104), (280, 128), (294, 100), (316, 122), (336, 98), (352, 120), (372, 112), (380, 170)]
        cap = Cap(tips, left=(200, 216, 222), right=(400, 216, 380), top=46)
        return Shape(cap) + Shine(c[0]) + Strands(c[2], ["M262 66 C250 82 244 100 246 120", "M312 62 C322 76 330 94 334 108"])

    def pixie_back(c):
        return Shape("M300 48 C232 48 198 96 198 160 C198 196 204 214 214 222 L386 222 C396 214 402 196 402 160 C402 96 368 48 300 48 Z", "url(#hairBack)")

    def braids_front(c):
        cap = Cap([(224, 150), (250, 118), (290, 100), (300, 90), (310, 100), (350, 118), (376, 150)],
                  left=(204, 268, 226), right=(396, 268, 374), top=48)
        part = Strands(c[2], ["M300 50 L300 92", "M296 92 C270 100 244 116 228 140", "M304 92 C330 100 356 116 372 140"], 2.4, 0.8)
        return (Braid(214, 262, 226, 470, 7, 14, "url(#hair)") + Braid(386, 262, 374, 470, 7, 14, "url(#hair)")
                + Shape(cap) + part + Shine(c[0]) + Bow(224, 472, "#F7A8C4", 0.7) + Bow(376, 472, "#F7A8C4", 0.7))

    def braids_back(c):
        return Shape("M300 48 C228 48 190 98 190 176 C190 230 196 270 210 292 L390 292 C404 270 410 230 410 176 C410 98 372 48 300 48 Z", "url(#hairBack)")

    def updo_front(c):
        cap = Cap([(222, 158), (236, 110), (270, 96), (300, 94), (330, 96), (364, 110), (378, 158)],
                  left=(206, 176, 222), right=(394, 176, 378), top=50)
        tendrils = (Shape("M208 166 C198 196 220 214 206 244 C200 258 206 270 216 274 C208 262 214 250 220 236 C230 212 214 192 222 166 Z")
                    + Shape("M392 166 C402 196 380 214 394 244 C400 258 394 270 384 274 C392 262 386 250 380 236 C370 212 386 192 378 166 Z"))
        sweep = Strands(c[2], ["M240 110 C260 80 300 70 330 74", "M262 100 C282 84 306 80 330 84", "M360 110 C350 92 336 82 320 78"], 2.2, 0.7)
        return Shape(cap) + tendrils + sweep + Shine(c[0]) + '<g fill="#F5C242" stroke="#5B2A5E" stroke-width="2"><circle cx="352" cy="66" r="5"/><circle cx="366" cy="78" r="4"/></g>'

    def updo_back(c):
        return (Bun(300, 40, 40, "url(#hairBack)")
                + Shape("M300 50 C232 50 198 98 198 164 C198 196 206 214 216 220 L384 220 C394 214 402 196 402 164 C402 98 368 50 300 50 Z", "url(#hairBack)"))

    def twin_front(c):
        tips = [(222, 150)] + [(238 + 18 * k, 132 if k % 2 == 0 else 124) for k in range(9)] + [(378, 150)]
        cap = Cap(tips, left=(200, 240, 222), right=(400, 240, 378), top=48)
        return Shape(cap) + Shine(c[0]) + Tie(210, 126, "#F7A8C4") + Tie(390, 126, "#F7A8C4")

    def twin_back(c):
        left = ("M208 120 C170 120 150 170 156 240 C160 300 140 360 150 420 C156 460 176 490 190 500 C186 470 196 440 200 400 "
                "C204 340 226 290 226 230 C226 180 224 140 208 120 Z")
        right = ("M392 120 C430 120 450 170 444 240 C440 300 460 360 450 420 C444 460 424 490 410 500 C414 470 404 440 400 400 "
                 "C396 340 374 290 374 230 C374 180 376 140 392 120 Z")
        head = "M300 48 C232 48 196 98 196 170 C196 206 204 226 216 234 L384 234 C396 226 404 206 404 170 C404 98 368 48 300 48 Z"
        return Shape(head, "url(#hairBack)") + Shape(left) + Shape(right) + Strands(c[2], ["M180 200 C170 280 170 360 178 440", "M420 200 C430 280 430 360 422 440"])

    return {
        "hair01": ("plum", long_front, long_back),
        "hair02": ("chestnut", bob_front, bob_back),
        "hair03": ("blonde", pony_front, pony_back),
        "hair04": ("pink", buns_front, buns_back),
        "hair05": ("brown", curly_front, curly_back),
        "hair06": ("lilac", pixie_front, pixie_back),
        "hair07": ("auburn", braids_front, braids_back),
        "hair08": ("lilac", updo_front, updo_back),
        "hair09": ("mint", twin_front, twin_back),
    }

