#include "platform/ui/ui_tree.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

bool Same(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// What an object's place depends on, read from its transform: the fields are written freely, so a
// transform counts as changed when they differ from the ones its rectangle was made from.
// The camera-space canvases (a photo frame a capture must see) are few and walked afresh each time.
void WalkUncached(GameObject& go, float alpha, Rect clip, bool blocks, std::vector<UiItem>& out) {
    if (!go.activeSelf()) return;
    for (auto& c : go.components()) {
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled()) {
            alpha *= g->alpha;
            blocks = blocks && g->blocksRaycasts;
        }
        if (auto* m = dynamic_cast<RectMask2D*>(c.get()); m && m->enabled())
            if (auto* rt = dynamic_cast<RectTransform*>(&go.transform()))
                clip = clip.Intersect(rt->WorldRect());
    }
    for (auto& c : go.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && !g->destroyed())
            out.push_back({g, alpha, clip, blocks && g->raycastTarget, {}});
    for (auto& child : go.children()) WalkUncached(*child, alpha, clip, blocks, out);
}

struct LocalState {
    Vector3 position, euler, scale;
    Vector2 anchorMin, anchorMax, pivot, anchored, size;

    static LocalState Of(const Transform& t, const RectTransform* rt) {
        LocalState s{t.localPosition, t.localEulerAngles, t.localScale, {}, {}, {}, {}, {}};
        if (rt) {
            s.anchorMin = rt->anchorMin;
            s.anchorMax = rt->anchorMax;
            s.pivot = rt->pivot;
            s.anchored = rt->anchoredPosition;
            s.size = rt->sizeDelta;
        }
        return s;
    }
    bool operator==(const LocalState& o) const {
        auto eq3 = [](Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
        auto eq2 = [](Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; };
        return eq3(position, o.position) && eq3(euler, o.euler) && eq3(scale, o.scale) &&
               eq2(anchorMin, o.anchorMin) && eq2(anchorMax, o.anchorMax) && eq2(pivot, o.pivot) &&
               eq2(anchored, o.anchored) && eq2(size, o.size);
    }
};

// An active object under a canvas, in walk order (a parent before its children).
struct Node {
    Transform* transform = nullptr;
    RectTransform* rect = nullptr;  // nullptr: a plain Transform
    int parent = -1;                // -1: the canvas itself, placed by its whole chain of parents
    bool known = false;
    bool changed = true;
    LocalState seen;
    Matrix4 world;
    Rect localRect, worldRect;
};

// A canvas group or a mask, and the ones above it.
struct Scope {
    int parent = -1;
    const CanvasGroup* group = nullptr;
    int maskNode = -1;
    float alpha = 1;
    bool blocks = true;
    Rect clip;
};

struct Entry {
    Graphic* graphic;
    int node;
    int scope;
};

struct UiCache {
    uint64_t stamp = 0;
    std::vector<Canvas*> canvases;
    std::vector<Node> nodes;
    std::vector<Scope> scopes;  // scope 0: the screen
    std::vector<Entry> entries;
    std::vector<UiItem> items;
    bool changed = true;
    uint64_t layoutStamp = 1;
};

UiCache& Cache() {
    static UiCache cache;
    return cache;
}

void Walk(UiCache& c, GameObject& go, int parent, int scope) {
    if (!go.activeSelf()) return;
    const int node = int(c.nodes.size());
    Node n;
    n.transform = &go.transform();
    n.rect = dynamic_cast<RectTransform*>(n.transform);
    n.parent = parent;
    c.nodes.push_back(n);
    for (auto& comp : go.components()) {
        if (auto* g = dynamic_cast<CanvasGroup*>(comp.get()); g && g->enabled()) {
            c.scopes.push_back({scope, g, -1, 1, true, {}});
            scope = int(c.scopes.size()) - 1;
        }
        if (auto* m = dynamic_cast<RectMask2D*>(comp.get()); m && m->enabled() && n.rect) {
            c.scopes.push_back({scope, nullptr, node, 1, true, {}});
            scope = int(c.scopes.size()) - 1;
        }
    }
    for (auto& comp : go.components())
        if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->enabled() && !g->destroyed())
            c.entries.push_back({g, node, scope});
    for (auto& child : go.children()) Walk(c, *child, node, scope);
}

void Rebuild(UiCache& c) {
    c.nodes.clear();
    c.scopes.assign(1, Scope{});
    c.entries.clear();
    for (Canvas* canvas : c.canvases) Walk(c, canvas->gameObject(), -1, 0);
    c.changed = true;
}

// Each object's rectangle and world matrix again where its transform or one above it changed.
// Objects lie all over the heap: the transforms a few nodes ahead are fetched while this one is compared.
constexpr size_t kAhead = 8;

bool Place(UiCache& c) {
    bool any = false;
    for (size_t i = 0, count = c.nodes.size(); i < count; ++i) {
        Node& n = c.nodes[i];
        if (i + kAhead < count) {
            const char* ahead = reinterpret_cast<const char*>(c.nodes[i + kAhead].transform);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);  // a RectTransform's own fields
        }
        const LocalState now = LocalState::Of(*n.transform, n.rect);
        if (n.parent < 0) {
            // A canvas: its parents are outside the cache, so its whole chain is read (one per canvas).
            const Matrix4 world = n.transform->LocalToWorld();
            const Rect local = n.rect ? n.rect->rect() : Rect{};
            n.changed = !n.known || !(now == n.seen) || std::memcmp(&world, &n.world, sizeof world) != 0 ||
                        !Same(local, n.localRect);
            n.world = world;
            n.localRect = local;
        } else {
            const Node& p = c.nodes[size_t(n.parent)];
            n.changed = p.changed || !n.known || !(now == n.seen);
            if (n.changed) {
                const Rect* parentRect = p.rect ? &p.localRect : nullptr;
                if (n.rect) {
                    n.localRect = n.rect->RectIn(parentRect);
                    n.world = p.world * n.rect->LocalMatrixIn(parentRect);
                } else {
                    n.world = p.world * n.transform->LocalMatrix();
                }
            }
        }
        if (n.changed) {
            n.worldRect = n.rect ? RectTransform::BoundsOf(n.world, n.localRect) : Rect{};
            n.seen = now;
            n.known = true;
            any = true;
        }
    }
    return any;
}

bool Scopes(UiCache& c) {
    bool any = false;
    Rect screen{0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    for (size_t i = 0; i < c.scopes.size(); ++i) {
        Scope& s = c.scopes[i];
        float alpha = 1;
        bool blocks = true;
        Rect clip = screen;
        if (s.parent >= 0) {
            const Scope& p = c.scopes[size_t(s.parent)];
            alpha = p.alpha, blocks = p.blocks, clip = p.clip;
        }
        if (s.group) {
            alpha *= s.group->alpha;
            blocks = blocks && s.group->blocksRaycasts;
        }
        if (s.maskNode >= 0) clip = clip.Intersect(c.nodes[size_t(s.maskNode)].worldRect);
        any = any || alpha != s.alpha || blocks != s.blocks || !Same(clip, s.clip);
        s.alpha = alpha, s.blocks = blocks, s.clip = clip;
    }
    return any;
}

}  // namespace

std::vector<Canvas*> ActiveCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : Canvas::Live()) {
        // Nested canvases draw as part of their root canvas.
        bool nested = false;
        for (GameObject* p = c->gameObject().parent(); p && !nested; p = p->parent())
            nested = p->GetComponent<Canvas>() != nullptr;
        if (!nested) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

namespace {
// The canvases drawn over the screen, not in a camera's space.
std::vector<Canvas*> OverlayCanvases() {
    std::vector<Canvas*> out = ActiveCanvases();
    std::erase_if(out, [](Canvas* c) { return !c->DrawnBy(nullptr); });
    return out;
}
}  // namespace

const std::vector<UiItem>& CollectUi() {
    UiCache& c = Cache();
    const uint64_t stamp = World::Instance().treeStamp();
    std::vector<Canvas*> canvases = c.stamp == stamp ? c.canvases : OverlayCanvases();
    if (c.stamp == stamp)
        std::stable_sort(canvases.begin(), canvases.end(),
                         [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* canvas : canvases) canvas->Fit();
    c.changed = false;
    if (c.stamp != stamp || canvases != c.canvases) {
        c.canvases = std::move(canvases);
        c.stamp = stamp;
        Rebuild(c);
    }
    const bool placed = Place(c);
    const bool scoped = Scopes(c);
    c.changed = c.changed || placed || scoped;
    if (c.changed) ++c.layoutStamp;
    // Written in place: the list keeps its room from frame to frame.
    c.items.resize(c.entries.size());
    size_t kept = 0;
    for (size_t i = 0, count = c.entries.size(); i < count; ++i) {
        const Entry& e = c.entries[i];
        if (i + kAhead < count) __builtin_prefetch(c.entries[i + kAhead].graphic);
        if (!e.graphic->enabled() || e.graphic->destroyed()) continue;
        const Scope& s = c.scopes[size_t(e.scope)];
        c.items[kept++] = {e.graphic, s.alpha, s.clip, s.blocks && e.graphic->raycastTarget,
                           c.nodes[size_t(e.node)].worldRect};
    }
    c.items.resize(kept);
    return c.items;
}

bool UiLayoutChanged() { return Cache().changed; }
uint64_t UiLayoutStamp() { return Cache().layoutStamp; }

std::vector<UiItem> CollectUiDrawnBy(const Camera* camera, Rect target, bool behindWorld) {
    if (!camera) return CollectUi();
    std::vector<UiItem> out;
    for (Canvas* c : ActiveCanvases())
        if (c->DrawnBy(camera) && (c->sortingOrder < 0) == behindWorld) {
            c->Fit();
            WalkUncached(c->gameObject(), 1.0f, target, true, out);
        }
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
    // The overlay canvases lie over everything; below them the camera-space ones, the last camera first.
    const std::vector<UiItem>& items = CollectUi();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->hittable && it->clip.Contains(p) && it->graphic->Raycast(p)) return it->graphic;
    const Rect screen{0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    const auto cameras = Camera::AllCameras();
    for (auto cam = cameras.rbegin(); cam != cameras.rend(); ++cam) {
        if ((*cam)->targetTexture) continue;  // not on screen, so not under the pointer
        for (bool behind : {false, true}) {
            const std::vector<UiItem> drawn = CollectUiDrawnBy(*cam, screen, behind);
            for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
                if (it->hittable && it->clip.Contains(p) && it->graphic->Raycast(p)) return it->graphic;
        }
    }
    return nullptr;
}

}  // namespace plumage
