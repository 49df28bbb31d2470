#pragma once
#include <cmath>

#include "platform/base/math.h"

namespace plumage {

// 2D affine map: x' = a x + b y + tx, y' = c x + d y + ty. Composition reads right to left:
// (A * B).Map(p) == A.Map(B.Map(p)).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Counter-clockwise on screen (y points up).
    static Affine Rotate(float degrees) {
        double r = double(degrees) * 3.14159265358979323846 / 180.0;
        double cs = std::cos(r), sn = std::sin(r);
        return {cs, -sn, sn, cs, 0, 0};
    }
    static Affine RotateAround(Vector2 centre, float degrees) {
        return Translate(centre) * Rotate(degrees) * Translate({-centre.x, -centre.y});
    }
    // Maps rectangle `from` onto rectangle `to` (corners to corners, no rotation).
    static Affine RectToRect(const Rect& from, const Rect& to) {
        double sx = from.width != 0 ? double(to.width) / from.width : 0;
        double sy = from.height != 0 ? double(to.height) / from.height : 0;
        return {sx, 0, 0, sy, to.x - sx * from.x, to.y - sy * from.y};
    }

    Affine operator*(const Affine& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
                c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    Vector2 Map(Vector2 p) const { return {float(a * p.x + b * p.y + tx), float(c * p.x + d * p.y + ty)}; }
    double Determinant() const { return a * d - b * c; }
    bool IsFinite() const {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
               std::isfinite(tx) && std::isfinite(ty);
    }
    // False (and identity) when the map squashes the plane to a line.
    bool Invert(Affine& out) const {
        double det = Determinant();
        if (!IsFinite() || std::fabs(det) < 1e-12) {
            out = {};
            return false;
        }
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        out = {ia, ib, ic, id, -(ia * tx + ib * ty), -(ic * tx + id * ty)};
        return true;
    }
};

}  // namespace plumage
