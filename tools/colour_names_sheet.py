#!/usr/bin/env python3
"""One sheet of every named make-up swatch beside its name, to check the names by eye.

    tools/colour_names_sheet.py OUT.png [--content DIR]

Colour choices show their colour (over white, at the alpha they paint with, and solid); eye colours
show their list icon. Each row also gives the colour's hue, saturation and lightness, and a choice
without a "colorName" is marked in red. Needs rsvg-convert, which the build needs anyway.
"""
import argparse
import base64
import colorsys
import json
import os
import re
import subprocess
import sys
from xml.sax.saxutils import escape

PALETTES = ["makeup_lipsticks", "makeup_blushes", "makeup_eye_shadows", "makeup_eye_liners", "makeup_eye_colors"]


def ReadJson(path):
    # Content files allow // line comments.
    with open(path) as f:
        text = "\n".join(l for l in f.read().splitlines() if not l.lstrip().startswith("//"))
    return json.loads(text)


def Hsl(hex8):
    r, g, b = (int(hex8[i:i + 2], 16) / 255 for i in (1, 3, 5))
    h, l, s = colorsys.rgb_to_hls(r, g, b)
    return f"h {h * 360:3.0f}  s {s:.2f}  l {l:.2f}"


def IconHref(content, sprite):
    svg = os.path.join(content, "art", sprite.split(":", 1)[1] + ".svg")
    png = subprocess.run(["rsvg-convert", "-w", "56", "-h", "56", svg], check=True, capture_output=True).stdout
    return "data:image/png;base64," + base64.b64encode(png).decode()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--content", default=os.path.join(here, "..", "content"))
    args = ap.parse_args()
    row, col_w, x, parts = 64, 380, 10, []
    height = 0
    for name in PALETTES:
        choices = ReadJson(os.path.join(args.content, "data", "palettes", name + ".json"))["makeupChoices"]
        y = 40
        parts.append(f'<text x="{x}" y="24" font-size="18" font-weight="bold">{escape(name)}</text>')
        for c in choices:
            label = c.get("colorName", "")
            if "color" in c:
                hex8 = c["color"]
                alpha = int(hex8[7:9], 16) / 255 if len(hex8) == 9 else 1
                parts.append(f'<rect x="{x}" y="{y}" width="56" height="56" fill="{hex8[:7]}" opacity="{alpha:.2f}"/>')
                parts.append(f'<rect x="{x + 60}" y="{y}" width="56" height="56" fill="{hex8[:7]}"/>')
                info = Hsl(hex8)
            else:
                parts.append(f'<image x="{x}" y="{y}" width="56" height="56" href="{IconHref(args.content, c["icon"])}"/>')
                info = c.get("texture", "")
            fill = "#000" if label else "#D00"
            parts.append(f'<text x="{x + 124}" y="{y + 26}" font-size="20" fill="{fill}">'
                         f'{escape(label or "(no name)")}</text>')
            parts.append(f'<text x="{x + 124}" y="{y + 48}" font-size="13" fill="#666">{escape(info)}</text>')
            y += row
        height = max(height, y)
        x += col_w
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{x}" height="{height + 10}" font-family="sans-serif">'
           f'<rect width="100%" height="100%" fill="#FFF"/>{"".join(parts)}</svg>')
    subprocess.run(["rsvg-convert", "-o", args.out], input=svg.encode(), check=True)
    print(args.out)


if __name__ == "__main__":
    sys.exit(main())
