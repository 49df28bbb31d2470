#include "platform/render/image_blitter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace plumage {

// Everything is done in storage coordinates (rows counted from the top) on both sides.
struct ImageBlitter::Job {
    Bitmap* target;
    const Bitmap* source;
    Affine toSource;         // target storage coords -> source storage coords
    Affine toTarget;         // the inverse
    int u0, u1, v0, v1;      // source rectangle, storage coords, half-open
    int cx0, cx1, cy0, cy1;  // target clip, storage coords, half-open
    uint32_t tint;
    bool plain;  // tint is opaque white
};

namespace {

constexpr double kEpsilon = 1e-7;

int ClampToInt(double v) { return std::isnan(v) ? 0 : int(std::clamp(v, -1e8, 1e8)); }

// Narrows [x0, x1) to the pixels x whose centres satisfy lo <= p + q * (x + 0.5) < hi.
void NarrowSpan(double p, double q, double lo, double hi, int& x0, int& x1) {
    if (q > 0) {
        x0 = std::max(x0, ClampToInt(std::ceil((lo - p) / q - 0.5)));
        x1 = std::min(x1, ClampToInt(std::ceil((hi - p) / q - 0.5)));
    } else if (q < 0) {
        x0 = std::max(x0, ClampToInt(std::floor((hi - p) / q - 0.5) + 1));
        x1 = std::min(x1, ClampToInt(std::floor((lo - p) / q - 0.5) + 1));
    } else if (!(lo <= p && p < hi)) {
        x1 = x0;
    }
}

// Sample positions are kept in 1/65536 pixel and rounded to 1/256 for the weights, so a centre that lands on
// a texel centre up to float noise reads that texel exactly (a quarter turn must not blur).
constexpr double kFixedOne = 65536.0;

struct Tap {
    int i0, i1;
    uint32_t w;
};

int64_t ToFixed(double coord) { return std::llround(std::clamp(coord - 0.5, -1e9, 1e9) * kFixedOne); }

inline Tap TapAt(int64_t fixed, int lo, int hi) {
    int64_t t = (fixed + 128) >> 8;  // 1/256 pixel, rounded
    int64_t whole = t >> 8;
    int i0 = int(std::clamp<int64_t>(whole, lo, hi - 1));
    int i1 = int(std::clamp<int64_t>(whole + 1, lo, hi - 1));
    return {i0, i1, i0 == i1 ? 0u : uint32_t(t & 255)};
}

}  // namespace

void ImageBlitter::Draw(Bitmap& target, const PixelRect& clipRect, const Bitmap& source, const Rect& srcRect,
                        const Affine& toScreen, Rgba8 tint) {
    if (tint.a == 0 || source.empty() || target.empty()) return;
    PixelRect clip = clipRect.Intersect({0, 0, target.width(), target.height()});
    if (clip.empty()) return;
    const int sw = source.width(), sh = source.height();
    // Whole source pixels, inside the image (NaN reads as 0).
    auto edge = [](float v, int size) {
        return std::isnan(v) ? 0 : int(std::lround(std::clamp(double(v), 0.0, double(size))));
    };
    int sx0 = edge(srcRect.x, sw), sx1 = edge(srcRect.xMax(), sw);
    int sy0 = edge(srcRect.y, sh), sy1 = edge(srcRect.yMax(), sh);
    if (sx1 <= sx0 || sy1 <= sy0) return;
    Affine inverse;
    if (!toScreen.Invert(inverse)) return;

    const Affine flipTarget{1, 0, 0, -1, 0, double(target.height())};
    const Affine flipSource{1, 0, 0, -1, 0, double(sh)};
    Job job{&target,
            &source,
            flipSource * inverse * flipTarget,
            flipTarget * toScreen * flipSource,
            sx0,
            sx1,
            sh - sy1,
            sh - sy0,
            clip.x,
            clip.xMax(),
            target.height() - clip.yMax(),
            target.height() - clip.y,
            PackPixel(tint),
            tint == Rgba8{255, 255, 255, 255}};

    const Affine& m = job.toSource;
    if (std::fabs(m.b) < kEpsilon && std::fabs(m.c) < kEpsilon) {
        if (std::fabs(m.a - 1) < kEpsilon && std::fabs(m.d - 1) < kEpsilon) {
            // Unscaled: snap to whole pixels (what nearest sampling of a half-pixel offset gives anyway).
            Aligned(job, ClampToInt(std::floor(m.tx + 0.5)), ClampToInt(std::floor(m.ty + 0.5)));
        } else {
            Scaled(job);
        }
    } else {
        Rotated(job);
    }
}

void ImageBlitter::Composite(const Job& job, uint32_t* dst, const uint32_t* src, int n) {
    if (job.plain)
        kernels_->over(dst, src, n);
    else
        kernels_->overTinted(dst, src, n, job.tint);
}

void ImageBlitter::Aligned(const Job& job, int ox, int oy) {
    int x0 = std::max(job.cx0, job.u0 - ox), x1 = std::min(job.cx1, job.u1 - ox);
    int r0 = std::max(job.cy0, job.v0 - oy), r1 = std::min(job.cy1, job.v1 - oy);
    if (x1 <= x0) return;
    for (int r = r0; r < r1; ++r)
        Composite(job, job.target->Row(r) + x0, job.source->Row(r + oy) + x0 + ox, x1 - x0);
}

void ImageBlitter::Scaled(const Job& job) {
    const Affine& m = job.toSource;
    int x0 = job.cx0, x1 = job.cx1, r0 = job.cy0, r1 = job.cy1;
    NarrowSpan(m.tx, m.a, job.u0, job.u1, x0, x1);
    NarrowSpan(m.ty, m.d, job.v0, job.v1, r0, r1);
    if (x1 <= x0 || r1 <= r0) return;
    const int n = x1 - x0;
    taps_.resize(size_t(n));
    line_.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        Tap t = TapAt(ToFixed(m.a * (x0 + i + 0.5) + m.tx), job.u0, job.u1);
        taps_[size_t(i)] = {t.i0, t.i1, t.w};
    }
    // Stretched panels are mostly rows of one colour (gradients, edges): there the mix of two source rows is
    // one colour for the whole screen row, exactly what the full bilinear row would give, and a fill is
    // cheaper.
    uniformRows_.assign(size_t(job.v1 - job.v0), -1);
    auto uniform = [&](int row) {
        int8_t& u = uniformRows_[size_t(row - job.v0)];
        if (u < 0) {
            const uint32_t* p = job.source->Row(row) + job.u0;
            u = std::all_of(p, p + (job.u1 - job.u0), [p](uint32_t px) { return px == p[0]; }) ? 1 : 0;
        }
        return u == 1;
    };
    for (int r = r0; r < r1; ++r) {
        Tap t = TapAt(ToFixed(m.d * (r + 0.5) + m.ty), job.v0, job.v1);
        const uint32_t* rowA = job.source->Row(t.i0);
        const uint32_t* rowB = job.source->Row(t.i1);
        if (fillUniformRows && uniform(t.i0) && uniform(t.i1)) {
            uint32_t color = 0;
            const BilinearTap one{job.u0, job.u0, 0};
            kernels_->bilinearRow(&color, rowA, rowB, t.w, &one, 1);
            if (!job.plain) {
                uint32_t tinted = 0;  // (color * tint) OVER nothing is the tinted colour itself
                kernels_->overTinted(&tinted, &color, 1, job.tint);
                color = tinted;
            }
            kernels_->fill(job.target->Row(r) + x0, n, color);
            continue;
        }
        kernels_->bilinearRow(line_.data(), rowA, rowB, t.w, taps_.data(), n);
        Composite(job, job.target->Row(r) + x0, line_.data(), n);
    }
}

void ImageBlitter::Rotated(const Job& job) {
    const Affine& m = job.toSource;
    // Rows touched: the bounds of the source rectangle's corners on the target.
    double top = 1e18, bottom = -1e18;
    for (double u : {job.u0, job.u1})
        for (double v : {job.v0, job.v1}) {
            double y = job.toTarget.c * u + job.toTarget.d * v + job.toTarget.ty;
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    int r0 = std::max(job.cy0, ClampToInt(std::floor(top))),
        r1 = std::min(job.cy1, ClampToInt(std::ceil(bottom)));
    const int width = job.source->width();
    const uint32_t* pixels = job.source->data();
    for (int r = r0; r < r1; ++r) {
        double pu = m.b * (r + 0.5) + m.tx, pv = m.d * (r + 0.5) + m.ty;
        int x0 = job.cx0, x1 = job.cx1;
        NarrowSpan(pu, m.a, job.u0, job.u1, x0, x1);
        NarrowSpan(pv, m.c, job.v0, job.v1, x0, x1);
        if (x1 <= x0) continue;
        const int n = x1 - x0;
        points_.resize(size_t(n));
        line_.resize(size_t(n));
        // Step in fixed point along the row: exact enough (well under 1/256 pixel over a screen width).
        int64_t fu = ToFixed(pu + m.a * (x0 + 0.5)), fv = ToFixed(pv + m.c * (x0 + 0.5));
        const int64_t du = std::llround(m.a * kFixedOne), dv = std::llround(m.c * kFixedOne);
        for (int i = 0; i < n; ++i, fu += du, fv += dv) {
            Tap tu = TapAt(fu, job.u0, job.u1), tv = TapAt(fv, job.v0, job.v1);
            int32_t rowA = tv.i0 * width, rowB = tv.i1 * width;
            points_[size_t(i)] = {rowA + tu.i0, rowA + tu.i1, rowB + tu.i0, rowB + tu.i1, tu.w, tv.w};
        }
        kernels_->bilinearGather(line_.data(), pixels, points_.data(), n);
        Composite(job, job.target->Row(r) + x0, line_.data(), n);
    }
}

}  // namespace plumage
