#pragma once
#include "platform/render/bitmap.h"

namespace plumage {

// Draws a frame into the framebuffer of the logical screen: the cameras in
// depth order, then the canvases in sorting order.
class FrameRenderer {
   public:
    static Bitmap& framebuffer();
    static void Render();
};

}  // namespace plumage
