/*
 * Draws a whole frame into one bitmap that is made on first use and then kept. Cameras without a
 * target texture paint first, then the collected interface items go on top, each inside its own
 * clip.
 */
#include "platform/ui/frame_renderer.h"

#include "platform/base/screen.h"
#include "platform/input/input.h"
#include "platform/render/painter.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_tree.h"
#include "platform/view/camera.h"

namespace plumage {

Bitmap& FrameRenderer::framebuffer() {
    static Bitmap fb(Screen::width, Screen::height);
    RenderTargets::SetScreen(&fb);
    return fb;
}

void FrameRenderer::Render() {
    Bitmap& fb = framebuffer();
    auto cameras = Camera::AllCameras();
    // The bitmap keeps its pixels between frames, so with no camera the old picture must be erased
    // here.
    if (cameras.empty()) fb.Clear(Color{0.12f, 0.08f, 0.14f, 1});
    for (Camera* c : cameras)
        if (!c->targetTexture) c->RenderInto(fb);
    Painter painter(fb);
    for (const UiItem& item : CollectUi()) {
        if (item.clip.width <= 0 || item.clip.height <= 0) continue;
        painter.PushClip(item.clip);
        item.graphic->Draw(painter, item.alpha);
        painter.PopClip();
    }
}

}  // namespace plumage
