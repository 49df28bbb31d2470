#!/usr/bin/env python3
"""Lays baked PNGs out on one sheet, to look over the art kit at a glance.

    tools/art_contact_sheet.py OUT.png PNG... [--columns N] [--cell PX] [--zoom Z] [--sprites JSON]
    tools/art_contact_sheet.py /tmp/sheet.png build/content/art/ui/*.png --sprites content/art/sprites.json

Each picture sits on a checkerboard (so transparency and baked shadows show) with its
name below. With --sprites, every picture that has a nine-slice border there also gets
a cell showing it stretched through that border, to check the border by eye.
Needs rsvg-convert, which the build needs anyway.
"""
import argparse
import base64
import json
import os
import struct
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape


def PngSize(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    return struct.unpack(">II", head[16:24])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("pngs", nargs="+")
    parser.add_argument("--columns", type=int, default=6)
    parser.add_argument("--cell", type=int, default=180, help="cell size in sheet pixels")
    parser.add_argument("--zoom", type=float, default=1.0, help="largest magnification; big pictures shrink to fit")
    parser.add_argument("--sprites", help="sprites.json: add a stretched nine-slice cell per bordered picture")
    args = parser.parse_args()

    borders = {}
    if args.sprites:
        try:
            with open(args.sprites) as f:
                borders = {k: v["border"] for k, v in json.load(f).items() if isinstance(v, dict) and "border" in v}
        except (OSError, ValueError) as error:
            print(f"art_contact_sheet: {args.sprites}: {error}", file=sys.stderr)
            return 1
    cells = []
    for path in args.pngs:
        cells.append((path, None))
        stem = os.path.splitext(path)[0].replace(os.sep, "/")
        border = next((b for k, b in borders.items() if stem == k or stem.endswith("/" + k)), None)
        if border:
            cells.append((path, border))

    label = 18
    cols = max(1, min(args.columns, len(cells)))
    rows = (len(cells) + cols - 1) // cols
    width, height = cols * args.cell, rows * (args.cell + label)
    parts = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">',
        '<defs><pattern id="check" width="16" height="16" patternUnits="userSpaceOnUse">'
        '<rect width="16" height="16" fill="#e8e8ee"/><rect width="8" height="8" fill="#d4d4de"/>'
        '<rect x="8" y="8" width="8" height="8" fill="#d4d4de"/></pattern></defs>',
        f'<rect width="{width}" height="{height}" fill="#ffffff"/>',
    ]
    for i, (path, border) in enumerate(cells):
        try:
            w, h = PngSize(path)
            with open(path, "rb") as f:
                data = base64.b64encode(f.read()).decode("ascii")
        except (OSError, ValueError) as error:
            print(f"art_contact_sheet: {error}", file=sys.stderr)
            return 1
        x0 = (i % cols) * args.cell
        y0 = (i // cols) * (args.cell + label)
        pad = 6
        room = args.cell - 2 * pad
        tw, th = w, h
        if border:
            left, bottom, right, top = border
            # Stretch across; stretch down too unless the centre row is a thin seam (pills).
            tw = w * 1.8
            th = h * 1.5 if h - top - bottom >= 8 else h
        scale = min(args.zoom, room / tw, room / th)
        dw, dh = tw * scale, th * scale
        ox, oy = x0 + pad + (room - dw) / 2, y0 + pad + (room - dh) / 2
        parts.append(f'<rect x="{x0 + pad}" y="{y0 + pad}" width="{room}" height="{room}" fill="url(#check)"/>')
        href = f"data:image/png;base64,{data}"
        if not border:
            parts.append(f'<image x="{ox:.1f}" y="{oy:.1f}" width="{dw:.1f}" height="{dh:.1f}" href="{href}"/>')
        else:
            parts.append(f'<g transform="translate({ox:.2f} {oy:.2f}) scale({scale:.4f})">')
            # source and destination spans, top to bottom and left to right (SVG is y-down)
            xs = [(0, left, 0, left), (left, w - right, left, tw - right), (w - right, w, tw - right, tw)]
            ys = [(0, top, 0, top), (top, h - bottom, top, th - bottom), (h - bottom, h, th - bottom, th)]
            for sy0, sy1, dy0, dy1 in ys:
                for sx0, sx1, dx0, dx1 in xs:
                    if sx1 <= sx0 or sy1 <= sy0:
                        continue
                    parts.append(
                        f'<svg x="{dx0:.2f}" y="{dy0:.2f}" width="{dx1 - dx0:.2f}" height="{dy1 - dy0:.2f}" '
                        f'viewBox="{sx0} {sy0} {sx1 - sx0} {sy1 - sy0}" preserveAspectRatio="none">'
                        f'<image width="{w}" height="{h}" href="{href}"/></svg>'
                    )
            parts.append("</g>")
        name = os.path.splitext(os.path.basename(path))[0] + (" (nine-slice)" if border else "")
        parts.append(
            f'<text x="{x0 + args.cell / 2}" y="{y0 + args.cell + 10}" font-family="DejaVu Sans" '
            f'font-size="12" text-anchor="middle" fill="#333">{escape(name)} {tw:.0f}x{th:.0f}</text>'
        )
    parts.append("</svg>")

    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as sheet:
        sheet.write("\n".join(parts))
    try:
        subprocess.run(["rsvg-convert", "--output", args.out, sheet.name], check=True)
    except (OSError, subprocess.CalledProcessError) as error:
        print(f"art_contact_sheet: rsvg-convert failed: {error}", file=sys.stderr)
        return 1
    finally:
        os.unlink(sheet.name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
