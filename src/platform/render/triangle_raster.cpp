#include "platform/render/triangle_raster.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/render/pixel.h"
#include "platform/render/row_clip.h"
#include "platform/render/textured_span.h"

namespace plumage {

// Everything below works in storage coordinates: rows counted from the top of the frame, texels from the
// top of the texture; only the writes move to the target's own rows and columns.
struct TriangleRaster::Point {
    double x, y, s, t;  // screen storage coords; texel coords (uv before a level is picked)
};

struct TriangleRaster::Job : RowClip {
    Bitmap* target;
    const MipChain* texture;  // null: fill
    int ox, oy;               // the target's first column and top row in the frame
    double frameRows;         // the frame's height
};

namespace {

int ClampToInt(double v) { return std::isnan(v) ? 0 : int(std::clamp(v, -1e8, 1e8)); }

// ceil(v) as an int, clamped like ClampToInt; cheaper than std::ceil on the per-row path.
inline int CeilToInt(double v) {
    if (!(v > -1e8 && v < 1e8)) return ClampToInt(v);
    const int i = int(v);  // truncates towards zero
    return i + (double(i) < v ? 1 : 0);
}

// Texel positions in 1/65536 less half a texel (see TexturedSpan).
constexpr double kFixedOne = 65536.0;
// Clamps with NaN going to the low end, so no conversion below ever sees it.
inline double ClampD(double v, double lo, double hi) { return !(v > lo) ? lo : v > hi ? hi : v; }
// Rounds half away from zero, as llround does, without the library call (this runs per triangle).
inline int64_t Round(double v) { return int64_t(v + (v >= 0 ? 0.5 : -0.5)); }
inline int64_t ToFixed(double texel) { return Round(ClampD(texel - 0.5, -1e9, 1e9) * kFixedOne); }

}  // namespace

void TriangleRaster::Draw(Bitmap& target, const PixelRect& clip, const Bitmap* texture,
                          const RasterVertex* vertices, size_t vertexCount, const uint32_t* indices,
                          size_t indexCount, Rgba8 tint, const RasterPlacement& place) {
    if (texture && texture->empty()) return;
    const MipChain one = texture ? MipChain(*texture, 1) : MipChain();
    Draw(target, clip, one, vertices, vertexCount, indices, indexCount, tint, place);
}

void TriangleRaster::Draw(Bitmap& target, const PixelRect& clipRect, const MipChain& texture,
                          const RasterVertex* vertices, size_t vertexCount, const uint32_t* indices,
                          size_t indexCount, Rgba8 tint, const RasterPlacement& place) {
    if (texture.levelCount() > 0 && texture.Level(0).empty()) return;
    RowClip rows;
    if (!ClipToRows(target, clipRect, tint, rows)) return;
    const int frameRows = place.frameHeight > 0 ? place.frameHeight : target.height();
    const int top = frameRows - place.y - target.height();
    // The clip moves into the frame's storage coordinates; only the writes move back.
    rows.cx0 += place.x;
    rows.cx1 += place.x;
    rows.cy0 += top;
    rows.cy1 += top;
    const Job job{rows,    &target, texture.levelCount() > 0 ? &texture : nullptr,
                  place.x, top,     double(frameRows)};
    // Every Draw leaves all rows flushed: only a new height needs fresh entries.
    if (pending_.size() != size_t(job.cy1 - job.cy0)) pending_.assign(size_t(job.cy1 - job.cy0), Pending{});
    pendingRows_.clear();
    batch_.clear();
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        Triangle(job, vertices[a], vertices[b], vertices[c]);
    }
    for (int row : pendingRows_) {
        Pending& p = pending_[size_t(row - job.cy0)];
        if (p.x1 > p.x0) Flush(job, row, p);
    }
    DrawBatch(job);
}

void TriangleRaster::Triangle(const Job& job, const RasterVertex& va, const RasterVertex& vb,
                              const RasterVertex& vc) {
    const double th = job.frameRows;
    Point p[3];
    const RasterVertex* in[3] = {&va, &vb, &vc};
    for (int k = 0; k < 3; ++k) {
        const RasterVertex& v = *in[k];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.u) || !std::isfinite(v.v)) return;
        p[k] = {v.x, th - v.y, v.u, 1.0 - v.v};  // uv, v from the top, until a level is picked
    }
    // Nothing of it inside the clip: no gradients needed. The same rows and columns as below.
    const double minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
    const double minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
    const int r0 = std::max(job.cy0, ClampToInt(std::ceil(minY - 0.5)));
    const int r1 = std::min(job.cy1, ClampToInt(std::ceil(maxY - 0.5)));
    if (r1 <= r0 || CeilToInt(maxX - 0.5) <= job.cx0 || CeilToInt(minX - 0.5) >= job.cx1) return;
    const double det = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    if (!(std::fabs(det) > 1e-9)) return;  // no area, no pixel centre inside
    // Texel coordinates are affine in the screen (orthographic view): gradients from the plane through the
    // corners.
    const double inv = 1.0 / det;
    double dsdx = ((p[1].s - p[0].s) * (p[2].y - p[0].y) - (p[2].s - p[0].s) * (p[1].y - p[0].y)) * inv;
    double dsdy = ((p[2].s - p[0].s) * (p[1].x - p[0].x) - (p[1].s - p[0].s) * (p[2].x - p[0].x)) * inv;
    double dtdx = ((p[1].t - p[0].t) * (p[2].y - p[0].y) - (p[2].t - p[0].t) * (p[1].y - p[0].y)) * inv;
    double dtdy = ((p[2].t - p[0].t) * (p[1].x - p[0].x) - (p[1].t - p[0].t) * (p[2].x - p[0].x)) * inv;
    Point origin = p[0];
    const Bitmap* level = nullptr;
    if (job.texture) {
        // The level where one screen pixel steps less than two texels. A layer turned far about y is
        // squeezed one way only: the mean of the two steps keeps it from blurring the other way as much.
        // (Compared squared twice over: mean >= 2 is stepX^2 * stepY^2 >= 16.)
        const double w0 = job.texture->Level(0).width(), h0 = job.texture->Level(0).height();
        const double ax = dsdx * w0, bx = dtdx * h0, ay = dsdy * w0, by = dtdy * h0;
        double scale4 = (ax * ax + bx * bx) * (ay * ay + by * by);
        int l = 0;
        while (scale4 >= 16 && l + 1 < job.texture->levelCount()) scale4 /= 16, ++l;
        level = &job.texture->Level(l);
        const double w = level->width(), h = level->height();
        dsdx *= w, dsdy *= w, dtdx *= h, dtdy *= h;
        origin.s *= w, origin.t *= h;
    }

    // Both triangles sharing an edge see its ends in this order and so compute its crossings to the last bit:
    // shared edges neither overlap nor leave gaps.
    std::sort(p, p + 3,
              [](const Point& a, const Point& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });

    // Texel positions in fixed point at pixel (x, row): base + x * step + row * rowStep.
    auto fixed = [](double v) { return Round(ClampD(v, -1e6, 1e6) * kFixedOne); };
    const int64_t stepS = fixed(dsdx), stepT = fixed(dtdx), rowS = fixed(dsdy), rowT = fixed(dtdy);
    const int64_t baseS = ToFixed(origin.s + dsdx * (0.5 - origin.x) + dsdy * (0.5 - origin.y));
    const int64_t baseT = ToFixed(origin.t + dtdx * (0.5 - origin.x) + dtdy * (0.5 - origin.y));
    // The rows' ends first, in a loop of arithmetic alone, then their spans.
    RowEnds(p, r0, r1, job.cx0 - 1, job.cx1 + 1);
    for (int r = r0; r < r1; ++r) {
        const int x0 = std::max(job.cx0, ends_[size_t(2 * (r - r0))]);
        const int x1 = std::min(job.cx1, ends_[size_t(2 * (r - r0) + 1)]);
        if (x1 <= x0) continue;
        Span(job, r, x0, x1, baseS + stepS * x0 + rowS * r, baseT + stepT * x0 + rowT * r, level, stepS,
             stepT);
    }
}

// Each row's first and end column, ceil(x - 0.5) of where the edges cross its centre, with the crossings
// kept within [lo, hi] first (the clip and one column either side, which the caller clips to). The
// SSE2 loop does the scalar one's arithmetic two rows at a time, to the same bits.
void TriangleRaster::RowEnds(const Point* p, int r0, int r1, int lo, int hi) {
    const size_t need = size_t(2 * (r1 - r0 + 1));
    if (ends_.size() < need) ends_.resize(need);
    const double slopeLong = (p[2].x - p[0].x) / (p[2].y - p[0].y);
    const double slopeUpper = (p[1].x - p[0].x) / (p[1].y - p[0].y);
    const double slopeLower = (p[2].x - p[1].x) / (p[2].y - p[1].y);
    int32_t* out = ends_.data();
#if defined(__SSE2__)
    const __m128d p0x = _mm_set1_pd(p[0].x), p0y = _mm_set1_pd(p[0].y), p1x = _mm_set1_pd(p[1].x),
                  p1y = _mm_set1_pd(p[1].y), sl = _mm_set1_pd(slopeLong), su = _mm_set1_pd(slopeUpper),
                  sw = _mm_set1_pd(slopeLower), half = _mm_set1_pd(0.5), low = _mm_set1_pd(lo),
                  high = _mm_set1_pd(hi);
    auto ceil2 = [&](__m128d v) {
        v = _mm_min_pd(_mm_max_pd(v, low), high);
        const __m128i i = _mm_cvttpd_epi32(v);
        const __m128i up =
            _mm_shuffle_epi32(_mm_castpd_si128(_mm_cmplt_pd(_mm_cvtepi32_pd(i), v)), _MM_SHUFFLE(3, 3, 2, 0));
        return _mm_sub_epi32(i, up);
    };
    for (int r = r0; r < r1; r += 2, out += 4) {
        const __m128d yc = _mm_set_pd(r + 1.5, r + 0.5), d0 = _mm_sub_pd(yc, p0y);
        const __m128d xl = _mm_add_pd(p0x, _mm_mul_pd(d0, sl));
        const __m128d xu = _mm_add_pd(p0x, _mm_mul_pd(d0, su));
        const __m128d xw = _mm_add_pd(p1x, _mm_mul_pd(_mm_sub_pd(yc, p1y), sw));
        const __m128d upper = _mm_cmplt_pd(yc, p1y);
        const __m128d xs = _mm_or_pd(_mm_and_pd(upper, xu), _mm_andnot_pd(upper, xw));
        const __m128i left = ceil2(_mm_sub_pd(_mm_min_pd(xs, xl), half));
        const __m128i right = ceil2(_mm_sub_pd(_mm_max_pd(xs, xl), half));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi32(left, right));
    }
#else
    for (int r = r0; r < r1; ++r, out += 2) {
        const double yc = r + 0.5;
        const double xl = p[0].x + (yc - p[0].y) * slopeLong;
        const double xs =
            yc < p[1].y ? p[0].x + (yc - p[0].y) * slopeUpper : p[1].x + (yc - p[1].y) * slopeLower;
        auto ceil1 = [&](double v) { return CeilToInt(std::clamp(v, double(lo), double(hi))); };
        out[0] = ceil1(std::min(xl, xs) - 0.5);
        out[1] = ceil1(std::max(xl, xs) - 0.5);
    }
#endif
}

namespace {

// How far (1/1024 texel) a joined span may stray from where its triangles' own planes put a pixel: the
// same plane computed from other corners differs in its last bits, which the 1/256 texel weights do
// not see.
constexpr int64_t kSeam = 64;
inline int64_t Abs(int64_t v) { return v < 0 ? -v : v; }

}  // namespace

// A mesh's neighbouring triangles usually map the texture with the same plane: their parts of a row
// join into one span, drawn once, instead of many short ones each paying a row's setup. The span keeps
// the first part's plane.
inline void TriangleRaster::Span(const Job& job, int row, int x0, int x1, int64_t s, int64_t t,
                                 const Bitmap* level, int64_t ds, int64_t dt) {
    Pending& p = pending_[size_t(row - job.cy0)];
    if (p.x1 > p.x0) {
        if (p.level == level && (x0 == p.x1 || x1 == p.x0)) {
            // Where the span's plane puts this part's first pixel, and how far it strays by the end.
            const int64_t n = x1 - x0, along = x0 - p.x0;
            const int64_t es = Abs(p.s + p.ds * along - s) + Abs(p.ds - ds) * n;
            const int64_t et = Abs(p.t + p.dt * along - t) + Abs(p.dt - dt) * n;
            if (es <= kSeam && et <= kSeam) {
                if (x0 == p.x1)
                    p.x1 = x1;
                else
                    p.x0 = x0, p.s -= p.ds * n, p.t -= p.dt * n;
                return;
            }
        }
        Flush(job, row, p);
    }
    p = {level, ds, dt, x0, x1, s, t};
    pendingRows_.push_back(row);
}

void TriangleRaster::Flush(const Job& job, int row, Pending& p) {
    uint32_t* dst = job.target->Row(row - job.oy) + (p.x0 - job.ox);
    const int n = p.x1 - p.x0;
    p.x1 = p.x0;
    if (!p.level) {
        kernels_->fill(dst, n, job.tint);
        return;
    }
    if (!batch_.empty() && (batchKind_.level != p.level || batchKind_.ds != p.ds || batchKind_.dt != p.dt))
        DrawBatch(job);
    if (batch_.empty()) batchKind_ = p, batchSmall_ = true;
    // Positions are affine, so the extremes along the row (three steps past its end included) are at its
    // ends.
    constexpr int64_t kLimit = int64_t(1) << 30;
    for (int64_t k : {int64_t(0), int64_t(n + 3)}) {
        const int64_t s = p.s + p.ds * k, t = p.t + p.dt * k;
        batchSmall_ = batchSmall_ && s > -kLimit && s < kLimit && t > -kLimit && t < kLimit;
    }
    batch_.push_back({dst, n, p.s, p.t});
}

void TriangleRaster::DrawBatch(const Job& job) {
    if (batch_.empty()) return;
    constexpr int64_t kLimit = int64_t(1) << 30;
    const Pending& k = batchKind_;
    const bool small =
        batchSmall_ && k.ds > -kLimit / 8 && k.ds < kLimit / 8 && k.dt > -kLimit / 8 && k.dt < kLimit / 8;
    const TexturedRows rows{
        k.level->data(), k.level->width(), k.level->height(), k.ds, k.dt, job.tint, job.plain, small};
    if (simd_)
        DrawTexturedRowsSimd(rows, batch_.data(), int(batch_.size()));
    else
        DrawTexturedRowsScalar(rows, batch_.data(), int(batch_.size()));
    batch_.clear();
}

}  // namespace plumage
