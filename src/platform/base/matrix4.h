/*
 * Builds and applies 3D transforms made of translation, rotation and scale. The factories start
 * from the identity and fill in their own cells, and TRS combines them. operator* chains
 * transforms, the right one acting first, and the Multiply methods carry points or directions
 * through the result. InverseAffine undoes a transform and relies on the bottom row staying 0 0 0
 * 1.
 */
#pragma once
#include <cmath>

#include "platform/base/math.h"

namespace plumage {

// Affine 4x4 matrix, column vectors: p' = M * p. m[row][col].
struct Matrix4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4 Identity() { return {}; }
    static Matrix4 Translate(Vector3 t) {
        Matrix4 r;
        r.m[0][3] = t.x;
        r.m[1][3] = t.y;
        r.m[2][3] = t.z;
        return r;
    }
    static Matrix4 Scale(Vector3 s) {
        Matrix4 r;
        r.m[0][0] = s.x;
        r.m[1][1] = s.y;
        r.m[2][2] = s.z;
        return r;
    }
    // Euler angles in degrees, applied z, then x, then y (as the editor shows them).
    static Matrix4 RotateEuler(Vector3 deg) {
        const float k = 3.14159265358979f / 180.0f;
        Matrix4 rz, rx, ry;
        float cz = std::cos(deg.z * k), sz = std::sin(deg.z * k);
        float cx = std::cos(deg.x * k), sx = std::sin(deg.x * k);
        float cy = std::cos(deg.y * k), sy = std::sin(deg.y * k);
        rz.m[0][0] = cz;
        rz.m[0][1] = -sz;
        rz.m[1][0] = sz;
        rz.m[1][1] = cz;
        rx.m[1][1] = cx;
        rx.m[1][2] = -sx;
        rx.m[2][1] = sx;
        rx.m[2][2] = cx;
        ry.m[0][0] = cy;
        ry.m[0][2] = sy;
        ry.m[2][0] = -sy;
        ry.m[2][2] = cy;
        // The rightmost factor acts on the point first, so swapping factors changes rotations
        // about more than one axis. With z = 90, (1, 0, 0) goes to about (0, 1, 0).
        return ry * rx * rz;
    }
    static Matrix4 TRS(Vector3 t, Vector3 eulerDeg, Vector3 s) {
        // Without rotation the product reduces to the scale on the diagonal and t in the last
        // column, which saves the trigonometry and the matrix products. With t.x = 10 and s.x = 2,
        // x = 1 becomes 1 * 2 + 10 = 12.
        if (eulerDeg == Vector3{}) {
            Matrix4 r = Scale(s);
            r.m[0][3] = t.x;
            r.m[1][3] = t.y;
            r.m[2][3] = t.z;
            return r;
        }
        return Translate(t) * RotateEuler(eulerDeg) * Scale(s);
    }

    Matrix4 operator*(const Matrix4& o) const {
        Matrix4 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += m[i][k] * o.m[k][j];
                r.m[i][j] = s;
            }
        return r;
    }
    Vector3 MultiplyPoint(Vector3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    // Leaves out the translation column, so directions and offsets turn and scale but do not
    // shift.
    Vector3 MultiplyVector(Vector3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    // Inverse of an affine matrix (the bottom row is 0 0 0 1).
    Matrix4 InverseAffine() const {
        const float a = m[0][0], b = m[0][1], c = m[0][2], d = m[1][0], e = m[1][1], f = m[1][2], g = m[2][0],
                    h = m[2][1], i = m[2][2];
        float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
        Matrix4 r;
        // A matrix that flattens space, such as a scale with x = 0, has no inverse; the identity
        // comes back, without a sign to the caller.
        if (std::fabs(det) < 1e-12f) return r;
        float inv = 1.0f / det;
        r.m[0][0] = (e * i - f * h) * inv;
        r.m[0][1] = (c * h - b * i) * inv;
        r.m[0][2] = (b * f - c * e) * inv;
        r.m[1][0] = (f * g - d * i) * inv;
        r.m[1][1] = (a * i - c * g) * inv;
        r.m[1][2] = (c * d - a * f) * inv;
        r.m[2][0] = (d * h - e * g) * inv;
        r.m[2][1] = (b * g - a * h) * inv;
        r.m[2][2] = (a * e - b * d) * inv;
        Vector3 t{m[0][3], m[1][3], m[2][3]};
        // From p' = A * p + t follows p = A^-1 * p' - A^-1 * t, so the stored translation is the
        // inverted 3x3 part applied to t, negated.
        Vector3 it = r.MultiplyVector(t);
        r.m[0][3] = -it.x;
        r.m[1][3] = -it.y;
        r.m[2][3] = -it.z;
        return r;
    }
};

}  // namespace plumage
