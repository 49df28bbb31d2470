#include "platform/ui/ui_tree.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "platform/base/screen.h"
#include "platform/input/input.h"
#include "platform/object/game_object.h"
#include "platform/object/rect_transform.h"
#include "platform/object/world.h"
#include "platform/render/painter.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/view/camera.h"

namespace plumage {
namespace {

bool Same(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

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
            out.push_back({g, alpha, clip, blocks && g->raycastTarget(), {}});
    for (auto& child : go.children()) WalkUncached(*child, alpha, clip, blocks, out);
}

// An active object under a canvas, in walk order (a parent before its children). What changed is told
// by the marks its transform's setters leave (Transform::marks), so a still frame reads only the canvases.
struct Node {
    Transform* transform = nullptr;
    RectTransform* rect = nullptr;  // nullptr: a plain Transform
    int parent = -1;                // -1: the canvas itself, placed by its whole chain of parents
    int end = 0;                    // one past its last descendant
    bool known = false;
    bool changed = true;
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

// A sprite or a texture the graphics show, as it was when last looked at.
struct Picture {
    const Sprite* sprite = nullptr;
    const Texture* texture = nullptr;
    const Texture* spriteTexture = nullptr;
    uint64_t stamp = 0;
    Rect rect;
    SpriteBorder border;
    Vector2 pivot;

    static Picture Of(const Sprite* s, const Texture* t) {
        Picture p{s, t, nullptr, 0, {}, {}, {}};
        if (s) {
            p.spriteTexture = s->texture.get();
            p.rect = s->rect;
            p.border = s->border;
            p.pivot = s->pivot;
            t = p.spriteTexture;
        }
        p.stamp = t ? t->changeStamp() : 0;
        return p;
    }
    bool operator==(const Picture& o) const {
        return sprite == o.sprite && texture == o.texture && spriteTexture == o.spriteTexture &&
               stamp == o.stamp && Same(rect, o.rect) && border == o.border && pivot == o.pivot;
    }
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
    // Graphics that cannot mark their changes, and what their drawing read last time.
    std::vector<size_t> unmarked;
    std::string unmarkedState, scratch;
    // The distinct pictures the marked graphics show: few, however many graphics share them.
    std::vector<Picture> pictures;
    uint64_t drawStamp = 1;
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
        if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->enabled() && !g->destroyed()) {
            if (!g->MarksChanges()) c.unmarked.push_back(c.entries.size());
            c.entries.push_back({g, node, scope});
        }
    for (auto& child : go.children()) Walk(c, *child, node, scope);
    c.nodes[size_t(node)].end = int(c.nodes.size());
}

void Rebuild(UiCache& c) {
    c.nodes.clear();
    c.scopes.assign(1, Scope{});
    c.entries.clear();
    c.unmarked.clear();
    c.unmarkedState.clear();
    for (Canvas* canvas : c.canvases) Walk(c, canvas->gameObject(), -1, 0);
    c.changed = true;
}

// Graphics lie all over the heap: the ones a few entries ahead are fetched while this one is read.
constexpr size_t kAhead = 8;

// Each object's rectangle and world matrix again where its transform or one above it changed; a subtree
// nothing marked is stepped over. `drawn`: a graphic under the canvases marked a change of its drawing.
bool Place(UiCache& c, bool& drawn) {
    bool any = false;
    for (size_t i = 0, count = c.nodes.size(); i < count; ++i) {
        Node& n = c.nodes[i];
        const uint8_t marks = n.transform->TakeMarks();
        if (n.parent < 0) {
            // A canvas: its parents are outside the cache, so its whole chain is read (one per canvas).
            const Matrix4 world = n.transform->LocalToWorld();
            const Rect local = n.rect ? n.rect->rect() : Rect{};
            n.changed = !n.known || (marks & Transform::kMoved) ||
                        std::memcmp(&world, &n.world, sizeof world) != 0 || !Same(local, n.localRect);
            n.world = world;
            n.localRect = local;
        } else {
            const Node& p = c.nodes[size_t(n.parent)];
            n.changed = p.changed || !n.known || (marks & Transform::kMoved);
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
        if (marks & Transform::kDrawn) drawn = true;
        if (n.changed) {
            n.worldRect = n.rect ? RectTransform::BoundsOf(n.world, n.localRect) : Rect{};
            n.known = true;
            any = true;
        } else if (!(marks & Transform::kBelow)) {
            i = size_t(n.end) - 1;  // nothing below it changed
        }
    }
    return any;
}

// Whether a picture the graphics show changed since the last frame; `all`: find them again first (a
// graphic may have taken another since), and say nothing changed (the caller draws again anyway).
// Between two finds every picture listed is held by a graphic of the list, which no frame let go.
bool PicturesChanged(UiCache& c, bool all) {
    if (all) {
        c.pictures.clear();
        for (const Entry& e : c.entries) {
            const Sprite* s = e.graphic->DrawnSprite();
            const Texture* t = e.graphic->DrawnTexture();
            if (s || t) c.pictures.push_back({s, t, nullptr, 0, {}, {}, {}});
        }
        const auto key = [](const Picture& p) { return std::pair(p.sprite, p.texture); };
        std::sort(c.pictures.begin(), c.pictures.end(),
                  [&key](const Picture& a, const Picture& b) { return key(a) < key(b); });
        c.pictures.erase(std::unique(c.pictures.begin(), c.pictures.end(),
                                     [&key](const Picture& a, const Picture& b) { return key(a) == key(b); }),
                         c.pictures.end());
        for (Picture& p : c.pictures) p = Picture::Of(p.sprite, p.texture);
        return false;
    }
    bool any = false;
    for (Picture& p : c.pictures) {
        const Picture now = Picture::Of(p.sprite, p.texture);
        if (!(now == p)) {
            any = true;
            p = now;
        }
    }
    return any;
}

// Whether what the graphics that cannot mark their changes read differs from the last time (or one of them
// cannot tell at all).
bool UnmarkedChanged(UiCache& c) {
    if (c.unmarked.empty()) return false;
    std::string& state = c.scratch;
    state.clear();
    bool known = true;
    for (size_t i : c.unmarked) known = c.entries[i].graphic->AppendDrawState(state) && known;
    const bool changed = !known || state != c.unmarkedState;
    std::swap(state, c.unmarkedState);
    return changed;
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
    const bool rebuilt = c.changed;
    bool drawn = false;
    const bool placed = Place(c, drawn);
    const bool scoped = Scopes(c);
    c.changed = c.changed || placed || scoped;
    const bool pictures = PicturesChanged(c, rebuilt || drawn);
    const bool unmarked = UnmarkedChanged(c);
    if (c.changed || drawn || pictures || unmarked) ++c.drawStamp;
    if (!c.changed) return c.items;
    ++c.layoutStamp;
    // Written in place: the list keeps its room from frame to frame.
    c.items.resize(c.entries.size());
    size_t kept = 0;
    for (size_t i = 0, count = c.entries.size(); i < count; ++i) {
        const Entry& e = c.entries[i];
        if (i + kAhead < count) __builtin_prefetch(c.entries[i + kAhead].graphic);
        if (!e.graphic->enabled() || e.graphic->destroyed()) continue;
        const Scope& s = c.scopes[size_t(e.scope)];
        c.items[kept++] = {e.graphic, s.alpha, s.clip, s.blocks && e.graphic->raycastTarget(),
                           c.nodes[size_t(e.node)].worldRect};
    }
    c.items.resize(kept);
    return c.items;
}

bool UiLayoutChanged() { return Cache().changed; }
uint64_t UiLayoutStamp() { return Cache().layoutStamp; }
uint64_t UiDrawStamp() { return Cache().drawStamp; }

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
