#!/usr/bin/env python3
"""Contact sheets of the heroine, drawn from her template, meshes and textures as the game places them.

    python3 tools/heroine_sheets.py [--out build/heroine_sheets]

Writes figure.png (front, turned, eyes shut, at phone size), one sheet per garment holder with every
alternative and colour, and face.png (the face open and shut, each make-up region and mask over it).
Needs rsvg-convert; bakes the SVGs itself, so no build is needed.
"""
import argparse
import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from heroine import face_layout, preview, sheets  # noqa: E402

FULL_VIEW = (-2.3, 7.75, 4.6, 7.95)  # world units: left, top, width, height


def Cell(out_dir, name, layers, view=FULL_VIEW, scale=60, angle=0.0, background="#FBEAF2"):
    path = os.path.join(out_dir, "cells", name + ".png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    preview.Render(preview.Svg(layers, view, scale, angle, background), path)
    return path


def FigureSheet(root, fig, out):
    cells = [(Cell(out, "front", fig.Layers(), scale=80), "front")]
    for angle in (-60, -30, 30, 60):
        cells.append((Cell(out, f"turn{angle}", fig.Layers(), scale=80, angle=angle), f"turned {angle}°"))
    cells.append((Cell(out, "shut", fig.Layers(blink=100), scale=80), "eyes shut (weight 100)"))
    sheets.Compose(cells, os.path.join(out, "figure.png"), 6)
    # at phone size: 100 px per unit on a 576 x 1024 screen, feet 0.9 units above the bottom
    phone = Cell(out, "phone", fig.Layers(), view=(-2.88, 9.34, 5.76, 10.24), scale=100)
    os.replace(phone, os.path.join(out, "phone.png"))
    HomeSheet(root, fig, out)


# On the home screen she stands large, cropped by the bottom edge like the portrait she replaces:
# ChickHolder scaled 1.6 with her feet 5.1 units below the screen (crown about 365 px from the top).
HOME_SCALE, HOME_FEET_BELOW = 1.6, 5.1


def HomeSheet(root, fig, out):
    import base64
    import subprocess
    s = 100 * HOME_SCALE
    view = (-2.88 / HOME_SCALE, (10.24 + HOME_FEET_BELOW) / HOME_SCALE, 5.76 / HOME_SCALE, 10.24 / HOME_SCALE)
    her = Cell(out, "home_her", fig.Layers(), view=view, scale=s, background="none")
    bg = os.path.join(out, "cells", "home_background.png")
    subprocess.run(["rsvg-convert", "-w", "576", "-h", "1024", "-o", bg,
                    os.path.join(root, "content/art/scenes/home_background.svg")], check=True)
    parts = []
    for path in (bg, her):
        with open(path, "rb") as f:
            parts.append(f'<image width="576" height="1024" href="data:image/png;base64,{base64.b64encode(f.read()).decode()}"/>')
    preview.Render(f'<svg xmlns="http://www.w3.org/2000/svg" width="576" height="1024">{"".join(parts)}</svg>',
                   os.path.join(out, "home.png"))


SLOT_OFF = {"dresses": {"pants": None, "skirts": None, "shirts": None},
            "pants": {"dresses": None, "skirts": None, "shirts": "shirt01"},
            "skirts": {"dresses": None, "pants": None, "shirts": "shirt01"},
            "shirts": {"dresses": None, "pants": "pants01", "skirts": None},
            "shoes": {}, "hair": {}}


def SlotSheet(root, fig, out, holder):
    cells = []
    for child in fig.Holder(holder)["children"]:
        name = child["name"]
        variants = sorted(glob.glob(os.path.join(root, "content/materials/heroine", name + "*.json")))
        variants = [v for v in variants if not os.path.basename(v).startswith(name + "_back")]
        for v in variants:
            mat = "material:heroine/" + os.path.splitext(os.path.basename(v))[0]
            show = dict(SLOT_OFF[holder], **{holder: name})
            view, scale = (FULL_VIEW, 40) if holder != "hair" else ((-1.9, 7.6, 3.8, 4.2), 60)
            layers = fig.Layers(show=show, materials={name: mat})
            cells.append((Cell(out, f"{holder}_{os.path.basename(v)[:-5]}", layers, view, scale),
                          os.path.basename(v)[:-5]))
    sheets.Compose(cells, os.path.join(out, f"{holder}.png"), 6)


def FaceSheet(root, fig, bake, out):
    view, scale = (-1.25, 7.0, 2.5, 2.6), 120
    face = fig.Layers(hide=("hair",))
    cells = [(Cell(out, "face_open", face, view, scale), "open")]
    # blend shapes stretch single triangles, which the clipped SVG preview shows with seams: drawn exactly
    for name, label, kw in (("face_shut", "shut (weight 100)", {"blink": 100}), ("face_half", "half shut (50)", {"blink": 50}),
                            ("face_smile", "smile (shape 0)", {"smile": 100})):
        path = os.path.join(out, "cells", name + ".png")
        preview.Raster(fig.Layers(hide=("hair",), **kw), view, scale, path)
        cells.append((path, label))
    body = os.path.join(root, "content/meshes/heroine/chick_body01.gltf")
    for ident in face_layout.REGIONS:
        region = bake.Png(f"regions/{ident}")
        tinted = os.path.join(out, "cells", f"tint_{ident}.png")
        TintRegion(region, face_layout.REGIONS[ident][0], tinted)
        layers = face + [preview.Layer(body, [tinted, None], 0.001)]
        cells.append((Cell(out, f"region_{ident}", layers, view, scale), f"{ident}"))
    sheets.Compose(cells, os.path.join(out, "face.png"), 5)
    masks = [(bake.Png(f"masks/{i}"), f"mask {i}") for i in face_layout.REGIONS]
    sheets.Compose([(bake.Png("face"), "face texture"), (bake.Png("face_layout"), "face_layout")] + masks,
                   os.path.join(out, "face_textures.png"), 3)


def TintRegion(region_png, colour, out_png):
    w, h = preview.PngSize(region_png)
    import base64
    with open(region_png, "rb") as f:
        data = base64.b64encode(f.read()).decode()
    preview.Render(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}"><defs>'
                   f'<mask id="m"><image width="{w}" height="{h}" href="data:image/png;base64,{data}"/></mask></defs>'
                   f'<rect width="{w}" height="{h}" fill="{colour}" opacity="0.65" mask="url(#m)"/></svg>', out_png)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.getcwd())
    parser.add_argument("--out", default="build/heroine_sheets")
    parser.add_argument("--only", choices=["figure", "face", "dresses", "pants", "skirts", "shirts", "shoes", "hair"])
    args = parser.parse_args()
    out = os.path.join(args.root, args.out) if not os.path.isabs(args.out) else args.out
    bake = sheets.Baker(args.root, os.path.join(out, "textures"))
    fig = sheets.Figure(args.root, bake)
    if args.only in (None, "figure"):
        FigureSheet(args.root, fig, out)
    if args.only in (None, "face"):
        FaceSheet(args.root, fig, bake, out)
    for holder in ("dresses", "pants", "skirts", "shirts", "shoes", "hair"):
        if args.only in (None, holder):
            SlotSheet(args.root, fig, out, holder)
    print("heroine_sheets: wrote", ", ".join(sorted(os.path.basename(p) for p in glob.glob(os.path.join(out, "*.png")))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
