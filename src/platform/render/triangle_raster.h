#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/bitmap.h"
#include "platform/render/mip_chain.h"
#include "platform/render/pixel_kernels.h"
#include "platform/render/pixel_rect.h"
#include "platform/render/textured_span.h"

namespace plumage {

// A corner of a textured triangle: screen pixels (bottom-left origin) and texture coordinates
// ((0, 0) the bottom-left of the texture).
struct RasterVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
};

// Where the target lies in the frame the corners are given in: its bottom-left pixel is the frame's pixel
// (x, y), and the frame is `frameHeight` rows high (0: the target's own height). A target cut from a larger
// frame (a layer cut from the screen) gets the pixels drawing into the whole frame gives there.
struct RasterPlacement {
    int x = 0, y = 0;
    int frameHeight = 0;
};

// Fills textured triangles into a bitmap: bilinear sampling clamped to the texture's edge,
// premultiplied OVER, a tint that multiplies colour and alpha. A pixel is covered when its centre is
// inside the triangle, so triangles sharing an edge neither overlap nor leave a gap. Triangles are
// drawn in order, either winding, without depth.
class TriangleRaster {
   public:
    // The scalar kernels pick the scalar reference path throughout.
    explicit TriangleRaster(const PixelKernels& kernels = SimdKernels())
        : kernels_(&kernels), simd_(&kernels != &ScalarKernels()) {}

    // `texture` is premultiplied, top row first (Texture::Premultiplied()); null fills with the tint.
    // Index triples naming a vertex past `vertexCount`, and triangles with non-finite corners, are skipped.
    // The tint is premultiplied.
    void Draw(Bitmap& target, const PixelRect& clip, const Bitmap* texture, const RasterVertex* vertices,
              size_t vertexCount, const uint32_t* indices, size_t indexCount, Rgba8 tint,
              const RasterPlacement& place = {});
    // The same, each triangle sampling the level of the chain where a screen pixel steps less than two
    // texels (the mean of its steps across and down), so small drawings neither shimmer nor blur more
    // than they must. An empty chain fills with the tint.
    // `clip` is in the target's pixels.
    void Draw(Bitmap& target, const PixelRect& clip, const MipChain& texture, const RasterVertex* vertices,
              size_t vertexCount, const uint32_t* indices, size_t indexCount, Rgba8 tint,
              const RasterPlacement& place = {});

   private:
    struct Job;
    struct Point;
    // The span of a row still to draw: the last triangle's part of it, joined with the parts of the
    // triangles before it that continued it seamlessly (same level, steps and positions).
    struct Pending {
        const Bitmap* level = nullptr;  // null: fill
        int64_t ds = 0, dt = 0;
        int x0 = 0, x1 = 0;    // x1 <= x0: none
        int64_t s = 0, t = 0;  // position at x0
    };
    void Triangle(const Job& job, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);
    void Span(const Job& job, int row, int x0, int x1, int64_t s, int64_t t, const Bitmap* level, int64_t ds,
              int64_t dt);
    void Flush(const Job& job, int row, Pending& p);
    void DrawBatch(const Job& job);

    const PixelKernels* kernels_;
    bool simd_;
    void RowEnds(const Point* p, int r0, int r1, int lo, int hi);
    std::vector<int32_t> ends_;     // a triangle's rows: first and end column of each
    std::vector<Pending> pending_;  // by row from the clip's top
    std::vector<int> pendingRows_;
    // Flushed rows sharing one level and steps, drawn together.
    std::vector<TexturedRow> batch_;
    Pending batchKind_;
    bool batchSmall_ = true;
};

}  // namespace plumage
