"""The heroine's features in design space (see layout.py): eyes, brows, mouth, face and body art,
and where each lands on the face texture.

The face texture (1024 x 1024) is an atlas: the head at 3.2 texels per design px in the top left,
the body (neck down to the feet) at 1.5 texels per design px in the right column.
"""
import math

from .layout import LINE, OUTLINE

TEX = 1024
HEAD_BOX = (190.0, 50.0, 220.0, 245.0)   # design x, y, w, h
HEAD_SCALE, HEAD_AT = 3.2, (0.0, 0.0)
BODY_BOX = (195.0, 270.0, 210.0, 520.0)
BODY_SCALE, BODY_AT = 1.5, (705.0, 0.0)


def HeadTexel(x, y):
    return (HEAD_AT[0] + (x - HEAD_BOX[0]) * HEAD_SCALE, HEAD_AT[1] + (y - HEAD_BOX[1]) * HEAD_SCALE)


def BodyTexel(x, y):
    return (BODY_AT[0] + (x - BODY_BOX[0]) * BODY_SCALE, BODY_AT[1] + (y - BODY_BOX[1]) * BODY_SCALE)


def HeadUv(x, y):
    tx, ty = HeadTexel(x, y)
    return (tx / TEX, ty / TEX)


def BodyUv(x, y):
    tx, ty = BodyTexel(x, y)
    return (tx / TEX, ty / TEX)


def HeadGroup(body):
    x, y, _, _ = HEAD_BOX
    return f'<g transform="translate({HEAD_AT[0]:g} {HEAD_AT[1]:g}) scale({HEAD_SCALE:g}) translate({-x:g} {-y:g})">{body}</g>'


def BodyGroup(body):
    x, y, _, _ = BODY_BOX
    return f'<g transform="translate({BODY_AT[0]:g} {BODY_AT[1]:g}) scale({BODY_SCALE:g}) translate({-x:g} {-y:g})">{body}</g>'


# ---- eyes --------------------------------------------------------------------------------
class Eye:
    """One eye opening. side -1 is her right eye (the viewer's left), +1 the other."""

    def __init__(self, side):
        self.side = side
        self.cx, self.cy, self.rx, self.ry_top, self.ry_bottom = 300 + 39 * side, 194.0, 25.0, 31.0, 29.0

    def Shape(self, x):
        u = max(-1.0, min(1.0, (x - self.cx) / self.rx))
        return (1.0 - abs(u) ** 2.4) ** (1 / 2.4)

    def Upper(self, x):
        return self.cy - self.ry_top * self.Shape(x)

    def Lower(self, x):
        return self.cy + self.ry_bottom * self.Shape(x)

    def Taper(self, x):
        return self.Shape(x) ** 0.5

    def LinerTop(self, x):
        return self.Upper(x) - 4.5 * self.Taper(x)

    def Crease(self, x):
        return self.Upper(x) - 12.0 * self.Taper(x)

    def Columns(self, n=16):
        """x of the mesh columns across the opening, closer together at the corners."""
        return [self.cx + self.rx * math.sin(math.pi / 2 * (2 * k / n - 1)) for k in range(n + 1)]

    def Outer(self, x):
        """0 at the inner corner (toward the nose), 1 at the outer corner."""
        return (((x - self.cx) / self.rx) * self.side + 1) / 2

    def ContourPath(self, samples=48):
        pts = []
        for k in range(samples + 1):
            a = math.pi * k / samples
            x = self.cx - self.rx * math.cos(a)
            pts.append((x, self.Upper(x)))
        for k in range(samples + 1):
            a = math.pi * k / samples
            x = self.cx + self.rx * math.cos(a)
            pts.append((x, self.Lower(x)))
        return Poly(pts)

    def Band(self, top, bottom, samples=40, x0=None, x1=None):
        """Closed path between two curves over the opening (or x0..x1)."""
        x0 = self.cx - self.rx if x0 is None else x0
        x1 = self.cx + self.rx if x1 is None else x1
        xs = [x0 + (x1 - x0) * k / samples for k in range(samples + 1)]
        return Poly([(x, top(x)) for x in xs] + [(x, bottom(x)) for x in reversed(xs)])

    def WingTip(self):
        return (self.cx + self.side * (self.rx + 5.5), self.cy - 11)


EYES = (Eye(-1), Eye(1))
EYE_BAND = (EYES[0].cy - 31 - 16, EYES[0].cy + 29 + 6)  # rows of the head grid stay out of this band


def Poly(pts):
    return "M" + " L".join(f"{x:.2f} {y:.2f}" for x, y in pts) + " Z"


# ---- brows (their own mesh; the face texture keeps the same footprint as a region) -------------
class Brow:
    def __init__(self, side):
        self.side = side
        # inner end, arch, outer end (design px)
        self.p0 = (300 + side * 17, 149.0)
        self.p1 = (300 + side * 38, 136.0)
        self.p2 = (300 + side * 62, 149.0)

    def At(self, t):
        (x0, y0), (x1, y1), (x2, y2) = self.p0, self.p1, self.p2
        a, b, c = (1 - t) ** 2, 2 * t * (1 - t), t * t
        return (a * x0 + b * x1 + c * x2, a * y0 + b * y1 + c * y2)

    def Normal(self, t):
        (x0, y0), (x1, y1), (x2, y2) = self.p0, self.p1, self.p2
        dx = 2 * (1 - t) * (x1 - x0) + 2 * t * (x2 - x1)
        dy = 2 * (1 - t) * (y1 - y0) + 2 * t * (y2 - y1)
        n = math.hypot(dx, dy)
        nx, ny = dy / n, -dx / n
        return (nx, ny) if ny < 0 else (-nx, -ny)  # pointing up

    HALF = 9.0  # half the strip's thickness: room for any brow shape

    def Strip(self, t):
        (x, y), (nx, ny) = self.At(t), self.Normal(t)
        return (x + nx * self.HALF, y + ny * self.HALF), (x - nx * self.HALF, y - ny * self.HALF)

    def Outline(self, n=24):
        top = [self.Strip(k / n)[0] for k in range(n + 1)]
        bottom = [self.Strip(k / n)[1] for k in range(n + 1)]
        return Poly(top + list(reversed(bottom)))


BROWS = (Brow(-1), Brow(1))
BROW_BOX = (226.0, 118.0, 148.0, 44.0)


# ---- mouth and cheeks ----------------------------------------------------------------------
MOUTH = (300.0, 254.0)
LIPS_PATH = ("M282 251.5 C287 248 292 246 296.5 246.8 C298.2 247.1 299.2 248 300 248.8 "
             "C300.8 248 301.8 247.1 303.5 246.8 C308 246 313 248 318 251.5 "
             "C314 261 308 265.8 300 265.8 C292 265.8 286 261 282 251.5 Z")
MOUTH_LINE = "M283.5 252 C290 255.6 310 255.6 316.5 252"
# a small open smile between the lips, with a glimpse of teeth
MOUTH_OPEN = "M284.5 252.3 C291 255.2 309 255.2 315.5 252.3 C311 262.4 289 262.4 284.5 252.3 Z"
TEETH = "M287 253.4 C294 256.2 306 256.2 313 253.4 C311.5 256.4 307 257.8 300 257.8 C293 257.8 288.5 256.4 287 253.4 Z"
CHEEKS = ((253.0, 232.0, 19.0, 11.0), (347.0, 232.0, 19.0, 11.0))  # cx, cy, rx, ry

# The face outline (the home portrait's, scaled 0.9 about its top centre).
FACE_TRANSFORM = "matrix(0.9 0 0 0.9 111 -24.4)"
FACE_PATH_P = ("M114 212 C114 148 156 116 210 116 C264 116 306 148 306 212 C306 272 268 326 228 341 "
               "C216 346 204 346 192 341 C152 326 114 272 114 212 Z")
FACE_PAINT_BOTTOM = 272.0   # face paint stops above the chin: its lowest row is the placement origin
