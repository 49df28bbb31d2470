#include "platform/render/triangle_raster.h"

#include <algorithm>
#include <cmath>

#include "platform/render/pixel.h"
#include "platform/render/textured_span.h"

namespace plumage {

// Everything below works in storage coordinates: rows counted from the top of the target, texels from the
// top of the texture.
struct TriangleRaster::Job {
    Bitmap* target;
    const Bitmap* texture;
    int cx0, cx1, cy0, cy1;  // clip, storage coords, half-open
    uint32_t tint;
    bool plain;  // opaque white tint
};

namespace {

int ClampToInt(double v) { return std::isnan(v) ? 0 : int(std::clamp(v, -1e8, 1e8)); }

// Texel positions in 1/65536 less half a texel (see TexturedSpan).
constexpr double kFixedOne = 65536.0;
int64_t ToFixed(double texel) { return std::llround(std::clamp(texel - 0.5, -1e9, 1e9) * kFixedOne); }

struct Point {
    double x, y, s, t;  // screen storage coords; texel coords
};

// Where the edge from `p` to `q` (p above q) crosses the row centre `yc`. Both triangles sharing an edge
// see its ends in the same order, so they compute the same crossing to the last bit.
inline double CrossAt(const Point& p, const Point& q, double yc) {
    return p.x + (yc - p.y) * ((q.x - p.x) / (q.y - p.y));
}

}  // namespace

void TriangleRaster::Draw(Bitmap& target, const PixelRect& clipRect, const Bitmap* texture,
                          const RasterVertex* vertices, size_t vertexCount, const uint32_t* indices,
                          size_t indexCount, Rgba8 tint) {
    if (tint.a == 0 || target.empty()) return;
    if (texture && texture->empty()) return;
    PixelRect clip = clipRect.Intersect({0, 0, target.width(), target.height()});
    if (clip.empty()) return;
    const Job job{&target,
                  texture,
                  clip.x,
                  clip.xMax(),
                  target.height() - clip.yMax(),
                  target.height() - clip.y,
                  PackPixel(tint),
                  tint == Rgba8{255, 255, 255, 255}};
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        Triangle(job, vertices[a], vertices[b], vertices[c]);
    }
}

void TriangleRaster::Triangle(const Job& job, const RasterVertex& va, const RasterVertex& vb,
                              const RasterVertex& vc) {
    const double th = job.target->height();
    const double tw = job.texture ? job.texture->width() : 1, tt = job.texture ? job.texture->height() : 1;
    Point p[3];
    const RasterVertex* in[3] = {&va, &vb, &vc};
    for (int k = 0; k < 3; ++k) {
        const RasterVertex& v = *in[k];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.u) || !std::isfinite(v.v)) return;
        p[k] = {v.x, th - v.y, v.u * tw, (1.0 - v.v) * tt};
    }
    const double det = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    if (!(std::fabs(det) > 1e-9)) return;  // no area, no pixel centre inside
    // Texel coordinates are affine in the screen (orthographic view): gradients from the plane through the
    // corners.
    const double dsdx = ((p[1].s - p[0].s) * (p[2].y - p[0].y) - (p[2].s - p[0].s) * (p[1].y - p[0].y)) / det;
    const double dsdy = ((p[2].s - p[0].s) * (p[1].x - p[0].x) - (p[1].s - p[0].s) * (p[2].x - p[0].x)) / det;
    const double dtdx = ((p[1].t - p[0].t) * (p[2].y - p[0].y) - (p[2].t - p[0].t) * (p[1].y - p[0].y)) / det;
    const double dtdy = ((p[2].t - p[0].t) * (p[1].x - p[0].x) - (p[1].t - p[0].t) * (p[2].x - p[0].x)) / det;
    const Point origin = p[0];

    std::sort(p, p + 3, [](const Point& a, const Point& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
    const int r0 = std::max(job.cy0, ClampToInt(std::ceil(p[0].y - 0.5)));
    const int r1 = std::min(job.cy1, ClampToInt(std::ceil(p[2].y - 0.5)));
    if (r1 <= r0) return;

    const int texW = job.texture ? job.texture->width() : 0, texH = job.texture ? job.texture->height() : 0;
    const int64_t stepS = std::llround(std::clamp(dsdx, -1e6, 1e6) * kFixedOne);
    const int64_t stepT = std::llround(std::clamp(dtdx, -1e6, 1e6) * kFixedOne);
    for (int r = r0; r < r1; ++r) {
        const double yc = r + 0.5;
        const double xl = CrossAt(p[0], p[2], yc);
        const double xs = yc < p[1].y ? CrossAt(p[0], p[1], yc) : CrossAt(p[1], p[2], yc);
        const double left = std::min(xl, xs), right = std::max(xl, xs);
        const int x0 = std::max(job.cx0, ClampToInt(std::ceil(left - 0.5)));
        const int x1 = std::min(job.cx1, ClampToInt(std::ceil(right - 0.5)));
        if (x1 <= x0) continue;
        const int n = x1 - x0;
        uint32_t* dst = job.target->Row(r) + x0;
        if (!job.texture) {
            kernels_->fill(dst, n, job.tint);
            continue;
        }
        const double xc = x0 + 0.5;
        const TexturedSpan span{job.texture->data(),
                                texW,
                                texH,
                                ToFixed(origin.s + dsdx * (xc - origin.x) + dsdy * (yc - origin.y)),
                                ToFixed(origin.t + dtdx * (xc - origin.x) + dtdy * (yc - origin.y)),
                                stepS,
                                stepT,
                                job.tint,
                                job.plain};
        if (simd_)
            DrawTexturedSpanSimd(dst, n, span);
        else
            DrawTexturedSpanScalar(dst, n, span);
    }
}

}  // namespace plumage
