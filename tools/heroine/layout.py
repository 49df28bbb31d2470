"""Where the heroine stands: design space, world units, depth, and the grids that carry the art.

Art is drawn in one design space, SVG-style (y down): 600 x 800 px, her feet at (300, 780).
100 design px are one world unit, which the 576 x 1024 screen shows at 100 px per unit, so she
stands about 7.3 units (730 px) tall. Mesh origin: between her feet; +y up, +z toward the viewer.
"""
import os
import subprocess
import tempfile

from . import png_alpha

FEET_X, FEET_Y = 300.0, 780.0
PX_PER_UNIT = 100.0
OUTLINE = "#5B2A5E"
LINE = 3.0  # outline width in design px

# Depth of each layer (the Transform z of its object), back to front.
# Kept close: a turn of 60 degrees moves a layer by 0.87 x its depth, and more than a few
# pixels between hair and face splits her head.
Z_HAIR_BACK = -0.10
Z_EYES = -0.015
Z_BODY = 0.0
Z_EYEBROWS = 0.015
Z_SHOES = 0.03
Z_PANTS = 0.05
Z_SKIRTS = 0.065
Z_DRESSES = 0.075
Z_SHIRTS = 0.09
Z_HAIR = 0.12


def Bulge(x):
    """Local z of a vertex: she is rounder in the middle, so a turn shows volume, not a card.
    Every layer uses the same curve, so layers keep their spacing wherever they overlap."""
    t = (x - FEET_X) / 170.0
    return round(0.22 * max(0.0, 1.0 - t * t), 5)


def World(x, y):
    return (round((x - FEET_X) / PX_PER_UNIT, 5), round((FEET_Y - y) / PX_PER_UNIT, 5), Bulge(x))


def Svg(width, height, box, body, defs=""):
    """An SVG document of `width` x `height` pixels showing design-space rectangle `box`."""
    x, y, w, h = box
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="{x:g} {y:g} {w:g} {h:g}">\n<defs>{defs}</defs>\n{body}\n</svg>\n')


def RenderAlpha(svg_text, width, height):
    """Alpha of `svg_text` rendered at width x height (rsvg-convert, which the build uses anyway)."""
    with tempfile.TemporaryDirectory() as tmp:
        src, out = os.path.join(tmp, "a.svg"), os.path.join(tmp, "a.png")
        with open(src, "w") as f:
            f.write(svg_text)
        subprocess.run(["rsvg-convert", "--format=png", "-w", str(width), "-h", str(height), "-o", out, src],
                       check=True)
        return png_alpha.ReadAlpha(out)[2]


def AlphaBox(body, defs="", pad=4, step=2):
    """Design-space bounding box (x, y, w, h) of what `body` draws, padded and rounded to `step`."""
    alpha = RenderAlpha(Svg(300, 400, (0, 0, 600, 800), body, defs), 300, 400)
    ys = [y for y, row in enumerate(alpha) if any(row)]
    xs = [x for x in range(300) if any(alpha[y][x] for y in ys)]
    if not ys:
        raise ValueError("nothing drawn")
    x0, x1 = xs[0] * 2 - pad, xs[-1] * 2 + 2 + pad
    y0, y1 = ys[0] * 2 - pad, ys[-1] * 2 + 2 + pad
    x0, y0 = x0 - x0 % step, y0 - y0 % step
    x1, y1 = x1 + (-x1) % step, y1 + (-y1) % step
    return (x0, y0, x1 - x0, y1 - y0)


class MeshBuilder:
    """Vertices shared by grid position; triangles in the order added (the draw order)."""

    def __init__(self, z_offset=0.0):
        self.positions, self.uvs, self.indices, self.keys = [], [], [], {}
        self.z_offset = z_offset

    def Vertex(self, key, design_xy, uv):
        if key not in self.keys:
            self.keys[key] = len(self.positions)
            x, y, z = World(*design_xy)
            self.positions.append((x, y, round(z + self.z_offset, 5)))
            self.uvs.append((round(min(1.0, max(0.0, uv[0])), 6), round(min(1.0, max(0.0, uv[1])), 6)))
        return self.keys[key]

    def Quad(self, a, b, c, d):
        """a b / d c, clockwise on screen: two triangles."""
        self.indices += [a, b, c, a, c, d]

    def Primitive(self, targets=()):
        return {"positions": self.positions, "uvs": self.uvs, "indices": self.indices, "targets": list(targets)}


def CulledGrid(builder, alpha, box, cell, to_uv, tag="g", keep=None):
    """Adds the cells of a grid over design box `box` that the art touches (alpha rendered at one
    px per design px over `box`), grown by one px so bilinear edges are never cut."""
    x0, y0, w, h = box
    cols, rows = int(round(w / cell)), int(round(h / cell))
    ah, aw = len(alpha), len(alpha[0]) if alpha else 0
    for j in range(rows):
        for i in range(cols):
            ax0, ax1 = max(0, int(i * cell) - 2), min(aw, int((i + 1) * cell) + 2)
            ay0, ay1 = max(0, int(j * cell) - 2), min(ah, int((j + 1) * cell) + 2)
            touched = any(any(alpha[y][ax0:ax1]) for y in range(ay0, ay1))
            if not touched and not (keep and keep(x0 + (i + 0.5) * cell, y0 + (j + 0.5) * cell)):
                continue
            corner = []
            for di, dj in ((0, 0), (1, 0), (1, 1), (0, 1)):
                x, y = x0 + (i + di) * cell, y0 + (j + dj) * cell
                corner.append(builder.Vertex((tag, i + di, j + dj), (x, y), to_uv(x, y)))
            builder.Quad(*corner)
