#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/bitmap.h"
#include "platform/render/pixel_rect.h"

namespace plumage {

// What one Render() changed in the framebuffer: whole-width bands of rows (bottom-left coordinates), in
// ascending order; none when the frame is the same as the one before.
struct FrameDamage {
    std::vector<PixelRect> bands;
    bool any() const { return !bands.empty(); }
    int64_t pixels() const;
};

// Draws a frame into the framebuffer of the logical screen: the cameras in
// depth order, then the canvases in sorting order. The frame is first recorded and compared with the one
// before; only the rows where something differs are composited again.
class FrameRenderer {
   public:
    static Bitmap& framebuffer();
    static void Render();
    static const FrameDamage& lastDamage();

    // Frames that composited anything, and pixels composited, since the start (for measurements).
    static uint64_t composites();
    static uint64_t compositedPixels();
    // The next frame repaints the whole screen. The interface keeps its recording where nothing it reads
    // changed, as on any frame: new pixels need no new recording.
    static void Invalidate();
    // The same, with the interface recorded anew whatever it reads: a frame from nothing, to compare with.
    static void InvalidateRecording();
    // Frames that recorded the interface anew (a still one keeps the last frame's), since the start.
    static uint64_t interfaceRecords();
};

}  // namespace plumage
