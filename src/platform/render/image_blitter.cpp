#include "platform/render/image_blitter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace plumage {

// Everything is done in storage coordinates (rows counted from the top) on both sides.
struct ImageBlitter::Job : RowClip {
    Bitmap* target;
    const Bitmap* source;
    Affine toSource;      // target storage coords -> source storage coords
    Affine toTarget;      // the inverse
    int u0, u1, v0, v1;   // source rectangle, storage coords, half-open
    uint64_t stamp = 0;   // the source's change stamp, 0 when unknown
    bool opaque = false;  // the source has full alpha everywhere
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

bool ImageBlitter::MakeJob(Bitmap& target, const PixelRect& clipRect, const Bitmap& source,
                           const Rect& srcRect, const Affine& toScreen, Rgba8 tint, Job& job) {
    RowClip rows;
    if (source.empty() || !ClipToRows(target, clipRect, tint, rows)) return false;
    const int sw = source.width(), sh = source.height();
    // Whole source pixels, inside the image (NaN reads as 0).
    auto edge = [](float v, int size) {
        return std::isnan(v) ? 0 : int(std::lround(std::clamp(double(v), 0.0, double(size))));
    };
    int sx0 = edge(srcRect.x, sw), sx1 = edge(srcRect.xMax(), sw);
    int sy0 = edge(srcRect.y, sh), sy1 = edge(srcRect.yMax(), sh);
    if (sx1 <= sx0 || sy1 <= sy0) return false;
    Affine inverse;
    if (!toScreen.Invert(inverse)) return false;

    const Affine flipTarget{1, 0, 0, -1, 0, double(target.height())};
    const Affine flipSource{1, 0, 0, -1, 0, double(sh)};
    job = Job{
        rows, &target,  &source, flipSource * inverse * flipTarget, flipTarget * toScreen * flipSource, sx0,
        sx1,  sh - sy1, sh - sy0};
    return true;
}

namespace {

bool AxisAligned(const Affine& m) { return std::fabs(m.b) < kEpsilon && std::fabs(m.c) < kEpsilon; }
bool Unscaled(const Affine& m) { return std::fabs(m.a - 1) < kEpsilon && std::fabs(m.d - 1) < kEpsilon; }
int Snap(double offset) { return ClampToInt(std::floor(offset + 0.5)); }

}  // namespace

void ImageBlitter::Draw(Bitmap& target, const PixelRect& clipRect, const Bitmap& source, const Rect& srcRect,
                        const Affine& toScreen, Rgba8 tint) {
    Draw(target, clipRect, source, srcRect, toScreen, tint, SourceTraits{});
}

void ImageBlitter::Draw(Bitmap& target, const PixelRect& clipRect, const Bitmap& source, const Rect& srcRect,
                        const Affine& toScreen, Rgba8 tint, SourceTraits traits) {
    Job job;
    if (!MakeJob(target, clipRect, source, srcRect, toScreen, tint, job)) return;
    job.stamp = traits.stamp;
    job.opaque = traits.opaque;
    const Affine& m = job.toSource;
    if (AxisAligned(m)) {
        if (Unscaled(m)) {
            // Unscaled: snap to whole pixels (what nearest sampling of a half-pixel offset gives anyway).
            Aligned(job, Snap(m.tx), Snap(m.ty));
        } else {
            Scaled(job);
        }
    } else {
        Rotated(job);
    }
}

std::optional<PixelRect> ImageBlitter::Coverage(const Bitmap& target, const Bitmap& source,
                                                const Rect& srcRect, const Affine& toScreen) {
    Job job;
    if (!MakeJob(const_cast<Bitmap&>(target), {0, 0, target.width(), target.height()}, source, srcRect,
                 toScreen, {255, 255, 255, 255}, job))
        return std::nullopt;
    const Affine& m = job.toSource;
    if (!AxisAligned(m)) return std::nullopt;
    int x0 = job.cx0, x1 = job.cx1, r0 = job.cy0, r1 = job.cy1;
    if (Unscaled(m)) {
        const int ox = Snap(m.tx), oy = Snap(m.ty);
        x0 = std::max(x0, job.u0 - ox), x1 = std::min(x1, job.u1 - ox);
        r0 = std::max(r0, job.v0 - oy), r1 = std::min(r1, job.v1 - oy);
    } else {
        NarrowSpan(m.tx, m.a, job.u0, job.u1, x0, x1);
        NarrowSpan(m.ty, m.d, job.v0, job.v1, r0, r1);
    }
    if (x1 <= x0 || r1 <= r0) return std::nullopt;
    return PixelRect{x0, target.height() - r1, x1 - x0, r1 - r0};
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
    const bool copy = job.plain && job.opaque;  // opaque over anything is itself
    for (int r = r0; r < r1; ++r) {
        uint32_t* dst = job.target->Row(r) + x0;
        const uint32_t* src = job.source->Row(r + oy) + x0 + ox;
        if (copy)
            std::memcpy(dst, src, size_t(x1 - x0) * 4);
        else
            Composite(job, dst, src, x1 - x0);
    }
}

// The colour a one-colour row of `color` leaves when tinted (tinted colour OVER nothing is itself).
uint32_t ImageBlitter::TintedColour(const Job& job, uint32_t color) const {
    if (job.plain) return color;
    uint32_t tinted = 0;
    kernels_->overTinted(&tinted, &color, 1, job.tint);
    return tinted;
}

bool ImageBlitter::ScaledFromCache(const Job& job) {
    const Affine& m = job.toSource;
    // The whole picture as far as the target shows it, whatever the clip, so scrolling and masks reuse it.
    int fx0 = 0, fx1 = job.target->width(), fr0 = 0, fr1 = job.target->height();
    NarrowSpan(m.tx, m.a, job.u0, job.u1, fx0, fx1);
    NarrowSpan(m.ty, m.d, job.v0, job.v1, fr0, fr1);
    const int x0 = std::max(fx0, job.cx0), x1 = std::min(fx1, job.cx1);
    const int r0 = std::max(fr0, job.cy0), r1 = std::min(fr1, job.cy1);
    if (x1 <= x0 || r1 <= r0) return true;
    const ScaledImageCache::Mapping mapping{job.stamp, job.u0, job.u1, job.v0, job.v1, fx0, fx1,
                                            fr0,       fr1,    m.a,    m.tx,   m.d,    m.ty};
    const ScaledImageCache::Entry* entry = cache->FindByMapping(mapping);
    if (!entry) entry = CachedEntry(job, fx0, fx1, fr0, fr1);
    if (!entry) return false;
    cache->RememberMapping(mapping, entry);
    DrawCached(job, *entry, x0 - fx0, x0, x1 - x0, r0 - fr0, r0, r1);
    return true;
}

const ScaledImageCache::Entry* ImageBlitter::CachedEntry(const Job& job, int fx0, int fx1, int fr0, int fr1) {
    const Affine& m = job.toSource;
    taps_.resize(size_t(fx1 - fx0));
    for (int x = fx0; x < fx1; ++x) {
        Tap t = TapAt(ToFixed(m.a * (x + 0.5) + m.tx), job.u0, job.u1);
        taps_[size_t(x - fx0)] = {t.i0, t.i1, t.w};
    }
    rowTaps_.resize(size_t(fr1 - fr0));
    for (int r = fr0; r < fr1; ++r) {
        Tap t = TapAt(ToFixed(m.d * (r + 0.5) + m.ty), job.v0, job.v1);
        rowTaps_[size_t(r - fr0)] = {t.i0, t.i1, t.w};
    }
    const ScaledImageCache::Request request{job.stamp, job.u0, job.u1, job.v0, job.v1, &taps_, &rowTaps_};
    return cache->Find(request, [&](int row, uint32_t* out) {
        const BilinearTap& t = rowTaps_[size_t(row)];
        kernels_->bilinearRow(out, job.source->Row(t.x0), job.source->Row(t.x1), t.wx, taps_.data(),
                              int(taps_.size()));
    });
}

void ImageBlitter::DrawCached(const Job& job, const ScaledImageCache::Entry& entry, int column, int x0, int n,
                              int row, int r0, int r1) {
    for (int r = r0; r < r1; ++r, ++row) {
        const uint32_t* src = entry.Row(row) + column;
        uint32_t* dst = job.target->Row(r) + x0;
        switch (entry.rowKinds[size_t(row)]) {
            case ScaledImageCache::kTransparent:
                break;
            case ScaledImageCache::kUniform:
                kernels_->fill(dst, n, TintedColour(job, src[0]));
                break;
            case ScaledImageCache::kOpaque:
                if (job.plain) {
                    std::memcpy(dst, src, size_t(n) * 4);
                    break;
                }
                [[fallthrough]];
            default:
                Composite(job, dst, src, n);
        }
    }
}

void ImageBlitter::Scaled(const Job& job) {
    if (cache && job.stamp != 0 && ScaledFromCache(job)) return;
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
            // One colour when every pixel equals the next: one compare of the row with itself shifted.
            const uint32_t* p = job.source->Row(row) + job.u0;
            u = std::memcmp(p, p + 1, size_t(job.u1 - job.u0 - 1) * 4) == 0 ? 1 : 0;
        }
        return u == 1;
    };
    // A scale near one (a cached layer breathing) reads consecutive source columns almost everywhere: each
    // row is mixed and laid OVER in one pass, loading the columns whole, skipping what is clear under it.
    const bool nearOne = nearOneRows && job.plain && m.a > 0 && std::fabs(m.a - 1) < 1.0 / 16;
    if (nearOne) columns_.Plan(taps_.data(), n);
    const bool scalar = kernels_ == &ScalarKernels();
    for (int r = r0; r < r1; ++r) {
        Tap t = TapAt(ToFixed(m.d * (r + 0.5) + m.ty), job.v0, job.v1);
        const uint32_t* rowA = job.source->Row(t.i0);
        const uint32_t* rowB = job.source->Row(t.i1);
        if (fillUniformRows && uniform(t.i0) && uniform(t.i1)) {
            uint32_t color = 0;
            const BilinearTap one{job.u0, job.u0, 0};
            kernels_->bilinearRow(&color, rowA, rowB, t.w, &one, 1);
            kernels_->fill(job.target->Row(r) + x0, n, TintedColour(job, color));
            continue;
        }
        if (nearOne) {
            (scalar ? ScaledRowOverScalar : ScaledRowOverSimd)(job.target->Row(r) + x0, rowA, rowB, t.w,
                                                               columns_);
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
