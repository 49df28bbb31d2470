#include "platform/ui/ui_tree.h"

#include <algorithm>

#include "platform/base/screen.h"
#include "platform/input/input.h"
#include "platform/object/game_object.h"
#include "platform/object/rect_transform.h"
#include "platform/object/world.h"
#include "platform/render/painter.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/view/camera.h"

namespace plumage {
namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Walk(GameObject& go, float alpha, Rect clip, bool blocks, std::vector<UiItem>& out) {
    if (!go.activeSelf()) return;
    for (auto& c : go.components()) {
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled()) {
            alpha *= g->alpha;
            blocks = blocks && g->blocksRaycasts;
        }
        if (auto* m = dynamic_cast<RectMask2D*>(c.get()); m && m->enabled())
            if (auto* rt = dynamic_cast<RectTransform*>(&go.transform()))
                clip = Intersect(clip, rt->WorldRect());
    }
    for (auto& c : go.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && !g->destroyed())
            out.push_back({g, alpha, clip, blocks && g->raycastTarget});
    for (auto& child : go.children()) Walk(*child, alpha, clip, blocks, out);
}

}  // namespace

std::vector<Canvas*> ActiveCanvases() {
    std::vector<Canvas*> out;
    World& w = World::Instance();
    for (Scene* s : {&w.activeScene(), &w.persistentScene()})
        for (auto& root : s->roots()) {
            std::vector<Canvas*> found;
            root->GetComponentsInChildren<Canvas>(found);
            for (Canvas* c : found)
                if (c->enabled()) {
                    // Nested canvases draw as part of their root canvas.
                    bool nested = false;
                    for (GameObject* p = c->gameObject().parent(); p && !nested; p = p->parent())
                        nested = p->GetComponent<Canvas>() != nullptr;
                    if (!nested) out.push_back(c);
                }
        }
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

std::vector<UiItem> CollectUiDrawnBy(const Camera* camera, Rect target, bool behindWorld) {
    std::vector<UiItem> out;
    for (Canvas* c : ActiveCanvases())
        if (c->DrawnBy(camera) && (!camera || (c->sortingOrder < 0) == behindWorld)) {
            c->Fit();
            Walk(c->gameObject(), 1.0f, target, true, out);
        }
    return out;
}

std::vector<UiItem> CollectUi() {
    Rect screen{0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    std::vector<UiItem> out;
    for (Camera* cam : Camera::AllCameras()) {
        if (cam->targetTexture) continue;  // not on screen, so not under the pointer
        for (bool behind : {true, false}) {
            std::vector<UiItem> drawn = CollectUiDrawnBy(cam, screen, behind);
            out.insert(out.end(), drawn.begin(), drawn.end());
        }
    }
    std::vector<UiItem> overlay = CollectUiDrawnBy(nullptr, screen);
    out.insert(out.end(), overlay.begin(), overlay.end());
    return out;
}

void DrawCameraCanvases(Painter& painter, const Camera& camera, Vector2 targetSize, bool behindWorld) {
    for (const UiItem& item : CollectUiDrawnBy(&camera, {0, 0, targetSize.x, targetSize.y}, behindWorld)) {
        if (item.clip.width <= 0 || item.clip.height <= 0) continue;
        painter.PushClip(item.clip);
        item.graphic->Draw(painter, item.alpha);
        painter.PopClip();
    }
}

Graphic* RaycastUi(Vector2 p) {
    std::vector<UiItem> items = CollectUi();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->hittable && it->clip.Contains(p) && it->graphic->Raycast(p)) return it->graphic;
    return nullptr;
}

}  // namespace plumage
