#!/usr/bin/env python3
"""Writes the photo shoot's SVG art: the eight backgrounds, the sixteen stickers, the picture frame,
the filter button, the viewfinder and the camera icons, into content/art/photo/. Deterministic: a rerun
changes nothing. Standard library only."""
import math
import pathlib
import random

ROOT = pathlib.Path(__file__).resolve().parent.parent / "content" / "art" / "photo"
W, H = 576, 1024


def svg(w, h, body, defs="", note=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'  <!-- {note} -->\n  <defs>{defs}</defs>\n{body}\n</svg>\n')


def lin(id_, stops, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{id_}" x1="0" y1="0" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def rad(id_, stops, cx=0.5, cy=0.5, r=0.6):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>'


def garden(rng):
    d = lin("sky", [(0, "#BFE6FB"), (0.6, "#E4F6F6"), (1, "#FFF3E2")]) + lin("grass", [(0, "#A8DDA0"), (1, "#7CC58C")])
    b = ['<rect width="576" height="1024" fill="url(#sky)"/>',
         '<circle cx="470" cy="150" r="60" fill="#FFF1B8" opacity="0.9"/>']
    for x, y, s in [(90, 160, 1), (330, 110, 0.8), (500, 300, 0.7)]:
        b.append(f'<g fill="#FFFFFF" opacity="0.9" transform="translate({x},{y}) scale({s})">'
                 '<ellipse cx="0" cy="0" rx="60" ry="26"/><ellipse cx="-34" cy="8" rx="34" ry="20"/>'
                 '<ellipse cx="38" cy="6" rx="40" ry="22"/></g>')
    b.append('<path d="M0 560 Q150 500 300 545 T576 520 V1024 H0 Z" fill="#C4E8B4"/>')
    # an arch of roses
    b.append('<path d="M150 760 V520 A138 138 0 0 1 426 520 V760" fill="none" stroke="#9BC98E" stroke-width="26"/>')
    for i in range(26):
        a = math.pi * i / 25
        x, y = 288 - 138 * math.cos(a), 520 - 138 * math.sin(a)
        b.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{14 + rng.random() * 6:.1f}" fill="{rng.choice(["#F7A8C4", "#F48FB1", "#FFD3E1", "#FFFFFF"])}"/>')
    for i in range(12):
        for side in (150, 426):
            y = 540 + i * 20
            b.append(f'<circle cx="{side + rng.uniform(-14, 14):.1f}" cy="{y}" r="{9 + rng.random() * 5:.1f}" fill="{rng.choice(["#F7A8C4", "#FFD3E1", "#F48FB1"])}"/>')
    b.append('<rect y="700" width="576" height="324" fill="url(#grass)"/>')
    for i in range(60):
        x, y = rng.uniform(0, 576), rng.uniform(720, 1010)
        c = rng.choice(["#FFFFFF", "#FFE38A", "#F7A8C4", "#CDB8F0"])
        b.append(f'<g transform="translate({x:.0f},{y:.0f})" fill="{c}"><circle cx="-5" r="5"/><circle cx="5" r="5"/>'
                 f'<circle cy="-5" r="5"/><circle cy="5" r="5"/><circle r="3.5" fill="#F5C242"/></g>')
    return svg(W, H, "\n".join(b), d, "Garden: a rose arch on a spring lawn")


def beach(rng):
    d = lin("sky", [(0, "#8FD3F4"), (0.7, "#D6F1FA"), (1, "#FFF1DC")]) + lin("sea", [(0, "#56C1D8"), (1, "#9BE1E6")]) + lin("sand", [(0, "#FBE3B8"), (1, "#F3CF98")])
    b = ['<rect width="576" height="1024" fill="url(#sky)"/>', '<circle cx="120" cy="190" r="70" fill="#FFE9A3"/>',
         '<rect y="500" width="576" height="190" fill="url(#sea)"/>']
    for i in range(9):
        y = 520 + i * 20
        b.append(f'<path d="M0 {y} q24 -8 48 0 t48 0 t48 0 t48 0 t48 0 t48 0 t48 0 t48 0 t48 0 t48 0 t48 0 t48 0" fill="none" stroke="#FFFFFF" stroke-opacity="0.45" stroke-width="3"/>')
    b.append('<path d="M0 690 Q288 650 576 690 V1024 H0 Z" fill="url(#sand)"/>')
    b.append('<path d="M0 690 Q288 650 576 690" fill="none" stroke="#FFFFFF" stroke-width="10" opacity="0.8"/>')
    # palm
    b.append('<path d="M470 900 C460 780 480 660 520 560" fill="none" stroke="#B98A5E" stroke-width="22" stroke-linecap="round"/>')
    for a in (-150, -110, -60, -20, 20):
        b.append(f'<path d="M520 560 q{60 * math.cos(math.radians(a)):.0f} {60 * math.sin(math.radians(a)) - 30:.0f} {120 * math.cos(math.radians(a)):.0f} {120 * math.sin(math.radians(a)):.0f}" fill="none" stroke="#6CC08B" stroke-width="20" stroke-linecap="round"/>')
    # parasol and shells
    b.append('<path d="M110 940 L150 760" stroke="#FFFFFF" stroke-width="6"/>')
    b.append('<path d="M50 780 Q150 680 250 740 Z" fill="#F48FB1"/><path d="M100 755 Q150 690 170 745 Z" fill="#FFFFFF"/>')
    for i in range(14):
        x, y = rng.uniform(20, 560), rng.uniform(760, 1000)
        b.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{rng.uniform(4, 8):.1f}" fill="{rng.choice(["#FFD3E1", "#FFFFFF", "#FFE38A"])}"/>')
    return svg(W, H, "\n".join(b), d, "Beach: a turquoise sea, a palm and a pink parasol")


def city(rng):
    d = lin("sky", [(0, "#1E1B4B"), (0.6, "#5B3A8C"), (1, "#C9709F")]) + lin("street", [(0, "#3B3558"), (1, "#28233F")])
    b = ['<rect width="576" height="1024" fill="url(#sky)"/>']
    for i in range(70):
        b.append(f'<circle cx="{rng.uniform(0, 576):.0f}" cy="{rng.uniform(0, 420):.0f}" r="{rng.uniform(0.8, 2.2):.1f}" fill="#FFFFFF" opacity="{rng.uniform(0.4, 1):.2f}"/>')
    b.append('<circle cx="450" cy="140" r="46" fill="#FFF4D6"/><circle cx="470" cy="128" r="40" fill="#3A2A6A"/>')
    x = -10
    while x < 576:
        w, h = rng.randint(70, 120), rng.randint(260, 520)
        col = rng.choice(["#2E2A55", "#3A3368", "#463B78"])
        b.append(f'<rect x="{x}" y="{760 - h}" width="{w}" height="{h}" rx="6" fill="{col}"/>')
        for wy in range(760 - h + 24, 740, 34):
            for wx in range(x + 12, x + w - 16, 24):
                if rng.random() < 0.55:
                    b.append(f'<rect x="{wx}" y="{wy}" width="12" height="16" rx="2" fill="{rng.choice(["#FFE38A", "#FFD3E1", "#FFF4D6"])}" opacity="0.9"/>')
        x += w + rng.randint(4, 14)
    b.append('<rect y="760" width="576" height="264" fill="url(#street)"/>')
    for lx in (70, 506):
        b.append(f'<rect x="{lx - 5}" y="560" width="10" height="260" fill="#1C1836"/><circle cx="{lx}" cy="556" r="18" fill="#FFE9A3"/>'
                 f'<circle cx="{lx}" cy="556" r="60" fill="#FFE9A3" opacity="0.18"/>')
    for i in range(6):
        b.append(f'<rect x="{20 + i * 100}" y="900" width="60" height="10" rx="5" fill="#FFFFFF" opacity="0.5"/>')
    b.append('<text x="288" y="380" font-family="sans-serif" font-size="54" font-weight="bold" text-anchor="middle" fill="#FF8FC8" opacity="0.95">CAFE</text>')
    return svg(W, H, "\n".join(b), d, "City street at night: lit windows, lamps and a neon sign")


def stage(rng):
    d = lin("curtain", [(0, "#A3123F"), (0.5, "#D6336C"), (1, "#A3123F")], x2=1, y2=0) + rad("spot", [(0, "#FFF6D8"), (1, "#FFF6D8" + "00")], r=0.5) + lin("floor", [(0, "#8C5A3C"), (1, "#5E3A26")])
    b = ['<rect width="576" height="1024" fill="#2A0F23"/>',
         '<ellipse cx="288" cy="620" rx="300" ry="520" fill="#FFF3C4" opacity="0.16"/>']
    for i in range(8):
        b.append(f'<rect x="{i * 36}" y="0" width="40" height="820" fill="url(#curtain)"/>')
        b.append(f'<rect x="{576 - 40 - i * 36}" y="0" width="40" height="820" fill="url(#curtain)"/>')
    b.append('<rect x="150" y="0" width="276" height="820" fill="#3A1430"/>')
    b.append('<ellipse cx="288" cy="520" rx="170" ry="420" fill="#FFF3C4" opacity="0.22"/>')
    b.append('<path d="M0 0 H576 V90 Q432 150 288 100 Q144 150 0 90 Z" fill="#B8163F"/>')
    for i in range(12):
        b.append(f'<circle cx="{24 + i * 48}" cy="92" r="9" fill="#F5C242"/>')
    b.append('<rect y="820" width="576" height="204" fill="url(#floor)"/>')
    b.append('<ellipse cx="288" cy="880" rx="210" ry="40" fill="#FFF3C4" opacity="0.35"/>')
    for i in range(10):
        b.append(f'<path d="M{30 + i * 58} 1024 q12 -40 24 0" fill="#1A0A16"/>')
    return svg(W, H, "\n".join(b), d, "Stage: red velvet curtains and a warm spotlight")


def snow(rng):
    d = lin("sky", [(0, "#B9CCF2"), (1, "#EEF2FF")]) + lin("ground", [(0, "#FFFFFF"), (1, "#E3EAFB")])
    b = ['<rect width="576" height="1024" fill="url(#sky)"/>',
         '<path d="M0 620 Q140 540 300 600 T576 570 V1024 H0 Z" fill="#F4F7FF"/>']
    for x, y, s in [(60, 620, 1.1), (500, 600, 1.3), (200, 590, 0.8), (400, 610, 0.9)]:
        b.append(f'<g transform="translate({x},{y}) scale({s})"><rect x="-7" y="0" width="14" height="40" fill="#8C6A55"/>'
                 '<path d="M0 -150 L60 0 H-60 Z" fill="#5FA88E"/><path d="M0 -150 L40 -60 H-40 Z" fill="#FFFFFF"/>'
                 '<path d="M-60 0 Q0 -20 60 0" fill="#FFFFFF"/></g>')
    b.append('<rect y="720" width="576" height="304" fill="url(#ground)"/>')
    # bench
    b.append('<rect x="360" y="760" width="170" height="16" rx="6" fill="#B07A5A"/><rect x="360" y="730" width="170" height="14" rx="6" fill="#B07A5A"/>'
             '<rect x="370" y="776" width="10" height="40" fill="#6E4C3A"/><rect x="510" y="776" width="10" height="40" fill="#6E4C3A"/>'
             '<rect x="356" y="722" width="178" height="10" rx="5" fill="#FFFFFF"/>')
    # snowman
    b.append('<circle cx="110" cy="860" r="60" fill="#FFFFFF" stroke="#DCE4F8" stroke-width="4"/><circle cx="110" cy="770" r="40" fill="#FFFFFF" stroke="#DCE4F8" stroke-width="4"/>'
             '<circle cx="98" cy="762" r="4" fill="#3A2A4A"/><circle cx="122" cy="762" r="4" fill="#3A2A4A"/><path d="M110 772 l22 6 l-22 4 Z" fill="#F59E42"/>'
             '<path d="M74 796 Q110 812 146 796 L150 806 Q110 824 70 806 Z" fill="#F48FB1"/>')
    for i in range(90):
        b.append(f'<circle cx="{rng.uniform(0, 576):.0f}" cy="{rng.uniform(0, 1000):.0f}" r="{rng.uniform(1.5, 4.5):.1f}" fill="#FFFFFF" opacity="{rng.uniform(0.6, 1):.2f}"/>')
    return svg(W, H, "\n".join(b), d, "Snowy park: firs, a bench and a snowman under falling snow")


def cafe(rng):
    d = lin("wall", [(0, "#FCE9D8"), (1, "#F6D8C2")]) + lin("floor", [(0, "#C79A7A"), (1, "#A87A5C")])
    b = ['<rect width="576" height="1024" fill="url(#wall)"/>']
    for i in range(0, 576, 48):
        b.append(f'<rect x="{i}" y="0" width="24" height="640" fill="#FFF4EA" opacity="0.6"/>')
    # awning window
    b.append('<rect x="110" y="160" width="356" height="300" rx="16" fill="#CDEBFA" stroke="#FFFFFF" stroke-width="14"/>'
             '<path d="M288 160 V460 M110 310 H466" stroke="#FFFFFF" stroke-width="10"/>')
    for i in range(8):
        c = "#F48FB1" if i % 2 == 0 else "#FFFFFF"
        b.append(f'<path d="M{90 + i * 49.5} 120 h49.5 v40 q-24.75 24 -49.5 0 Z" fill="{c}"/>')
    b.append('<rect x="0" y="600" width="576" height="40" fill="#E8B79A"/>')
    # counter with cakes
    b.append('<rect x="0" y="640" width="576" height="384" fill="url(#floor)"/>')
    for i in range(0, 576, 64):
        for j in range(640, 1024, 64):
            if (i // 64 + j // 64) % 2 == 0:
                b.append(f'<rect x="{i}" y="{j}" width="64" height="64" fill="#FFFFFF" opacity="0.12"/>')
    for x in (120, 456):
        b.append(f'<ellipse cx="{x}" cy="800" rx="80" ry="16" fill="#FFFFFF"/><rect x="{x - 6}" y="800" width="12" height="150" fill="#8C6A55"/>'
                 f'<ellipse cx="{x}" cy="950" rx="44" ry="10" fill="#8C6A55"/>'
                 f'<path d="M{x - 20} 790 h40 l-6 -30 h-28 Z" fill="#FFFFFF" stroke="#F48FB1" stroke-width="3"/>'
                 f'<path d="M{x - 8} 752 q8 -14 16 0" stroke="#DDC8BC" stroke-width="3" fill="none"/>')
    b.append('<g transform="translate(288,560)"><rect x="-70" y="-50" width="140" height="56" rx="10" fill="#FFFFFF"/>'
             '<text y="-12" font-family="sans-serif" font-size="28" font-weight="bold" text-anchor="middle" fill="#C2185B">Café</text></g>')
    return svg(W, H, "\n".join(b), d, "Café: a striped awning over the window, little tables, a checked floor")


def studio(rng):
    d = lin("paper", [(0, "#F1EAF6"), (0.7, "#E7DDF0"), (1, "#D8CCE6")]) + rad("glow", [(0, "#FFFFFF"), (1, "#FFFFFF00")], r=0.5)
    b = ['<rect width="576" height="1024" fill="#CFC4DD"/>',
         '<path d="M70 0 H506 V760 Q506 860 576 900 V1024 H0 V900 Q70 860 70 760 Z" fill="url(#paper)"/>',
         '<ellipse cx="288" cy="520" rx="240" ry="420" fill="url(#glow)" opacity="0.7"/>']
    for x, flip in ((40, 1), (536, -1)):
        b.append(f'<g transform="translate({x},0) scale({flip},1)">'
                 '<rect x="-3" y="300" width="6" height="620" fill="#5A5068"/>'
                 '<path d="M0 920 l-40 60 M0 920 l40 60 M0 920 v60" stroke="#5A5068" stroke-width="6"/>'
                 '<path d="M-30 180 h120 l-20 160 h-80 Z" fill="#FFFFFF" stroke="#8A8098" stroke-width="6"/>'
                 '<path d="M-18 196 h96 l-16 128 h-64 Z" fill="#FFF8E6"/>'
                 '<rect x="20" y="340" width="20" height="26" fill="#5A5068"/></g>')
    b.append('<ellipse cx="288" cy="930" rx="200" ry="26" fill="#B8A9CC" opacity="0.6"/>')
    return svg(W, H, "\n".join(b), d, "Studio: a seamless paper backdrop between two soft boxes")


def castle(rng):
    d = lin("wall", [(0, "#E9DDF5"), (1, "#D5C4EA")]) + lin("carpet", [(0, "#C2185B"), (1, "#8E1246")]) + lin("window", [(0, "#9FD4F6"), (1, "#E9D6FA")])
    b = ['<rect width="576" height="1024" fill="url(#wall)"/>']
    for y in range(0, 760, 40):
        off = 0 if (y // 40) % 2 == 0 else 36
        for x in range(-off, 576, 72):
            b.append(f'<rect x="{x + 2}" y="{y + 2}" width="68" height="36" rx="4" fill="#FFFFFF" opacity="0.16"/>')
    for cx in (110, 466):
        b.append(f'<path d="M{cx - 60} 560 V260 A60 60 0 0 1 {cx + 60} 260 V560 Z" fill="url(#window)" stroke="#F5C242" stroke-width="8"/>'
                 f'<path d="M{cx} 200 V560 M{cx - 60} 380 H{cx + 60}" stroke="#F5C242" stroke-width="5"/>')
    # chandelier
    b.append('<path d="M288 0 V120" stroke="#C9A43A" stroke-width="4"/>'
             '<path d="M188 150 Q288 220 388 150" fill="none" stroke="#F5C242" stroke-width="8"/>')
    for x in (188, 238, 288, 338, 388):
        b.append(f'<rect x="{x - 5}" y="{130 if x in (188, 388) else 150}" width="10" height="22" fill="#FFFFFF"/><ellipse cx="{x}" cy="{124 if x in (188, 388) else 144}" rx="6" ry="10" fill="#FFD36B"/>')
    b.append('<rect y="760" width="576" height="264" fill="#BFA7DA"/>')
    b.append('<path d="M200 760 H376 L480 1024 H96 Z" fill="url(#carpet)"/>'
             '<path d="M210 760 H366 L462 1024 H114 Z" fill="none" stroke="#F5C242" stroke-width="5"/>')
    for x in (40, 536):
        b.append(f'<rect x="{x - 26}" y="300" width="52" height="460" fill="#F3ECFA"/><rect x="{x - 34}" y="290" width="68" height="22" fill="#FFFFFF"/>'
                 f'<rect x="{x - 34}" y="740" width="68" height="22" fill="#FFFFFF"/>')
    return svg(W, H, "\n".join(b), d, "Castle hall: arched windows, a chandelier and a red carpet")


def star_path(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


OUT = '<g stroke="#FFFFFF" stroke-width="8" stroke-linejoin="round">'


def heart(c1, c2):
    d = lin("g", [(0, c1), (1, c2)])
    p = "M64 112 C20 80 8 56 14 36 C20 16 46 10 64 32 C82 10 108 16 114 36 C120 56 108 80 64 112 Z"
    return d, f'{OUT}<path d="{p}" fill="url(#g)"/></g><ellipse cx="40" cy="40" rx="12" ry="7" fill="#FFFFFF" opacity="0.6" transform="rotate(-30 40 40)"/>'


def star(c1, c2):
    d = lin("g", [(0, c1), (1, c2)])
    return d, f'{OUT}<path d="{star_path(64, 68, 56, 24)}" fill="url(#g)"/></g><circle cx="50" cy="50" r="7" fill="#FFFFFF" opacity="0.7"/>'


def crown():
    d = lin("g", [(0, "#FFE9A3"), (1, "#E3A520")])
    return d, (f'{OUT}<path d="M14 96 L20 40 L44 66 L64 28 L84 66 L108 40 L114 96 Z" fill="url(#g)"/></g>'
               '<rect x="16" y="92" width="96" height="14" rx="5" fill="#E3A520" stroke="#FFFFFF" stroke-width="4"/>'
               '<circle cx="64" cy="78" r="8" fill="#F48FB1"/><circle cx="38" cy="82" r="6" fill="#7FD3E8"/><circle cx="90" cy="82" r="6" fill="#B794F4"/>')


def bubble(text, fill):
    return "", (f'{OUT}<path d="M16 24 H112 Q122 24 122 34 V78 Q122 88 112 88 H52 L30 110 L34 88 H16 Q6 88 6 78 V34 Q6 24 16 24 Z" fill="{fill}"/></g>'
                f'<text x="64" y="66" font-family="sans-serif" font-size="{26 if len(text) < 5 else 20}" font-weight="bold" text-anchor="middle" fill="#C2185B">{text}</text>')


def sunglasses():
    return "", (f'{OUT}<path d="M8 50 H120 V58 H112 Q110 88 86 88 Q66 88 66 62 H62 Q62 88 42 88 Q18 88 16 58 H8 Z" fill="#3A2A4A"/></g>'
                '<path d="M26 60 L44 60 L30 78 Z" fill="#FFFFFF" opacity="0.35"/><path d="M76 60 L94 60 L80 78 Z" fill="#FFFFFF" opacity="0.35"/>')


def bow():
    d = lin("g", [(0, "#FFB3CF"), (1, "#E86E9C")])
    return d, (f'{OUT}<path d="M64 64 L14 30 Q4 64 14 98 Z M64 64 L114 30 Q124 64 114 98 Z" fill="url(#g)"/>'
               '<path d="M56 64 L40 118 L56 108 L64 118 L72 108 L88 118 L72 64 Z" fill="url(#g)"/></g>'
               '<circle cx="64" cy="64" r="13" fill="#E86E9C" stroke="#FFFFFF" stroke-width="5"/>')


def flower(c):
    b = OUT
    for i in range(5):
        a = math.radians(i * 72 - 90)
        b += f'<circle cx="{64 + 30 * math.cos(a):.1f}" cy="{64 + 30 * math.sin(a):.1f}" r="24" fill="{c}"/>'
    return "", b + '</g><circle cx="64" cy="64" r="16" fill="#FFD36B" stroke="#FFFFFF" stroke-width="4"/>'


def lips():
    return "", (f'{OUT}<path d="M10 64 Q36 30 64 48 Q92 30 118 64 Q92 104 64 100 Q36 104 10 64 Z" fill="#E8457C"/></g>'
                '<path d="M14 64 Q64 76 114 64" stroke="#A3123F" stroke-width="4" fill="none"/>'
                '<ellipse cx="46" cy="82" rx="10" ry="5" fill="#FFFFFF" opacity="0.5"/>')


def rainbow():
    b = ""
    for i, c in enumerate(["#F48FB1", "#FFB86B", "#FFE38A", "#9BE1A8", "#7FD3E8", "#B794F4"]):
        r = 56 - i * 8
        b += f'<path d="M{64 - r} 92 A{r} {r} 0 0 1 {64 + r} 92" fill="none" stroke="{c}" stroke-width="9"/>'
    return "", (f'<path d="M4 92 A60 60 0 0 1 124 92" fill="none" stroke="#FFFFFF" stroke-width="14"/>{b}'
                '<g fill="#FFFFFF" stroke="#E3EAFB" stroke-width="3"><circle cx="14" cy="96" r="14"/><circle cx="30" cy="100" r="12"/>'
                '<circle cx="114" cy="96" r="14"/><circle cx="98" cy="100" r="12"/></g>')


def sparkles():
    return "", (f'{OUT}<path d="{star_path(50, 58, 40, 10, 4, -90)}" fill="#FFE38A"/><path d="{star_path(98, 36, 20, 6, 4, -90)}" fill="#FFFFFF"/>'
                f'<path d="{star_path(96, 96, 24, 7, 4, -90)}" fill="#F7A8C4"/></g>')


def camera_icon():
    return "", (f'{OUT}<rect x="10" y="38" width="108" height="72" rx="16" fill="#B794F4"/><rect x="40" y="24" width="40" height="20" rx="6" fill="#B794F4"/></g>'
                '<circle cx="64" cy="74" r="24" fill="#FFFFFF"/><circle cx="64" cy="74" r="15" fill="#5B2A5E"/><circle cx="58" cy="68" r="5" fill="#FFFFFF"/>')


def kitty():
    return "", (f'{OUT}<path d="M20 110 Q14 60 28 22 L48 46 Q64 40 80 46 L100 22 Q114 60 108 110 Z" fill="#FFE3EE"/></g>'
                '<circle cx="48" cy="76" r="7" fill="#3A2A4A"/><circle cx="80" cy="76" r="7" fill="#3A2A4A"/>'
                '<path d="M60 88 h8 l-4 5 Z" fill="#F48FB1"/><ellipse cx="36" cy="92" rx="8" ry="5" fill="#F7A8C4" opacity="0.7"/>'
                '<ellipse cx="92" cy="92" rx="8" ry="5" fill="#F7A8C4" opacity="0.7"/>')


STICKERS = [
    ("heart_pink", heart("#FFB3CF", "#E8457C")), ("star_gold", star("#FFF1A8", "#F5B700")),
    ("crown", crown()), ("bubble_wow", bubble("WOW!", "#FFFFFF")), ("sunglasses", sunglasses()),
    ("bow", bow()), ("heart_lilac", heart("#E1D1FF", "#9E7BE8")), ("bubble_cute", bubble("so cute", "#FFF4C4")),
    ("flower_pink", flower("#F7A8C4")), ("star_mint", star("#D6FFF0", "#55C8A0")), ("lips", lips()),
    ("rainbow", rainbow()), ("sparkles", sparkles()), ("bubble_love", bubble("LOVE", "#FFE3EE")),
    ("camera", camera_icon()), ("kitty", kitty()),
]


def frame():
    # A fine lilac edge keeps the white card apart from pale backdrops; the window under the photo is a
    # shade darker, so a photo that does not quite fill it still reads as set in.
    return svg(240, 330, '<rect x="2" y="6" width="236" height="322" rx="10" fill="#5B2A5E" opacity="0.18"/>'
               '<rect x="0.75" y="0.75" width="234.5" height="320.5" rx="10" fill="#FFFFFF" stroke="#E2CFE8" stroke-width="1.5"/>'
               '<rect x="7" y="7" width="222" height="308" rx="4" fill="#E9DAEE"/>', "", "A picture frame: white card with a soft shadow")


def viewfinder():
    b = ""
    for x, y, sx, sy in ((0, 0, 1, 1), (440, 0, -1, 1), (0, 616, 1, -1), (440, 616, -1, -1)):
        b += f'<path d="M{x} {y + 70 * sy} V{y + 14 * sy} Q{x} {y} {x + 14 * sx} {y} H{x + 70 * sx}" fill="none" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round"/>'
    return svg(440, 616, b + '<circle cx="220" cy="308" r="14" fill="none" stroke="#FFFFFF" stroke-width="4" opacity="0.8"/>', "", "The viewfinder's corners")


def filter_button():
    return svg(112, 112, '<rect x="2" y="4" width="108" height="108" rx="22" fill="#5B2A5E" opacity="0.2"/>'
               '<rect width="108" height="108" rx="22" fill="#FFFFFF"/>', "", "A filter button's card")


def shutter():
    d = rad("g", [(0, "#FFFFFF"), (0.7, "#FDE6EE"), (1, "#F7A8C4")])
    return svg(128, 128, '<circle cx="64" cy="66" r="60" fill="#5B2A5E" opacity="0.2"/><circle cx="64" cy="62" r="60" fill="#F48FB1"/>'
               '<circle cx="64" cy="62" r="46" fill="url(#g)" stroke="#FFFFFF" stroke-width="6"/>', d, "The shutter button")


def switch_icon(selfie):
    body = ('<path d="M30 40 A36 36 0 0 1 96 44" fill="none" stroke="#FFFFFF" stroke-width="9" stroke-linecap="round"/>'
            '<path d="M98 24 L98 50 L74 46 Z" fill="#FFFFFF"/>'
            '<path d="M98 88 A36 36 0 0 1 32 84" fill="none" stroke="#FFFFFF" stroke-width="9" stroke-linecap="round"/>'
            '<path d="M30 104 L30 78 L54 82 Z" fill="#FFFFFF"/>')
    body += ('<circle cx="64" cy="64" r="14" fill="#FFFFFF"/>' if not selfie else
             '<circle cx="64" cy="58" r="10" fill="#FFFFFF"/><path d="M46 80 Q64 64 82 80" fill="#FFFFFF"/>')
    return svg(128, 128, '<circle cx="64" cy="64" r="60" fill="#B794F4"/>' + body, "",
               "Switching the camera: " + ("to the selfie view" if selfie else "to the rear view"))


def sticker_rect():
    return svg(112, 112, '<rect x="4" y="4" width="104" height="104" rx="14" fill="none" stroke="#FFFFFF" stroke-width="6"/>'
               '<rect x="4" y="4" width="104" height="104" rx="14" fill="none" stroke="#F48FB1" stroke-width="3" stroke-dasharray="10 8"/>',
               "", "A placed sticker's frame (nine-sliced)")


def handle():
    return svg(48, 48, '<circle cx="24" cy="24" r="21" fill="#B794F4" stroke="#FFFFFF" stroke-width="4"/>'
               '<path d="M14 22 A11 11 0 0 1 33 17" fill="none" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round"/>'
               '<path d="M36 10 L36 22 L25 19 Z" fill="#FFFFFF"/>'
               '<path d="M34 27 A11 11 0 0 1 15 31" fill="none" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round"/>'
               '<path d="M12 38 L12 26 L23 29 Z" fill="#FFFFFF"/>', "", "The turn-and-resize handle")


def main():
    rng = random.Random(18)
    (ROOT / "locations").mkdir(parents=True, exist_ok=True)
    (ROOT / "stickers").mkdir(parents=True, exist_ok=True)
    for name, make in [("garden", garden), ("beach", beach), ("city_night", city), ("stage", stage),
                       ("snowy_park", snow), ("cafe", cafe), ("studio", studio), ("castle_hall", castle)]:
        (ROOT / "locations" / f"{name}.svg").write_text(make(random.Random(name)))
    for name, (defs, body) in STICKERS:
        (ROOT / "stickers" / f"{name}.svg").write_text(svg(128, 128, body, defs, "Sticker: " + name.replace("_", " ")))
    (ROOT / "frame.svg").write_text(frame())
    (ROOT / "viewfinder.svg").write_text(viewfinder())
    (ROOT / "filter_button.svg").write_text(filter_button())
    (ROOT / "shutter.svg").write_text(shutter())
    (ROOT / "camera_rear.svg").write_text(switch_icon(False))
    (ROOT / "camera_selfie.svg").write_text(switch_icon(True))
    (ROOT / "sticker_rect.svg").write_text(sticker_rect())
    (ROOT / "handle.svg").write_text(handle())
    del rng


if __name__ == "__main__":
    main()
