"""Dresses, pants, skirts, shirts and shoes, drawn in body space (see art_body.py) from a few shapes.

Each garment is a function of a palette (main, light, dark, accent) that returns SVG; the palettes
give the colour variants that share one mesh.
"""
from .art_body import Mirrored
from .layout import OUTLINE

PALETTES = {
    "pink": ("#F7A8C4", "#FFD6E5", "#E07CA3", "#FFFFFF"),
    "lilac": ("#C9B2F0", "#EBE0FF", "#9F84D8", "#F5C242"),
    "mint": ("#A8E6CF", "#DDF8EC", "#6FC4A4", "#FFFFFF"),
    "peach": ("#FFC8A8", "#FFE6D6", "#F09A78", "#FFFFFF"),
    "sky": ("#A9D4F5", "#DDEFFF", "#6EA8DA", "#FFFFFF"),
    "lemon": ("#FBE38E", "#FFF5C9", "#E5BD4C", "#F7A8C4"),
    "coral": ("#F79C97", "#FFD3CF", "#DC6E6A", "#FFF2C2"),
    "teal": ("#7FCFCB", "#C9F0EE", "#4BA6A2", "#F5C242"),
    "cream": ("#FFF3E2", "#FFFFFF", "#E8D3B8", "#F7A8C4"),
    "denim": ("#8DB3E2", "#C4DAF4", "#5E86BE", "#F5C242"),
    "plum": ("#9C6B9E", "#C9A2CB", "#6E4472", "#F7A8C4"),
    "rose": ("#E9869F", "#F9C2D0", "#C75E7B", "#FFFFFF"),
    "white": ("#FFFFFF", "#FFFFFF", "#E5DCEF", "#F7A8C4"),
    "berry": ("#C76BA4", "#EBA9CF", "#9A4680", "#FFFFFF"),
}


def Gradient(ident, p):
    main, light, dark, _ = p
    return (f'<linearGradient id="{ident}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{light}"/>'
            f'<stop offset="0.45" stop-color="{main}"/><stop offset="1" stop-color="{dark}"/></linearGradient>')


def Fill(path, fill="url(#g)", width=3):
    return f'<path d="{path}" fill="{fill}" stroke="{OUTLINE}" stroke-width="{width}" stroke-linejoin="round"/>'


def Line(path, colour, width=2, extra=""):
    return f'<path d="{path}" fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round" {extra}/>'


def Dots(x0, y0, x1, y1, colour, step=16, r=2.6, clip=None):
    dots = []
    row = 0
    y = y0
    while y <= y1:
        x = x0 + (step / 2 if row % 2 else 0)
        while x <= x1:
            dots.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r}"/>')
            x += step
        y += step * 0.8
        row += 1
    c = f' clip-path="url(#{clip})"' if clip else ""
    return f'<g fill="{colour}"{c}>{"".join(dots)}</g>'


def Clip(ident, path):
    return f'<clipPath id="{ident}"><path d="{path}"/></clipPath>'


def Scallops(x0, x1, y, n, depth, colour, width=2.5):
    step = (x1 - x0) / n
    d = f"M{x0:.1f} {y:.1f}" + "".join(f" q{step / 2:.1f} {depth:.1f} {step:.1f} 0" for _ in range(n))
    return Line(d, colour, width)


# ---- bodices and sleeves ------------------------------------------------------------------------
def Bodice(top=372.0, neck="straight", waist=458.0, bottom=None):
    """The upper body from `top` at the sides down to `waist` (or `bottom`, when longer)."""
    b = bottom or waist
    if neck == "sweetheart":
        edge = f"C262 {top - 6} 286 {top - 4} 300 {top + 10} C314 {top - 4} 338 {top - 6} 356 {top}"
    elif neck == "v":
        edge = f"C270 {top - 8} 290 {top + 30} 300 {top + 42} C310 {top + 30} 330 {top - 8} 356 {top}"
    elif neck == "scoop":
        edge = f"C266 {top - 6} 280 {top + 14} 300 {top + 14} C320 {top + 14} 334 {top - 6} 356 {top}"
    else:
        edge = f"C270 {top - 5} 330 {top - 5} 356 {top}"
    lower = (f"C354 420 346 440 338 458 " if b <= 470 else "C354 420 346 440 340 458 C346 474 352 492 352 510 ")
    hem = "L262 458 " if b <= 470 else f"C330 {b + 6} 270 {b + 6} 248 510 C248 492 254 474 260 458 "
    return f"M244 {top} {edge} {lower}{hem}C255 440 246 420 244 {top} Z"


def Sleeve(kind):
    """A sleeve over her arm (her right; mirror for the other)."""
    if kind == "puff":
        return "M238 344 C218 340 206 356 208 374 C210 388 222 398 236 396 C246 388 248 364 238 344 Z"
    if kind == "short":
        return "M240 344 C224 344 214 354 214 372 L212 402 C222 406 234 406 244 402 L246 372 C248 356 246 346 240 344 Z"
    if kind == "long":
        return ("M241 343 C224 343 214 356 213 372 C211 400 209 430 207 462 C205 490 203 508 202 526 "
                "C212 530 222 530 230 527 C232 506 234 488 237 462 C240 436 244 412 246 392 C249 372 251 352 241 343 Z")
    if kind == "cap":
        return "M240 344 C226 344 216 352 215 366 C226 372 238 372 248 368 C250 356 248 346 240 344 Z"
    raise ValueError(kind)


def Sleeves(kind, fill="url(#g)"):
    s = Sleeve(kind)
    return Fill(s, fill) + Fill(Mirrored(s), fill)


def Straps(top, x=258, width=2.5, colour=OUTLINE):
    return (Line(f"M{x} {top + 2} L{x - 4} 346", colour, width) + Line(f"M{600 - x} {top + 2} L{604 - x} 346", colour, width))


def Bow(x, y, colour, size=1.0):
    s = size
    return (f'<g transform="translate({x} {y}) scale({s})" stroke="{OUTLINE}" stroke-width="2" stroke-linejoin="round">'
            f'<path d="M0 0 C-6 -8 -16 -8 -16 0 C-16 8 -6 8 0 0 Z" fill="{colour}"/>'
            f'<path d="M0 0 C6 -8 16 -8 16 0 C16 8 6 8 0 0 Z" fill="{colour}"/>'
            f'<circle r="3.6" fill="{colour}"/></g>')


# ---- skirts --------------------------------------------------------------------------------
def SkirtPath(waist=458.0, hem=600.0, half=80.0, waist_half=38.0, curve=0.5, hem_wave=0.0):
    """A skirt from the waist to `hem`: `half` is the half width at the hem, `curve` how soon it flares."""
    wl, wr = 300 - waist_half, 300 + waist_half
    hl, hr = 300 - half, 300 + half
    c = curve
    mid = waist + (hem - waist) * 0.5
    out_l = f"C{wl - (half - waist_half) * c * 0.4:.1f} {mid:.1f} {hl + (half - waist_half) * 0.05:.1f} {hem - (hem - waist) * 0.25:.1f} {hl:.1f} {hem:.1f}"
    out_r = f"C{hr - (half - waist_half) * 0.05:.1f} {hem - (hem - waist) * 0.25:.1f} {wr + (half - waist_half) * c * 0.4:.1f} {mid:.1f} {wr:.1f} {waist:.1f}"
    bottom = f"C{hl + half * 0.5:.1f} {hem + 10 + hem_wave:.1f} {hr - half * 0.5:.1f} {hem + 10 + hem_wave:.1f} {hr:.1f} {hem:.1f}"
    return f"M{wl:.1f} {waist:.1f} {out_l} {bottom} {out_r} Z"


def Tier(top, bottom, top_half, half, n):
    """A ruffled tier: straight-ish sides and a scalloped hem."""
    step = 2 * half / n
    hem = "".join(f" q{-step / 2:.1f} {9:.1f} {-step:.1f} 0" for _ in range(n))
    return (f"M{300 - top_half:.1f} {top:.1f} L{300 + top_half:.1f} {top:.1f} "
            f"C{300 + top_half + (half - top_half) * 0.4:.1f} {top + (bottom - top) * 0.4:.1f} {300 + half:.1f} {bottom - 8:.1f} "
            f"{300 + half:.1f} {bottom:.1f}{hem} C{300 - half:.1f} {bottom - 8:.1f} {300 - top_half - (half - top_half) * 0.4:.1f} "
            f"{top + (bottom - top) * 0.4:.1f} {300 - top_half:.1f} {top:.1f} Z")


def Waistband(y, half, colour, height=9):
    return Fill(f"M{300 - half} {y - 2} C{300 - half / 2} {y - 4} {300 + half / 2} {y - 4} {300 + half} {y - 2} "
                f"L{300 + half + 1} {y + height} C{300 + half / 2} {y + height - 2} {300 - half / 2} {y + height - 2} {300 - half - 1} {y + height} Z",
                colour, 2.5)


def Skirts():
    """name: (palettes, draw(p)) for the skirt slot."""
    def mini(p):
        s = SkirtPath(456, 572, 72, 40, 0.6)
        return Fill(s) + Waistband(456, 40, p[2]) + Scallops(232, 368, 578, 8, 5, p[3]) + Bow(300, 462, p[3], 0.6)

    def pleated(p):
        s = SkirtPath(456, 592, 78, 40, 0.4, 2)
        pleats = "".join(Line(f"M{300 + dx * 0.45:.1f} 466 L{300 + dx:.1f} 596", p[2], 2) for dx in (-60, -36, -12, 12, 36, 60))
        check = Line("M236 540 L364 540 M230 566 L370 566", p[3], 3, 'opacity="0.6"')
        return Clip("pl", s) + Fill(s) + f'<g clip-path="url(#pl)">{pleats}{check}</g>' + Fill(s, "none") + Waistband(456, 40, p[2])

    def pencil(p):
        s = ("M260 456 L340 456 C350 490 352 520 350 560 C348 600 344 630 342 652 L258 652 "
             "C256 630 252 600 250 560 C248 520 250 490 260 456 Z")
        return (Fill(s) + Line("M312 600 L316 652", OUTLINE, 2) + Waistband(456, 40, p[2], 12)
                + '<g fill="#FFFFFF" stroke="#5B2A5E" stroke-width="1.5"><circle cx="290" cy="462" r="2.5"/><circle cx="310" cy="462" r="2.5"/></g>')

    def tutu(p):
        layers = [Tier(458, 560 + 8 * k, 40, 96 - 10 * k, 12) for k in range(3)]
        return ("".join(Fill(t, [p[1], p[0], p[1]][k] if k != 1 else "url(#g)", 2.5) for k, t in enumerate(layers))
                + Waistband(456, 40, p[2], 10) + Dots(230, 500, 370, 560, "#FFFFFF", 22, 1.8, "tt") + Clip("tt", layers[0]))

    def maxi(p):
        t1 = Tier(456, 560, 40, 70, 7)
        t2 = Tier(548, 660, 66, 92, 9)
        t3 = Tier(648, 748, 88, 112, 11)
        return (Fill(t3, p[2]) + Fill(t2) + Fill(t1, p[1]) + Waistband(456, 40, p[2])
                + Line("M236 606 L364 606", p[3], 2, 'stroke-dasharray="2 6"') + Line("M214 702 L386 702", p[3], 2, 'stroke-dasharray="2 6"'))

    def highlow(p):
        s = ("M262 456 L338 456 C352 500 372 560 384 640 C372 660 350 676 330 686 C300 660 270 600 240 572 "
             "C226 568 222 566 220 562 C232 520 248 486 262 456 Z")
        return Fill(s) + Waistband(456, 40, p[2]) + Line("M300 470 C312 540 330 610 352 668", p[2], 2)

    def bubble(p):
        s = ("M262 456 L338 456 C364 480 382 520 378 556 C376 578 356 586 300 586 C244 586 224 578 222 556 "
             "C218 520 236 480 262 456 Z")
        return (Fill(s) + Line("M236 572 C270 582 330 582 364 572", p[2], 2.5) + Waistband(456, 40, p[2], 11)
                + Dots(236, 490, 366, 566, p[3], 18, 3, "bb") + Clip("bb", s) + Fill(s, "none"))

    def denim(p):
        s = SkirtPath(458, 562, 62, 40, 0.7)
        return (Fill(s) + Waistband(458, 40, p[2], 12) + Line("M300 470 L300 566", p[2], 2.5)
                + Line("M250 548 L350 548", p[3], 1.8, 'stroke-dasharray="4 4"')
                + '<g fill="#F5C242" stroke="#5B2A5E" stroke-width="1.5"><circle cx="300" cy="480" r="2.8"/>'
                '<circle cx="300" cy="500" r="2.8"/><circle cx="300" cy="520" r="2.8"/></g>'
                + Fill("M262 476 C262 492 272 500 282 498 L284 474 Z", "none", 2))

    def circle(p):
        s = SkirtPath(456, 640, 104, 40, 0.9, 4)
        return Fill(s) + Dots(200, 470, 400, 640, p[3], 20, 4, "cc") + Clip("cc", s) + Fill(s, "none") + Waistband(456, 40, p[2])

    return {
        "skirt01": (["pink", "sky"], mini),
        "skirt02": (["lilac", "coral"], pleated),
        "skirt03": (["plum", "teal"], pencil),
        "skirt04": (["pink", "mint"], tutu),
        "skirt05": (["peach", "lilac"], maxi),
        "skirt06": (["mint", "rose"], highlow),
        "skirt07": (["lemon", "berry"], bubble),
        "skirt08": (["denim", "white"], denim),
        "skirt09": (["coral", "sky"], circle),
    }


# ---- dresses ---------------------------------------------------------------------------------
def Dresses():
    def aline(p):
        return (Fill(SkirtPath(452, 614, 86, 40, 0.6, 2)) + Fill(Bodice(372, "sweetheart")) + Straps(372, 262)
                + Line("M262 456 C280 462 320 462 338 456", p[2], 4) + Bow(300, 458, p[3], 0.7)
                + Scallops(216, 384, 620, 10, 5, p[3]))

    def ballgown(p):
        skirt = ("M262 452 L338 452 C380 520 430 640 440 740 C400 760 200 760 160 740 C170 640 220 520 262 452 Z")
        ruffle = Tier(680, 748, 130, 142, 14)
        return (Fill(skirt) + Fill(ruffle, p[1], 2.5) + Fill(Bodice(368, "sweetheart")) + Sleeves("puff", p[1])
                + Line("M262 454 C280 460 320 460 338 454", p[3], 4)
                + Dots(200, 500, 400, 680, p[3], 28, 2.4, "bg") + Clip("bg", skirt))

    def wrap(p):
        skirt = ("M262 456 L338 456 C350 500 366 560 376 628 C350 640 320 644 300 640 C270 636 244 632 226 612 "
                 "C236 560 250 500 262 456 Z")
        return (Fill(skirt) + Fill(Bodice(366, "v")) + Sleeves("short")
                + Line("M300 456 C318 520 334 580 348 636", p[2], 2.5) + Fill("M322 452 L342 452 L340 464 L320 464 Z", p[2], 2)
                + Line("M332 464 C336 490 330 510 326 520", p[2], 3) + Line("M268 400 C284 420 300 440 300 456", p[2], 2))

    def slip(p):
        s = ("M246 382 C266 374 284 384 300 392 C316 384 334 374 354 382 C354 420 346 440 344 470 C356 520 362 590 360 646 "
             "C330 654 270 654 240 646 C238 590 244 520 256 470 C254 440 246 420 246 382 Z")
        return (Fill(s) + Straps(380, 252, 2) + Line("M246 384 C266 376 284 386 300 394 C316 386 334 376 354 384", p[3], 2, 'stroke-dasharray="1 4"')
                + Line("M270 480 C266 560 262 600 262 640", "#FFFFFF", 3, 'opacity="0.5"'))

    def tiered(p):
        t1 = Tier(456, 530, 40, 62, 7)
        t2 = Tier(520, 598, 60, 82, 9)
        t3 = Tier(588, 662, 80, 102, 11)
        return (Fill(t3, p[2]) + Fill(t2) + Fill(t1, p[1]) + Fill(Bodice(372, "scoop")) + Sleeves("cap", p[1])
                + Line("M262 458 C280 464 320 464 338 458", p[3], 3))

    def mermaid(p):
        s = ("M262 456 L338 456 C350 500 352 540 346 600 C342 640 340 660 344 680 C360 700 380 720 390 744 "
             "C340 756 260 756 210 744 C220 720 240 700 256 680 C260 660 258 640 254 600 C248 540 250 500 262 456 Z")
        return (Fill(s) + Fill(Bodice(370, "straight")) + Line("M256 680 C280 690 320 690 344 680", p[2], 2.5)
                + Line("M244 372 C270 366 330 366 356 372", p[3], 3) + Straps(372, 260, 2)
                + Line("M300 470 C298 560 300 640 300 740", p[2], 1.8, 'opacity="0.7"'))

    def babydoll(p):
        skirt = ("M256 404 L344 404 C372 450 388 510 392 566 C360 578 240 578 208 566 C212 510 228 450 256 404 Z")
        return (Fill(skirt) + Dots(212, 420, 388, 570, p[3], 18, 3, "bd") + Clip("bd", skirt) + Fill(skirt, "none")
                + Fill(Bodice(370, "scoop", 410), p[1]) + Sleeves("puff", p[1]) + Fill("M254 400 L346 400 L348 412 L252 412 Z", p[2], 2.5)
                + Bow(300, 406, p[3], 0.75) + Scallops(208, 392, 572, 12, 5, p[2]))

    def halter(p):
        body = ("M262 372 C280 360 290 346 296 336 L304 336 C310 346 320 360 338 372 C350 400 346 430 338 458 "
                "C350 520 356 640 360 744 C320 756 280 756 240 744 C244 640 250 520 262 458 C254 430 250 400 262 372 Z")
        flowers = "".join(f'<g transform="translate({x} {y})" fill="{p[3]}" stroke="{OUTLINE}" stroke-width="1.2">'
                          '<circle cx="0" cy="-4" r="3.5"/><circle cx="4" cy="0" r="3.5"/><circle cx="0" cy="4" r="3.5"/>'
                          f'<circle cx="-4" cy="0" r="3.5"/><circle r="2.5" fill="{p[2]}"/></g>'
                          for x, y in ((274, 520), (320, 560), (286, 610), (330, 650), (270, 690), (318, 720), (300, 480)))
        return (Fill(body) + flowers + Line("M262 458 C280 466 320 466 338 458", p[2], 3.5)
                + Line("M296 338 L282 326 M304 338 L318 326", OUTLINE, 2.5))

    def puffmidi(p):
        s = SkirtPath(456, 662, 96, 40, 0.5, 2)
        return (Fill(s) + Line("M300 470 L300 668", p[2], 2) + Line("M262 480 L238 660 M338 480 L362 660", p[2], 2)
                + Fill(Bodice(360, "straight")) + Sleeves("puff") + Fill("M284 358 L316 358 L314 372 L286 372 Z", p[3], 2)
                + Line("M262 456 C280 462 320 462 338 456", p[2], 4) + Line("M300 376 L300 452", p[2], 2, 'stroke-dasharray="2 8"'))

    return {
        "dress01": (["pink", "sky"], aline),
        "dress02": (["lilac", "lemon"], ballgown),
        "dress03": (["mint", "coral"], wrap),
        "dress04": (["peach", "plum"], slip),
        "dress05": (["lemon", "pink"], tiered),
        "dress06": (["teal", "berry"], mermaid),
        "dress07": (["sky", "rose"], babydoll),
        "dress08": (["coral", "cream"], halter),
        "dress09": (["cream", "lilac"], puffmidi),
    }


# ---- pants -----------------------------------------------------------------------------------
def PantsPath(waist=456.0, hem=752.0, outer=(250, 268), inner=(292, 290), flare=0.0, crotch=548.0):
    """Both legs: `outer`/`inner` are the left leg's x at the knee and at the hem."""
    ok, oh = outer
    ik, ih = inner
    left = (f"M262 {waist} C256 474 248 490 248 508 C246 560 {ok - 2} 620 {ok} 668 "
            f"C{ok + 1} 700 {oh - flare * 0.4} {hem - 30} {oh - flare} {hem} L{ih + flare * 0.2} {hem} "
            f"C{ih} {hem - 40} {ik} 700 {ik} 668 C{ik + 2} 620 298 580 300 {crotch}")
    right = (f"C302 580 {600 - ik - 2} 620 {600 - ik} 668 C{600 - ik} 700 {600 - ih} {hem - 40} {600 - ih - flare * 0.2} {hem} "
             f"L{600 - oh + flare} {hem} C{600 - oh + flare * 0.4} {hem - 30} {600 - ok - 1} 700 {600 - ok} 668 "
             f"C{602 - ok} 620 354 560 352 508 C352 490 344 474 338 {waist} Z")
    return left + " " + right


def Pants():
    def skinny(p):
        s = PantsPath(456, 748, (256, 266), (294, 290))
        return (Fill(s) + Waistband(456, 38, p[2], 10) + Line("M300 466 L300 540", p[2], 2)
                + Line("M266 470 C268 486 280 492 290 490 M334 470 C332 486 320 492 310 490", p[2], 2)
                + Line("M262 560 C262 620 266 680 270 744 M338 560 C338 620 334 680 330 744", p[1], 2, 'opacity="0.7"'))

    def palazzo(p):
        s = PantsPath(452, 760, (236, 214), (298, 300), 0, 560)
        return (Fill(s) + Waistband(452, 38, p[2], 14) + Line("M262 560 L232 756 M338 560 L368 756", p[2], 2)
                + Line("M300 562 L300 756", OUTLINE, 2.5))

    def flared(p):
        s = PantsPath(462, 756, (258, 232), (294, 300), 6)
        return (Fill(s) + Waistband(462, 38, p[3], 9) + Line("M300 472 L300 540", p[2], 2)
                + Line("M232 740 C250 746 280 746 296 740 M304 740 C320 746 350 746 368 740", p[2], 2.5))

    def shorts(p):
        s = ("M262 456 C256 474 248 490 248 508 C246 530 244 552 242 574 C258 580 282 580 298 572 L300 552 L302 572 "
             "C318 580 342 580 358 574 C356 552 354 530 352 508 C352 490 344 474 338 456 Z")
        return (Fill(s) + Waistband(456, 38, p[2], 10) + Line("M244 566 C260 572 282 572 297 566 M303 566 C318 572 340 572 356 566", p[1], 2.5)
                + Line("M300 466 L300 552", p[2], 2) + Line("M266 470 C268 486 280 492 290 490 M334 470 C332 486 320 492 310 490", p[2], 2))

    def capri(p):
        s = PantsPath(456, 690, (254, 258), (294, 292), 0)
        return (Fill(s) + Waistband(456, 38, p[2], 10) + Line("M256 682 C266 688 282 688 292 682 M308 682 C318 688 334 688 344 682", p[3], 3)
                + Line("M300 466 L300 540", p[2], 2))

    def joggers(p):
        s = PantsPath(454, 744, (250, 262), (296, 292))
        cuffs = Fill("M260 730 L294 730 L292 750 L262 750 Z", p[2], 2.5) + Fill("M306 730 L340 730 L338 750 L308 750 Z", p[2], 2.5)
        return (Fill(s) + cuffs + Waistband(454, 38, p[2], 12) + Line("M294 466 C292 480 290 486 292 492 M306 466 C308 480 310 486 308 492", p[3], 2)
                + Fill("M252 560 L274 560 L274 600 L252 600 Z", p[1], 2) + Fill("M326 560 L348 560 L348 600 L326 600 Z", p[1], 2))

    def paperbag(p):
        s = PantsPath(446, 720, (248, 254), (296, 292), 2)
        return (Fill(s) + Fill("M256 440 L344 440 C346 452 346 460 344 468 L256 468 C254 460 254 452 256 440 Z", p[1], 2.5)
                + Bow(300, 456, p[3], 0.8) + Line("M262 704 C272 710 286 710 294 704 M306 704 C316 710 330 710 338 704", p[2], 2.5))

    def leggings(p):
        s = PantsPath(456, 752, (261, 268), (294, 290))
        stripes = Line("M256 470 C254 560 262 660 270 750 M344 470 C346 560 338 660 330 750", p[3], 3)
        return Fill(s) + Clip("lg", s) + f'<g clip-path="url(#lg)">{stripes}</g>' + Fill(s, "none") + Waistband(456, 38, p[2], 8)

    return {
        "pants01": (["denim", "plum"], skinny),
        "pants02": (["cream", "mint"], palazzo),
        "pants03": (["lilac", "coral"], flared),
        "pants04": (["denim", "pink"], shorts),
        "pants05": (["mint", "lemon"], capri),
        "pants06": (["rose", "sky"], joggers),
        "pants07": (["lemon", "peach"], paperbag),
        "pants08": (["plum", "berry"], leggings),
    }


# ---- shirts ----------------------------------------------------------------------------------
def Shirts():
    def tee(p):
        body = Bodice(352, "scoop", 458, 494)
        heart = (f'<path d="M292 404 C295 398 300 400 300 405 C300 400 305 398 308 404 C309 410 303 414 300 418 '
                 f'C297 414 291 410 292 404 Z" fill="{p[3]}" stroke="{OUTLINE}" stroke-width="2"/>')
        return Sleeves("short") + Fill(body) + heart + Line("M266 356 C280 372 320 372 334 356", p[2], 2.5)

    def crop(p):
        body = ("M244 364 C262 356 282 364 300 364 C318 364 338 356 356 364 C356 400 352 420 348 440 "
                "C330 446 270 446 252 440 C248 420 244 400 244 364 Z")
        return (Sleeves("puff") + Fill(body) + Scallops(252, 348, 442, 8, 5, p[3])
                + Line("M250 366 C266 360 284 368 300 368 C316 368 334 360 350 366", p[3], 2, 'stroke-dasharray="1 4"'))

    def sweater(p):
        body = Bodice(348, "straight", 458, 500)
        knit = "".join(Line(f"M{x} 360 L{x} 500", p[2], 1.6, 'opacity="0.6"') for x in range(256, 346, 10))
        cuffs = Fill("M202 516 L230 516 L230 530 L202 530 Z", p[2], 2.5) + Fill("M398 516 L370 516 L370 530 L398 530 Z", p[2], 2.5)
        return (Sleeves("long") + Clip("sw", body) + Fill(body) + f'<g clip-path="url(#sw)">{knit}</g>' + Fill(body, "none")
                + Fill("M248 488 C280 496 320 496 352 488 L352 504 C320 512 280 512 248 504 Z", p[2], 2.5) + cuffs
                + Fill("M276 340 C290 352 310 352 324 340 L324 350 C310 362 290 362 276 350 Z", p[2], 2.5))

    def blouse(p):
        body = Bodice(352, "straight", 458, 490)
        collar = (Fill("M300 352 C290 352 276 346 268 340 C262 350 266 362 278 366 C288 368 296 362 300 352 Z", "#FFFFFF", 2.5)
                  + Fill("M300 352 C310 352 324 346 332 340 C338 350 334 362 322 366 C312 368 304 362 300 352 Z", "#FFFFFF", 2.5))
        buttons = "".join(f'<circle cx="300" cy="{y}" r="2.6" fill="#FFFFFF" stroke="{OUTLINE}" stroke-width="1.4"/>' for y in (390, 414, 438, 462))
        return Sleeves("puff", p[1]) + Fill(body) + collar + Bow(300, 358, p[3], 0.8) + buttons

    def tank(p):
        body = ("M250 372 C270 366 282 376 300 376 C318 376 330 366 350 372 C354 420 346 440 340 458 "
                "C346 474 350 482 350 488 C330 496 270 496 250 488 C250 482 254 474 260 458 C254 440 246 420 250 372 Z")
        return (Fill(body) + Fill("M252 372 L262 344 L270 346 L264 372 Z", "url(#g)", 2)
                + Fill("M348 372 L338 344 L330 346 L336 372 Z", "url(#g)", 2) + Line("M256 480 C280 488 320 488 344 480", p[2], 2)
                + f'<circle cx="300" cy="420" r="10" fill="{p[3]}" stroke="{OUTLINE}" stroke-width="2"/>'
                + f'<circle cx="300" cy="420" r="4" fill="{p[1]}"/>')

    def offshoulder(p):
        body = ("M222 368 C250 376 270 378 300 378 C330 378 350 376 378 368 C376 388 362 396 354 400 "
                "C352 430 346 444 340 458 C346 474 350 484 350 492 C330 500 270 500 250 492 C250 484 254 474 260 458 "
                "C254 444 248 430 246 400 C238 396 224 388 222 368 Z")
        ruffle = ("M218 366 C236 358 244 376 262 370 C276 364 286 384 300 376 C314 384 324 364 338 370 C356 376 364 358 382 366 "
                  "C380 382 370 392 356 394 C340 396 320 388 300 394 C280 388 260 396 244 394 C230 392 220 382 218 366 Z")
        return Fill(body) + Fill(ruffle, p[1], 2.5) + Line("M254 484 C280 492 320 492 346 484", p[2], 2)

    def sailor(p):
        body = Bodice(350, "v", 458, 494)
        stripes = "".join(Line(f"M240 {y} L360 {y}", p[2], 5, 'opacity="0.55"') for y in range(404, 500, 16))
        collar = Fill("M268 346 L300 394 L332 346 L346 352 L338 378 L300 404 L262 378 L254 352 Z", "#3F4C8A", 2.5)
        return (Sleeves("short") + Clip("sl", body) + Fill(body, "#FFFFFF") + f'<g clip-path="url(#sl)">{stripes}</g>'
                + Fill(body, "none") + collar + Line("M262 372 L300 398 L338 372", "#FFFFFF", 2)
                + Bow(300, 402, p[3], 0.8))

    def jacket(p):
        left = "M244 350 C256 346 270 342 282 346 L290 380 L288 496 C272 500 256 500 246 496 C246 470 254 452 258 440 C248 420 242 390 244 350 Z"
        lapel = "M282 346 L294 384 L286 400 L276 370 Z"
        pocket = "M254 418 L276 418 L276 434 L254 434 Z"
        half = Fill(left) + Fill(lapel, p[1], 2) + Fill(pocket, p[1], 2) + '<circle cx="283" cy="430" r="2.6" fill="#F5C242" stroke="#5B2A5E" stroke-width="1.4"/>'
        return (Sleeves("long") + f'<path d="M286 376 L314 376 L314 498 L286 498 Z" fill="#EBE0FF" stroke="{OUTLINE}" stroke-width="2"/>'
                + half + f'<g transform="translate(600 0) scale(-1 1)">{half}</g>'
                + Fill("M202 514 L230 514 L230 528 L202 528 Z", p[2], 2.5) + Fill("M398 514 L370 514 L370 528 L398 528 Z", p[2], 2.5))

    def hoodie(p):
        body = Bodice(348, "straight", 458, 506)
        hood = Fill("M256 354 C246 340 264 326 300 328 C336 326 354 340 344 354 C330 362 270 362 256 354 Z", p[2], 2.5)
        pocket = Fill("M266 456 L334 456 L346 494 L254 494 Z", p[1], 2.5)
        return (Sleeves("long") + Fill(body) + hood + pocket + Line("M292 358 L290 392 M308 358 L310 392", "#FFFFFF", 2.5)
                + Fill("M202 514 L230 514 L230 528 L202 528 Z", p[2], 2.5) + Fill("M398 514 L370 514 L370 528 L398 528 Z", p[2], 2.5))

    return {
        "shirt01": (["white", "pink"], tee),
        "shirt02": (["pink", "mint"], crop),
        "shirt03": (["mint", "lilac"], sweater),
        "shirt04": (["cream", "sky"], blouse),
        "shirt05": (["lemon", "coral"], tank),
        "shirt06": (["lilac", "peach"], offshoulder),
        "shirt07": (["sky", "rose"], sailor),
        "shirt08": (["denim", "plum"], jacket),
        "shirt09": (["rose", "teal"], hoodie),
    }


# ---- shoes -----------------------------------------------------------------------------------
def Shoes():
    """Each draws the left shoe; the right one is its mirror."""
    def pair(draw):
        def both(p):
            one = draw(p)
            return one + f'<g transform="translate(600 0) scale(-1 1)">{one}</g>'
        return both

    def flats(p):
        return (Fill("M266 756 C260 762 256 770 260 776 C266 783 290 783 294 774 C296 766 294 760 292 756 C284 760 274 760 266 756 Z")
                + Bow(279, 760, p[3], 0.45))

    def sneakers(p):
        return (Fill("M264 740 L292 740 C296 752 298 764 296 774 C290 784 264 784 256 776 C254 766 260 752 264 740 Z", "#FFFFFF")
                + Fill("M255 770 C262 778 290 778 297 770 L297 778 C290 786 262 786 255 778 Z", p[0], 2.5)
                + Line("M268 750 L288 748 M267 757 L289 755", p[2], 2.2) + Fill("M280 742 L292 742 L294 760 L282 762 Z", p[0], 2))

    def ankle_boots(p):
        return (Fill("M262 700 L292 700 C294 730 298 760 296 774 C290 784 264 784 256 776 C254 764 260 740 262 700 Z")
                + Fill("M260 700 L294 700 L294 712 L260 712 Z", p[2], 2.5) + Line("M278 716 L278 770", p[1], 2))

    def heels(p):
        return (Fill("M266 748 C262 756 262 766 268 774 L272 786 L278 786 L276 776 C284 776 292 772 294 764 C296 756 294 750 292 746 C284 752 274 752 266 748 Z")
                + Line("M268 750 C276 756 286 756 292 748", p[3], 2))

    def sandals(p):
        return (Fill("M258 774 C264 782 290 782 296 774 L296 780 C290 788 264 788 258 780 Z", p[2], 2.5)
                + Line("M262 762 C270 766 286 766 294 760", p[0], 4) + Line("M270 750 L286 750", p[0], 4)
                + f'<circle cx="280" cy="764" r="3" fill="{p[3]}" stroke="{OUTLINE}" stroke-width="1.4"/>')

    def tall_boots(p):
        return (Fill("M258 640 L296 640 C294 690 292 720 294 752 C298 764 298 772 294 778 C286 786 264 786 256 778 C252 768 258 750 260 730 C260 700 256 670 258 640 Z")
                + Fill("M256 636 L298 636 L296 652 L258 652 Z", p[2], 2.5) + Line("M284 660 L284 740", p[1], 2.5, 'opacity="0.8"'))

    def mary_janes(p):
        return (Fill("M264 754 C258 762 256 770 260 776 C266 783 290 783 294 774 C296 766 294 760 292 754 C284 758 272 758 264 754 Z")
                + Line("M264 758 C274 752 286 752 294 758", p[0], 3.5)
                + f'<circle cx="288" cy="756" r="2.6" fill="{p[3]}" stroke="{OUTLINE}" stroke-width="1.3"/>')

    def rain_boots(p):
        return (Fill("M258 690 L296 690 C296 720 298 760 298 772 C292 786 262 786 254 776 C254 760 258 720 258 690 Z")
                + Fill("M254 772 C262 780 290 780 298 770 L298 778 C290 788 262 788 254 780 Z", p[2], 2.5)
                + Line("M266 700 L266 760", p[1], 3, 'opacity="0.8"')
                + f'<circle cx="284" cy="708" r="4" fill="{p[3]}" stroke="{OUTLINE}" stroke-width="1.5"/>')

    return {
        "shoes01": (["pink", "lilac"], pair(flats)),
        "shoes02": (["lilac", "mint"], pair(sneakers)),
        "shoes03": (["plum", "peach"], pair(ankle_boots)),
        "shoes04": (["coral", "lemon"], pair(heels)),
        "shoes05": (["lemon", "teal"], pair(sandals)),
        "shoes06": (["white", "pink"], pair(tall_boots)),
        "shoes07": (["berry", "sky"], pair(mary_janes)),
        "shoes08": (["lemon", "rose"], pair(rain_boots)),
    }


SLOTS = {"dresses": Dresses, "pants": Pants, "skirts": Skirts, "shirts": Shirts, "shoes": Shoes}
