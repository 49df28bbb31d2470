#include "platform/view/cached_group.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "platform/base/log.h"
#include "platform/content/fields.h"
#include "platform/mesh/mesh.h"
#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/object/world.h"
#include "platform/render/material.h"
#include "platform/render/painter.h"
#include "platform/render/triangle_raster.h"
#include "platform/view/camera.h"
#include "platform/view/mesh_filter.h"
#include "platform/view/mesh_renderer.h"
#include "platform/view/skinned_mesh_renderer.h"
#include "platform/view/sprite_renderer.h"

namespace plumage {

// One line of what the layer shows: first the view (camera, common parent, its matrix where it shows
// depth), then each item in drawing order. Equal lists draw equal layers.
struct LayerEntry {
    enum class Kind : uint8_t { View, Mesh, Sprite };
    Kind kind = Kind::View;
    const void* who = nullptr;
    std::weak_ptr<void> life;      // who is still the object it was
    const void* parent = nullptr;  // the view: the items' common parent
    Matrix4 matrix;  // items: from the common parent; the view: the parent's world matrix, or identity
    int32_t order = 0;
    std::shared_ptr<const Mesh> mesh;
    uint64_t version = 0;
    std::vector<float> weights;
    std::vector<uint64_t> stamps;  // per material slot (sprites: the texture); 0 when there is none
    std::vector<Color> colors;
    Rect rect;
    Vector2 pivot;
    float pixelsPerUnit = 0;

    bool operator==(const LayerEntry& o) const {
        return kind == o.kind && who == o.who && parent == o.parent && !life.expired() && !o.life.expired() &&
               std::memcmp(&matrix, &o.matrix, sizeof matrix) == 0 && order == o.order && mesh == o.mesh &&
               version == o.version && weights == o.weights && stamps == o.stamps && colors == o.colors &&
               rect == o.rect && pivot == o.pivot && pixelsPerUnit == o.pixelsPerUnit;
    }
};

namespace {

constexpr float kAbsurd = 8;  // content wider or taller than this many screens is not cached

// The map's x and y rows as a 2D map of x and y: all of it when z moves nothing on screen.
Affine PlanarPart(const Matrix4& m) {
    return {m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1], m.m[0][3], m.m[1][3]};
}

bool ShowsDepth(const Matrix4& m) {
    return m.m[0][2] != 0 || m.m[1][2] != 0 || m.m[2][0] != 0 || m.m[2][1] != 0;
}

bool SameAffine(const Affine& p, const Affine& q) {
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}

// Local matrices from below `top` down to `go`, multiplied in the order LocalToWorld uses.
Matrix4 MatrixBelow(const GameObject& go, const GameObject* top) {
    Matrix4 m = go.transform().LocalMatrix();
    for (const GameObject* p = go.parent(); p && p != top; p = p->parent())
        m = p->transform().LocalMatrix() * m;
    return m;
}

std::optional<Rect> SpriteBounds(const SpriteRenderer& s, const Matrix4& toScreen) {
    if (!s.sprite || !s.sprite->texture || s.pixelsPerUnit <= 0) return std::nullopt;
    const Vector3 scale = s.transform().lossyScale();
    const float w = s.sprite->rect.width / s.pixelsPerUnit * scale.x;
    const float h = s.sprite->rect.height / s.pixelsPerUnit * scale.y;
    const Vector3 pos = s.transform().position();
    const Vector3 bl =
        toScreen.MultiplyPoint({pos.x - s.sprite->pivot.x * w, pos.y - s.sprite->pivot.y * h, pos.z});
    const float ppu = toScreen.m[1][1];
    Rect r{bl.x, bl.y, w * ppu, h * ppu};
    if (r.width < 0) r.x += r.width, r.width = -r.width;
    if (r.height < 0) r.y += r.height, r.height = -r.height;
    return Rect{std::floor(r.x) - 1, std::floor(r.y) - 1, std::ceil(r.width) + 2, std::ceil(r.height) + 2};
}

}  // namespace

void CachedGroup::Describe(Fields<CachedGroup>&) {}

CachedGroup::CachedGroup() = default;
CachedGroup::~CachedGroup() = default;

void CachedGroup::Gather() {
    // The subtree is walked again only when the tree changed; the sorting keys are read every time.
    if (gatheredAt_ != World::Instance().treeStamp()) {
        found_.clear();
        CollectWorldItems(gameObject(), found_, false);
        gatheredAt_ = World::Instance().treeStamp();
    }
    items_ = found_;
    for (WorldItem& item : items_) {
        if (item.mesh)
            item.sortingOrder = item.mesh->sortingOrder, item.z = item.mesh->transform().position().z;
        else if (item.sprite)
            item.sortingOrder = item.sprite->sortingOrder, item.z = item.sprite->transform().position().z;
    }
    SortWorldItems(items_);
    if (items_.empty()) Fallback("nothing below it draws");
}

void CachedGroup::Fallback(const std::string& why) {
    valid_ = false;
    fromLayer_ = false;
    if (!layer_.empty()) layer_ = Bitmap();
    if (why == fallback_) return;
    fallback_ = why;
    Log::Write("CachedGroup on \"" + gameObject().Path() + "\": " + why + "; drawn directly");
}

const GameObject* CachedGroup::CommonParent() const {
    // The deepest object above (or at) every item, no higher than the group.
    const GameObject* top = &gameObject();
    std::vector<const GameObject*> chain;
    for (const GameObject* g = &items_.front().Renderer()->gameObject(); g; g = g->parent()) {
        chain.push_back(g);
        if (g == top) break;
    }
    size_t deepest = 0;  // index into chain: 0 is the first item's object
    for (const WorldItem& item : items_) {
        const GameObject* g = &item.Renderer()->gameObject();
        for (;; g = g->parent()) {
            auto at = std::find(chain.begin() + long(deepest), chain.end(), g);
            if (at != chain.end()) {
                deepest = size_t(at - chain.begin());
                break;
            }
            if (g == top || !g->parent()) break;
        }
    }
    return chain[deepest];
}

void CachedGroup::Signature(const Camera& camera, const Matrix4& groupToWorld,
                            std::vector<LayerEntry>& out) const {
    out.resize(items_.size() + 1);
    LayerEntry& view = out[0];
    view = LayerEntry{};
    view.who = &camera;
    view.life = camera.LifeToken();
    if (ShowsDepth(groupToWorld)) view.matrix = groupToWorld;
    const GameObject* parent = CommonParent();
    view.parent = parent;
    for (size_t i = 0; i < items_.size(); ++i) {
        const WorldItem& item = items_[i];
        LayerEntry& e = out[i + 1];
        e.weights.clear();
        e.stamps.clear();
        e.colors.clear();
        e.mesh = nullptr;
        e.version = 0;
        e.rect = {};
        e.pivot = {};
        e.pixelsPerUnit = 0;
        e.order = item.sortingOrder;
        const Component* c = item.Renderer();
        e.who = c;
        e.life = c->LifeToken();
        e.matrix = MatrixBelow(c->gameObject(), parent);
        if (item.mesh) {
            e.kind = LayerEntry::Kind::Mesh;
            if (auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(item.mesh)) {
                e.mesh = skinned->sharedMesh;
                for (int k = 0; k < skinned->blendShapeTargetCount(); ++k)
                    e.weights.push_back(skinned->GetBlendShapeWeight(k));
            } else if (auto* filter = item.mesh->gameObject().GetComponent<MeshFilter>()) {
                e.mesh = filter->mesh;
            }
            if (e.mesh) e.version = e.mesh->version();
            for (const auto& m : item.mesh->materials) {
                const Texture* t = m ? m->mainTexture().get() : nullptr;
                e.stamps.push_back(t ? t->changeStamp() : 0);
                e.colors.push_back(m ? m->color : Color::Clear());
            }
        } else {
            const SpriteRenderer& s = *item.sprite;
            e.kind = LayerEntry::Kind::Sprite;
            if (s.sprite && s.sprite->texture) {
                e.stamps.push_back(s.sprite->texture->changeStamp());
                e.rect = s.sprite->rect;
                e.pivot = s.sprite->pivot;
            }
            e.colors.push_back(s.color);
            e.pixelsPerUnit = s.pixelsPerUnit;
        }
    }
}

void CachedGroup::DrawDirect(Painter& painter, const Matrix4& toScreen) {
    fromLayer_ = false;
    for (const WorldItem& item : items_) DrawWorldItem(painter, toScreen, item);
}

bool CachedGroup::Redraw(const Bitmap& target, const Matrix4& toScreen, const Affine& groupToScreen) {
    std::optional<Rect> all;
    for (const WorldItem& item : items_) {
        std::optional<Rect> r =
            item.mesh ? item.mesh->ScreenBounds(toScreen) : SpriteBounds(*item.sprite, toScreen);
        if (!r) continue;
        if (!all) {
            all = r;
            continue;
        }
        const float x0 = std::min(all->x, r->x), y0 = std::min(all->y, r->y);
        const float x1 = std::max(all->xMax(), r->xMax()), y1 = std::max(all->yMax(), r->yMax());
        all = Rect{x0, y0, x1 - x0, y1 - y0};
    }
    const float w = float(target.width()), h = float(target.height());
    if (!all) {  // nothing draws: an empty layer, until something does
        layer_ = Bitmap();
        content_ = {};
        layerRect_ = {};
    } else {
        if (!std::isfinite(all->x) || !std::isfinite(all->y) || !std::isfinite(all->width) ||
            !std::isfinite(all->height) || all->width > kAbsurd * w || all->height > kAbsurd * h) {
            char size[64];
            std::snprintf(size, sizeof size, "%g x %g", double(all->width), double(all->height));
            Fallback(std::string("its bounds are absurd (") + size + " pixels)");
            return false;
        }
        const PixelRect content = PixelRect::Covering(*all);
        layerRect_ = content.Intersect({-kMargin, -kMargin, int(w) + 2 * kMargin, int(h) + 2 * kMargin});
        // Starting on a multiple of 16 columns keeps the row kernels' pixel groups where they fall on the
        // screen, so the layer's pixels are the ones direct drawing gives.
        const int left = layerRect_.x - ((layerRect_.x % 16) + 16) % 16;
        layerRect_.width += layerRect_.x - left;
        layerRect_.x = left;
        if (layer_.width() != layerRect_.width || layer_.height() != layerRect_.height)
            layer_ = Bitmap(layerRect_.width, layerRect_.height);
        else
            layer_.Clear();
        content_ = {content.x - layerRect_.x, content.y - layerRect_.y, content.width, content.height};
        const Matrix4 toLayer =
            Matrix4::Translate({-float(layerRect_.x), -float(layerRect_.y), 0}) * toScreen;
        static TriangleRaster raster;  // main thread only
        Painter painter(layer_);
        const PixelRect whole{0, 0, layer_.width(), layer_.height()};
        for (const WorldItem& item : items_) {
            if (item.mesh)
                item.mesh->Draw(layer_, whole, raster, toScreen,
                                {layerRect_.x, layerRect_.y, target.height()});
            else
                item.sprite->Draw(painter, toLayer);
        }
    }
    drawnToScreen_ = groupToScreen;
    std::swap(drawn_, now_);
    valid_ = true;
    fallback_.clear();
    ++redraws_;
    return true;
}

void CachedGroup::Draw(Painter& painter, const Camera& camera, const Matrix4& toScreen) {
    if (items_.empty()) return;
    // A capture (a camera into a texture) is drawn as it always was.
    if (camera.targetTexture) {
        DrawDirect(painter, toScreen);
        return;
    }
    const Matrix4 groupToWorld = CommonParent()->transform().LocalToWorld();
    const Affine groupToScreen = PlanarPart(toScreen * groupToWorld);
    Affine fromScreen;
    if (!groupToScreen.Invert(fromScreen)) {
        Fallback("its transform squashes it flat");
        DrawDirect(painter, toScreen);
        return;
    }
    Signature(camera, groupToWorld, now_);
    bool redraw = !valid_ || now_ != drawn_;
    // Layer pixels to the screen: the group's move since the layer was drawn.
    auto layerToScreen = [&] {
        const Affine place = Affine::Translate({float(layerRect_.x), float(layerRect_.y)});
        if (SameAffine(groupToScreen, drawnToScreen_)) return place;
        Affine back;
        drawnToScreen_.Invert(back);
        return groupToScreen * back * place;
    };
    if (!redraw && !content_.empty()) {
        // What of the content is on screen now must be inside the layer.
        Affine toLayer;
        if (!layerToScreen().Invert(toLayer)) {
            redraw = true;
        } else {
            const Bitmap& t = painter.target();
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (float x : {0.0f, float(t.width())})
                for (float y : {0.0f, float(t.height())}) {
                    const Vector2 p = toLayer.Map({x, y});
                    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
                    y1 = std::max(y1, p.y);
                }
            x0 = std::max(x0, float(content_.x)), y0 = std::max(y0, float(content_.y));
            x1 = std::min(x1, float(content_.xMax())), y1 = std::min(y1, float(content_.yMax()));
            const bool seen = x0 < x1 && y0 < y1;
            redraw = seen && (x0 < -1 || y0 < -1 || x1 > float(layer_.width()) + 1 ||
                              y1 > float(layer_.height()) + 1);
        }
    }
    if (redraw && !Redraw(painter.target(), toScreen, groupToScreen)) {
        DrawDirect(painter, toScreen);
        return;
    }
    fromLayer_ = true;
    if (layer_.empty()) return;
    painter.DrawBitmap(layer_, Rect{0, 0, float(layer_.width()), float(layer_.height())}, layerToScreen());
}

}  // namespace plumage
