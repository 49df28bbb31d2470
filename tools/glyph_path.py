#!/usr/bin/env python3
"""Turns a line of text into SVG path data using a TrueType font's outlines.

Used while authoring art (the title logo): the printed paths go into the SVG, so
baking never depends on which fonts the build machine has.

    tools/glyph_path.py FONT.ttf TEXT SIZE [--x X] [--y BASELINE] [--spacing PX]

Prints one <path> per glyph (absolute coordinates, y down as in SVG) and the
total advance. Only plain TrueType outlines (glyf) are read; no kerning.
"""
import argparse
import struct
import sys


class Font:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        tag = self.data[:4]
        if tag not in (b"\x00\x01\x00\x00", b"true"):
            raise ValueError(f"{path}: not a TrueType-outline font")
        count = struct.unpack_from(">H", self.data, 4)[0]
        self.tables = {}
        for i in range(count):
            name, _, offset, length = struct.unpack_from(">4sIII", self.data, 12 + 16 * i)
            self.tables[name.decode("latin-1")] = (offset, length)
        for needed in ("head", "hhea", "hmtx", "loca", "glyf", "cmap", "maxp"):
            if needed not in self.tables:
                raise ValueError(f"{path}: missing table {needed}")
        head = self.tables["head"][0]
        self.unitsPerEm = struct.unpack_from(">H", self.data, head + 18)[0]
        self.longLoca = struct.unpack_from(">h", self.data, head + 50)[0] == 1
        self.numGlyphs = struct.unpack_from(">H", self.data, self.tables["maxp"][0] + 4)[0]
        self.numHMetrics = struct.unpack_from(">H", self.data, self.tables["hhea"][0] + 34)[0]
        self.cmap = self._ReadCmap()

    def _ReadCmap(self):
        base = self.tables["cmap"][0]
        count = struct.unpack_from(">H", self.data, base + 2)[0]
        for i in range(count):
            platform, encoding, offset = struct.unpack_from(">HHI", self.data, base + 4 + 8 * i)
            sub = base + offset
            if struct.unpack_from(">H", self.data, sub)[0] == 4 and (platform, encoding) in ((3, 1), (0, 3), (0, 4)):
                return self._ReadFormat4(sub)
        raise ValueError("no Unicode BMP cmap (format 4)")

    def _ReadFormat4(self, sub):
        segX2 = struct.unpack_from(">H", self.data, sub + 6)[0]
        segs = segX2 // 2
        ends = struct.unpack_from(f">{segs}H", self.data, sub + 14)
        starts = struct.unpack_from(f">{segs}H", self.data, sub + 16 + segX2)
        deltas = struct.unpack_from(f">{segs}h", self.data, sub + 16 + 2 * segX2)
        rangeBase = sub + 16 + 3 * segX2
        ranges = struct.unpack_from(f">{segs}H", self.data, rangeBase)
        table = {}
        for s in range(segs):
            for code in range(starts[s], ends[s] + 1):
                if code == 0xFFFF:
                    continue
                if ranges[s] == 0:
                    glyph = (code + deltas[s]) & 0xFFFF
                else:
                    at = rangeBase + 2 * s + ranges[s] + 2 * (code - starts[s])
                    glyph = struct.unpack_from(">H", self.data, at)[0]
                    if glyph:
                        glyph = (glyph + deltas[s]) & 0xFFFF
                table[code] = glyph
        return table

    def Advance(self, glyph):
        hmtx = self.tables["hmtx"][0]
        index = min(glyph, self.numHMetrics - 1)
        return struct.unpack_from(">H", self.data, hmtx + 4 * index)[0]

    def _GlyphRange(self, glyph):
        loca = self.tables["loca"][0]
        if self.longLoca:
            a, b = struct.unpack_from(">II", self.data, loca + 4 * glyph)
        else:
            a, b = (2 * v for v in struct.unpack_from(">HH", self.data, loca + 2 * glyph))
        return self.tables["glyf"][0] + a, b - a

    def Contours(self, glyph, depth=0):
        """List of contours; each a list of (x, y, onCurve) in font units."""
        if depth > 8 or glyph >= self.numGlyphs:
            return []
        at, length = self._GlyphRange(glyph)
        if length == 0:
            return []
        n = struct.unpack_from(">h", self.data, at)[0]
        if n < 0:
            return self._Composite(at + 10, depth)
        endPts = struct.unpack_from(f">{n}H", self.data, at + 10)
        p = at + 10 + 2 * n
        instrLen = struct.unpack_from(">H", self.data, p)[0]
        p += 2 + instrLen
        total = endPts[-1] + 1 if n else 0
        flags = []
        while len(flags) < total:
            flag = self.data[p]
            p += 1
            flags.append(flag)
            if flag & 8:
                repeat = self.data[p]
                p += 1
                flags.extend([flag] * repeat)
        xs, ys = [], []
        for coords, short, same in ((xs, 2, 16), (ys, 4, 32)):
            value = 0
            for flag in flags:
                if flag & short:
                    delta = self.data[p]
                    p += 1
                    value += delta if flag & same else -delta
                elif not flag & same:
                    value += struct.unpack_from(">h", self.data, p)[0]
                    p += 2
                coords.append(value)
        contours, start = [], 0
        for end in endPts:
            contours.append([(xs[i], ys[i], bool(flags[i] & 1)) for i in range(start, end + 1)])
            start = end + 1
        return contours

    def _Composite(self, p, depth):
        contours = []
        while True:
            flags, glyph = struct.unpack_from(">HH", self.data, p)
            p += 4
            if flags & 1:
                dx, dy = struct.unpack_from(">hh", self.data, p)
                p += 4
            else:
                dx, dy = struct.unpack_from(">bb", self.data, p)
                p += 2
            if flags & 8:
                p += 2
            elif flags & 0x40:
                p += 4
            elif flags & 0x80:
                p += 8
            for contour in self.Contours(glyph, depth + 1):
                contours.append([(x + dx, y + dy, on) for x, y, on in contour])
            if not flags & 0x20:
                return contours


def ContourToPath(contour, scale, ox, oy):
    def Pt(x, y):
        return f"{ox + x * scale:.2f} {oy - y * scale:.2f}"

    # Expand implied on-curve points between two off-curve ones.
    points = []
    for i, (x, y, on) in enumerate(contour):
        nx, ny, non = contour[(i + 1) % len(contour)]
        points.append((x, y, on))
        if not on and not non:
            points.append(((x + nx) / 2, (y + ny) / 2, True))
    start = next((i for i, p in enumerate(points) if p[2]), None)
    if start is None:
        return ""
    points = points[start:] + points[:start]
    out = [f"M{Pt(points[0][0], points[0][1])}"]
    i = 1
    while i <= len(points):
        x, y, on = points[i % len(points)]
        if on:
            out.append(f"L{Pt(x, y)}")
            i += 1
        else:
            ex, ey, _ = points[(i + 1) % len(points)]
            out.append(f"Q{Pt(x, y)} {Pt(ex, ey)}")
            i += 2
    out.append("Z")
    return "".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("font")
    parser.add_argument("text")
    parser.add_argument("size", type=float, help="em size in pixels")
    parser.add_argument("--x", type=float, default=0.0)
    parser.add_argument("--y", type=float, default=0.0, help="baseline")
    parser.add_argument("--spacing", type=float, default=0.0, help="extra pixels between letters")
    args = parser.parse_args()
    try:
        font = Font(args.font)
    except (OSError, ValueError, struct.error) as error:
        print(f"glyph_path: {error}", file=sys.stderr)
        return 1
    scale = args.size / font.unitsPerEm
    x = args.x
    for ch in args.text:
        glyph = font.cmap.get(ord(ch), 0)
        d = "".join(ContourToPath(c, scale, x, args.y) for c in font.Contours(glyph))
        if d:
            print(f'<path data-char="{ch}" d="{d}"/>')
        x += font.Advance(glyph) * scale + args.spacing
    print(f"<!-- advance {x - args.x:.2f} -->")
    return 0


if __name__ == "__main__":
    sys.exit(main())
