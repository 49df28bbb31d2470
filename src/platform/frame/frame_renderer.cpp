#include "platform/frame/frame_renderer.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/base/screen.h"
#include "platform/input/input.h"
#include "platform/render/draw_list.h"
#include "platform/render/painter.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_tree.h"
#include "platform/view/camera.h"

namespace plumage {
namespace {

struct RendererState {
    DrawList lists[2];
    int current = 0;
    bool havePrevious = false;
    uint64_t screenWrites = 0;
    FrameDamage damage;
    uint64_t composites = 0;
    uint64_t pixels = 0;
    uint64_t uiDrawn = 0;  // UiDrawStamp() when the interface was last recorded; 0: not recorded
    uint64_t uiRecords = 0;
};

RendererState& State() {
    static RendererState state;
    return state;
}

// Changed rectangles as sorted, merged whole-width bands. Whole rows keep every pixel's value independent
// of where the band starts (a rotated picture steps along its rows from the clip's left edge).
std::vector<PixelRect> Bands(std::vector<PixelRect> rects, int width, int height) {
    std::vector<PixelRect> out;
    for (PixelRect& r : rects) r = r.Intersect({0, 0, width, height});
    std::erase_if(rects, [](const PixelRect& r) { return r.empty(); });
    std::sort(rects.begin(), rects.end(), [](const PixelRect& a, const PixelRect& b) { return a.y < b.y; });
    for (const PixelRect& r : rects) {
        if (!out.empty() && r.y <= out.back().yMax()) {
            PixelRect& last = out.back();
            last.height = std::max(last.yMax(), r.yMax()) - last.y;
        } else {
            out.push_back({0, r.y, width, r.height});
        }
    }
    return out;
}

// Everything the frame shows goes through this recording painter; drawing it cannot express (meshes, say)
// goes in as Painter::DrawCustom, which repaints its bounds every frame. Drawing straight into the
// framebuffer here would be overwritten by the replay or left standing on skipped frames.
// The world is recorded every frame; the interface, the list's tail, only when its drawing may have changed
// since it was (UiDrawStamp).
void Record(Bitmap& fb, DrawList& list, const DrawList& before, RendererState& s) {
    list.Clear();
    {
        Painter painter(fb, list);
        auto cameras = Camera::AllCameras();
        if (cameras.empty()) painter.Clear(Color{0.12f, 0.08f, 0.14f, 1});
        for (Camera* c : cameras)
            if (!c->targetTexture) c->RenderInto(painter);
    }
    const std::vector<UiItem>& items = CollectUi();
    const uint64_t drawn = UiDrawStamp();
    if (s.uiDrawn == drawn && before.tail()) {
        list.SetTail(before.tail());
        return;
    }
    DrawList ui;
    Painter painter(fb, ui);
    for (const UiItem& item : items) {
        if (item.clip.width <= 0 || item.clip.height <= 0) continue;
        painter.PushClip(item.clip);
        item.graphic->DrawIn(painter, item.alpha, item.rect);
        painter.PopClip();
    }
    list.SetTail(std::make_shared<const std::vector<DrawCommand>>(ui.TakeCommands()));
    ++s.uiRecords;
    s.uiDrawn = drawn;
}

}  // namespace

int64_t FrameDamage::pixels() const {
    int64_t n = 0;
    for (const PixelRect& b : bands) n += int64_t(b.width) * b.height;
    return n;
}

Bitmap& FrameRenderer::framebuffer() {
    static Bitmap fb(Screen::width, Screen::height);
    RenderTargets::SetScreen(&fb);
    return fb;
}

void FrameRenderer::Render() {
    Bitmap& fb = framebuffer();
    RendererState& s = State();
    DrawList& now = s.lists[s.current];
    const DrawList& before = s.lists[1 - s.current];
    Record(fb, now, before, s);

    const PixelRect all{0, 0, fb.width(), fb.height()};
    // Comparing lists only tells what changed when both start from a known picture and nothing else drew
    // into the screen meanwhile.
    const bool comparable = s.havePrevious && s.screenWrites == RenderTargets::screenWrites() &&
                            now.CoversAll(fb) && before.CoversAll(fb);
    s.damage.bands =
        comparable ? Bands(now.Damage(before), fb.width(), fb.height()) : std::vector<PixelRect>{all};
    for (const PixelRect& band : s.damage.bands) now.Replay(fb, band);
    if (s.damage.any()) {
        ++s.composites;
        s.pixels += uint64_t(s.damage.pixels());
    }
    s.havePrevious = true;
    s.screenWrites = RenderTargets::screenWrites();
    s.current = 1 - s.current;
}

const FrameDamage& FrameRenderer::lastDamage() { return State().damage; }
uint64_t FrameRenderer::composites() { return State().composites; }
uint64_t FrameRenderer::compositedPixels() { return State().pixels; }
void FrameRenderer::Invalidate() { State().havePrevious = false; }
void FrameRenderer::InvalidateRecording() {
    State().havePrevious = false;
    State().uiDrawn = 0;
}
uint64_t FrameRenderer::interfaceRecords() { return State().uiRecords; }

}  // namespace plumage
