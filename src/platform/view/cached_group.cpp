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
    // Not compared: per material slot, the texture and its version, to tell which texels a new stamp changed.
    std::vector<std::weak_ptr<const Texture>> textures;
    std::vector<uint64_t> versions;
    std::vector<Color> colors;
    Rect rect;
    Vector2 pivot;
    float pixelsPerUnit = 0;
    // Not compared: where it draws on the screen through the map the layer was drawn with.
    std::optional<Rect> bounds;

    // Equal but for the blend-shape weights.
    bool SameButWeights(const LayerEntry& o) const {
        return kind == o.kind && who == o.who && parent == o.parent && !life.expired() && !o.life.expired() &&
               std::memcmp(&matrix, &o.matrix, sizeof matrix) == 0 && order == o.order && mesh == o.mesh &&
               version == o.version && stamps == o.stamps && colors == o.colors && rect == o.rect &&
               pivot == o.pivot && pixelsPerUnit == o.pixelsPerUnit;
    }
    bool operator==(const LayerEntry& o) const { return SameButWeights(o) && weights == o.weights; }
    // Equal but for the textures' stamps (new pixels in the same textures).
    bool SameButStamps(const LayerEntry& o) const {
        return kind == o.kind && who == o.who && parent == o.parent && !life.expired() && !o.life.expired() &&
               std::memcmp(&matrix, &o.matrix, sizeof matrix) == 0 && order == o.order && mesh == o.mesh &&
               version == o.version && weights == o.weights && colors == o.colors && rect == o.rect &&
               pivot == o.pivot && pixelsPerUnit == o.pixelsPerUnit && stamps.size() == o.stamps.size();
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

std::optional<Rect> ItemBounds(const WorldItem& item, const Matrix4& toScreen) {
    return item.mesh ? item.mesh->ScreenBounds(toScreen) : SpriteBounds(*item.sprite, toScreen);
}

std::optional<Rect> Union(const std::optional<Rect>& p, const std::optional<Rect>& q) {
    if (!p || !q) return p ? p : q;
    const float x0 = std::min(p->x, q->x), y0 = std::min(p->y, q->y);
    const float x1 = std::max(p->xMax(), q->xMax()), y1 = std::max(p->yMax(), q->yMax());
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// What of the layer to draw again: rows, and columns where only texels changed (their triangles' pixels are
// all that can change; elsewhere a changed triangle may move its neighbours' pixels along a row).
struct Rows {
    float y0 = INFINITY, y1 = -INFINITY;  // screen, bottom-left origin
    float x0 = INFINITY, x1 = -INFINITY;
    bool wholeRows = false;
    void Add(float lo, float hi) { y0 = std::min(y0, lo), y1 = std::max(y1, hi), wholeRows = true; }
    void Add(const std::optional<Rect>& r) {
        if (r) Add(r->y, r->yMax());
    }
    void AddBox(float left, float bottom, float right, float top) {
        y0 = std::min(y0, bottom), y1 = std::max(y1, top), x0 = std::min(x0, left), x1 = std::max(x1, right);
    }
};

// The screen pixels a change of texels alone can touch: those of the triangles that sample, at their mip
// level, a texel averaged from a changed one. False when it cannot tell (another texture, all of it new).
bool TexelArea(MeshRenderer& renderer, const LayerEntry& before, const LayerEntry& now,
               const Matrix4& worldToScreen, Rows& rows) {
    const Mesh* mesh = renderer.DrawnMesh();
    if (!mesh || mesh->uv.size() != mesh->vertices.size() || before.textures.size() != now.textures.size() ||
        before.versions.size() != now.versions.size() || now.textures.size() != now.stamps.size())
        return false;
    const Matrix4 toScreen = worldToScreen * renderer.transform().LocalToWorld();
    const size_t n = mesh->vertices.size();
    for (size_t s = 0; s < now.stamps.size(); ++s) {
        if (now.stamps[s] == before.stamps[s]) continue;
        const std::shared_ptr<const Texture> was = before.textures[s].lock(), is = now.textures[s].lock();
        if (!is || was != is) return false;
        if (s >= mesh->subMeshes.size()) continue;  // a slot past the mesh's parts draws nothing
        const PixelRect changed = is->ChangedSince(before.versions[s]);
        const int w = is->width(), h = is->height();
        if (changed.empty() || changed == PixelRect{0, 0, w, h}) return false;
        const int levels = is->Mips().levelCount();
        const auto& tris = mesh->subMeshes[s];
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            const uint32_t v[3] = {tris[t], tris[t + 1], tris[t + 2]};
            if (v[0] >= n || v[1] >= n || v[2] >= n) continue;
            Vector3 p[3];
            for (int k = 0; k < 3; ++k) p[k] = toScreen.MultiplyPoint(mesh->vertices[v[k]]);
            const double det = (double(p[1].x) - p[0].x) * (double(p[2].y) - p[0].y) -
                               (double(p[2].x) - p[0].x) * (double(p[1].y) - p[0].y);
            if (!std::isfinite(det)) return false;
            if (!(std::fabs(det) > 1e-9)) continue;  // no pixel centre inside, as the rasteriser skips it
            // The level the rasteriser picks (texel steps per pixel).
            const Vector2 a = mesh->uv[v[0]], b = mesh->uv[v[1]], c = mesh->uv[v[2]];
            const double inv = 1.0 / det;
            const double dsdx = ((b.x - a.x) * (p[2].y - p[0].y) - (c.x - a.x) * (p[1].y - p[0].y)) * inv * w;
            const double dsdy = ((c.x - a.x) * (p[1].x - p[0].x) - (b.x - a.x) * (p[2].x - p[0].x)) * inv * w;
            const double dtdx = ((b.y - a.y) * (p[2].y - p[0].y) - (c.y - a.y) * (p[1].y - p[0].y)) * inv * h;
            const double dtdy = ((c.y - a.y) * (p[1].x - p[0].x) - (b.y - a.y) * (p[2].x - p[0].x)) * inv * h;
            double scale4 = (dsdx * dsdx + dtdx * dtdx) * (dsdy * dsdy + dtdy * dtdy);
            int level = 0;
            while (scale4 >= 16 && level + 1 < levels) scale4 /= 16, ++level;
            if (!std::isfinite(scale4)) return false;
            // A texel of that level averages 2^level of the base each way, and bilinear reads its neighbour:
            // twice that, and a texel more, is safe.
            const double margin = double(4 << std::min(level, 20)) + 2;
            auto clampU = [w](float u) { return std::clamp(double(u) * w, 0.0, double(w)); };
            auto clampV = [h](float u) { return std::clamp(double(u) * h, 0.0, double(h)); };
            if (!std::isfinite(a.x + a.y + b.x + b.y + c.x + c.y)) return false;
            const double u0 = std::min({clampU(a.x), clampU(b.x), clampU(c.x)});
            const double u1 = std::max({clampU(a.x), clampU(b.x), clampU(c.x)});
            const double t0 = std::min({clampV(a.y), clampV(b.y), clampV(c.y)});
            const double t1 = std::max({clampV(a.y), clampV(b.y), clampV(c.y)});
            if (u1 < changed.x - margin || u0 > changed.xMax() + margin || t1 < changed.y - margin ||
                t0 > changed.yMax() + margin)
                continue;
            const float x0 = std::min({p[0].x, p[1].x, p[2].x}), x1 = std::max({p[0].x, p[1].x, p[2].x});
            const float y0 = std::min({p[0].y, p[1].y, p[2].y}), y1 = std::max({p[0].y, p[1].y, p[2].y});
            if (!std::isfinite(x0 + x1 + y0 + y1)) return false;
            rows.AddBox(std::floor(x0) - 1, std::floor(y0) - 1, std::ceil(x1) + 1, std::ceil(y1) + 1);
        }
    }
    return true;
}

// The screen rows a change of blend-shape weights alone can touch: those of the triangles with a vertex
// the changed shapes move, in the pose drawn before and in the pose now. False when it cannot tell.
bool MovedRows(SkinnedMeshRenderer& renderer, const std::vector<float>& before, const std::vector<float>& now,
               const Matrix4& worldToScreen, Rows& rows) {
    const Mesh* shared = renderer.sharedMesh.get();
    const Mesh* drawn = renderer.DrawnMesh();
    if (!shared || !drawn || before.size() != now.size() || drawn->vertices.size() != shared->vertices.size())
        return false;
    const size_t n = drawn->vertices.size();
    static std::vector<Vector3> back;  // from the pose now to the pose before; main thread only
    static std::vector<uint8_t> moved;
    back.assign(n, Vector3{});
    moved.assign(n, 0);
    auto clamped = [](float w) { return w > 0 ? std::min(w, 100.0f) / 100.0f : 0.0f; };
    for (size_t b = 0; b < shared->blendShapes.size() && b < now.size(); ++b) {
        const float dw = clamped(before[b]) - clamped(now[b]);
        const auto& deltas = shared->blendShapes[b].deltas;
        if (dw == 0 || deltas.size() != n) continue;
        for (size_t i = 0; i < n; ++i) {
            const Vector3& d = deltas[i];
            if (d.x == 0 && d.y == 0 && d.z == 0) continue;
            moved[i] = 1;
            back[i].x += d.x * dw, back[i].y += d.y * dw, back[i].z += d.z * dw;
        }
    }
    const Matrix4 toScreen = worldToScreen * renderer.transform().LocalToWorld();
    float y0 = INFINITY, y1 = -INFINITY;
    for (const auto& tris : drawn->subMeshes)
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            const uint32_t v[3] = {tris[t], tris[t + 1], tris[t + 2]};
            if (v[0] >= n || v[1] >= n || v[2] >= n || !(moved[v[0]] || moved[v[1]] || moved[v[2]])) continue;
            for (uint32_t k : v) {
                const Vector3& p = drawn->vertices[k];
                const Vector3& d = back[k];
                for (const Vector3& q : {p, Vector3{p.x + d.x, p.y + d.y, p.z + d.z}}) {
                    const float y = toScreen.MultiplyPoint(q).y;
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
            }
        }
    if (y0 > y1) return true;  // nothing moved
    if (!std::isfinite(y0) || !std::isfinite(y1)) return false;
    rows.Add(std::floor(y0) - 1, std::ceil(y1) + 1);  // a pixel beyond, as the bounds have
    return true;
}

bool WithinHalfPixel(const Affine& p, const Affine& q, const PixelRect& r) {
    for (float x : {float(r.x), float(r.xMax())})
        for (float y : {float(r.y), float(r.yMax())}) {
            const Vector2 a = p.Map({x, y}), b = q.Map({x, y});
            if (!(std::fabs(a.x - b.x) < 0.5f && std::fabs(a.y - b.y) < 0.5f)) return false;
        }
    return true;
}

uint64_t NewStamp() {
    static uint64_t last = 0;  // main thread only
    return ++last;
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
            e.textures.clear();
            e.versions.clear();
            for (const auto& m : item.mesh->materials) {
                std::shared_ptr<const Texture> t = m ? m->mainTexture() : nullptr;
                e.stamps.push_back(t ? t->changeStamp() : 0);
                e.versions.push_back(t ? t->version() : 0);
                e.textures.push_back(t);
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

PixelRect CachedGroup::LayerPlace(const PixelRect& content, const Bitmap& target) {
    PixelRect r =
        content.Intersect({-kMargin, -kMargin, target.width() + 2 * kMargin, target.height() + 2 * kMargin});
    // Starting on a multiple of 16 columns keeps the row kernels' pixel groups where they fall on the
    // screen, so the layer's pixels are the ones direct drawing gives.
    // Ending on one leaves room for small changes (a blink, a sleeve) without a larger layer.
    const int left = r.x - ((r.x % 16) + 16) % 16;
    r.width += r.x - left;
    r.x = left;
    r.width = (r.width + 15) / 16 * 16;
    return r;
}

void CachedGroup::DrawItems(const PixelRect& area, const Matrix4& toScreen, int frameHeight) {
    const int h = layer_.height();
    for (int row = h - area.yMax(); row < h - area.y; ++row)
        std::memset(layer_.Row(row) + area.x, 0, size_t(area.width) * 4);
    const Matrix4 toLayer = Matrix4::Translate({-float(layerRect_.x), -float(layerRect_.y), 0}) * toScreen;
    static TriangleRaster raster;  // main thread only
    Painter painter(layer_);
    painter.PushClip(Rect{float(area.x), float(area.y), float(area.width), float(area.height)});
    for (const WorldItem& item : items_) {
        if (item.mesh)
            item.mesh->Draw(layer_, area, raster, toScreen, {layerRect_.x, layerRect_.y, frameHeight});
        else
            item.sprite->Draw(painter, toLayer);
    }
}

bool CachedGroup::Redraw(const Bitmap& target, const Matrix4& toScreen, const Affine& groupToScreen,
                         const Matrix4& groupToWorld) {
    std::optional<Rect> all;
    for (size_t i = 0; i < items_.size(); ++i) {
        now_[i + 1].bounds = ItemBounds(items_[i], toScreen);
        all = Union(all, now_[i + 1].bounds);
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
        layerRect_ = LayerPlace(content, target);
        if (layer_.width() != layerRect_.width || layer_.height() != layerRect_.height)
            layer_ = Bitmap(layerRect_.width, layerRect_.height);
        content_ = {content.x - layerRect_.x, content.y - layerRect_.y, content.width, content.height};
        DrawItems({0, 0, layer_.width(), layer_.height()}, toScreen, target.height());
    }
    layerStamp_ = NewStamp();
    drawnToScreen_ = groupToScreen;
    drawnMatrix_ = toScreen;
    drawnGroup_ = groupToWorld;
    std::swap(drawn_, now_);
    valid_ = true;
    fallback_.clear();
    ++redraws_;
    lastRedrawRows_ = layer_.height();
    lastRedrawArea_ = {0, 0, layer_.width(), layer_.height()};
    wholeSinceShown_ = true;
    return true;
}

bool CachedGroup::RedrawPart(const Bitmap& target, const Matrix4& toScreenNow, const Matrix4& groupToWorld) {
    if (!valid_ || layer_.empty() || now_.size() != drawn_.size() || !(now_[0] == drawn_[0])) return false;
    // The layer keeps the map it was drawn with: a group that moved since is drawn through that map.
    const bool moved = std::memcmp(&toScreenNow, &drawnMatrix_, sizeof(Matrix4)) != 0 ||
                       std::memcmp(&groupToWorld, &drawnGroup_, sizeof(Matrix4)) != 0;
    const Matrix4 toScreen = moved ? drawnMatrix_ * drawnGroup_ * groupToWorld.InverseAffine() : toScreenNow;
    std::optional<Rect> all;
    Rows rows;
    for (size_t i = 1; i < now_.size(); ++i) {
        LayerEntry& e = now_[i];
        const LayerEntry& was = drawn_[i];
        if (e.who != was.who || e.kind != was.kind) return false;
        if (e == was) {
            e.bounds = was.bounds;
        } else {
            const WorldItem& item = items_[i - 1];
            e.bounds = ItemBounds(item, toScreen);
            auto* skinned = item.mesh ? dynamic_cast<SkinnedMeshRenderer*>(item.mesh) : nullptr;
            const bool texels =
                item.mesh && e.SameButStamps(was) && TexelArea(*item.mesh, was, e, toScreen, rows);
            if (!texels && !(skinned && e.SameButWeights(was) &&
                             MovedRows(*skinned, was.weights, e.weights, toScreen, rows)))
                rows.Add(was.bounds), rows.Add(e.bounds);
        }
        all = Union(all, e.bounds);
    }
    // Nothing left to draw, or bounds that move the layer: the whole redraw decides.
    if (!all || !std::isfinite(all->x) || !std::isfinite(all->y) || !std::isfinite(all->width) ||
        !std::isfinite(all->height))
        return false;
    // Content that grew out of the layer needs a larger one; the pixels inside stay where they are.
    const PixelRect content = PixelRect::Covering(*all);
    const PixelRect place = LayerPlace(content, target);
    if (!(place.Intersect(layerRect_) == place)) return false;
    content_ = {content.x - layerRect_.x, content.y - layerRect_.y, content.width, content.height};
    // Whole rows of the layer: a mesh's spans join along a row, so a changed triangle may move the pixels
    // of its neighbours there, and rows are drawn independently of each other. Where only texels changed,
    // the columns of their triangles, on the 16-column groups of the row kernels (a sprite, whose rotated
    // rows step from the clip's left edge, keeps whole rows).
    PixelRect band;
    if (rows.y0 < rows.y1) {
        const PixelRect r = PixelRect::Covering({0, rows.y0, 1, rows.y1 - rows.y0});
        band = PixelRect{0, r.y - layerRect_.y, layer_.width(), r.height};
        const bool sprites =
            std::any_of(items_.begin(), items_.end(), [](const WorldItem& w) { return w.sprite; });
        if (!rows.wholeRows && !sprites && rows.x0 < rows.x1 && std::isfinite(rows.x0) &&
            std::isfinite(rows.x1)) {
            const double left = std::floor(double(rows.x0)) - layerRect_.x;
            const double right = std::ceil(double(rows.x1)) - layerRect_.x;
            const int x0 = int(std::clamp(std::floor(left / 16) * 16, 0.0, double(layer_.width())));
            const int x1 = int(std::clamp(std::ceil(right / 16) * 16, 0.0, double(layer_.width())));
            band.x = x0, band.width = x1 - x0;
        }
        band = band.Intersect({0, 0, layer_.width(), layer_.height()});
    }
    if (!band.empty()) DrawItems(band, toScreen, target.height());
    if (!band.empty()) {
        if (changedSinceShown_.empty()) {
            changedSinceShown_ = band;
        } else {
            const PixelRect& c = changedSinceShown_;
            const int x0 = std::min(c.x, band.x), y0 = std::min(c.y, band.y);
            changedSinceShown_ = {x0, y0, std::max(c.xMax(), band.xMax()) - x0,
                                  std::max(c.yMax(), band.yMax()) - y0};
        }
    }
    layerStamp_ = NewStamp();
    std::swap(drawn_, now_);
    ++redraws_;
    ++partialRedraws_;
    lastRedrawRows_ = band.height;
    lastRedrawArea_ = band;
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
    bool redraw = !valid_;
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
    if (!redraw && now_ != drawn_ &&
        (!partialRedraw || !RedrawPart(painter.target(), toScreen, groupToWorld)))
        redraw = true;
    if (redraw && !Redraw(painter.target(), toScreen, groupToScreen, groupToWorld)) {
        DrawDirect(painter, toScreen);
        return;
    }
    fromLayer_ = true;
    if (layer_.empty()) return;
    Affine map = layerToScreen();
    // A move of less than half a pixel at every corner since the frame last shown does not show: the same
    // picture through the same map repaints nothing (a breath at rest, most frames).
    // Partly redrawn since, the rest of the layer is the picture shown then, so the same holds for it.
    const bool sameSize = !wholeSinceShown_ && shownStamp_ != 0;
    if (holdSubpixelMoves && (shownStamp_ == layerStamp_ || sameSize) &&
        WithinHalfPixel(map, shown_, content_))
        map = shown_;
    const Rect all{0, 0, float(layer_.width()), float(layer_.height())};
    if (sameSize && shownStamp_ != layerStamp_ && SameAffine(map, shown_)) {
        // Only the redrawn part of the picture is new: the frame repaints the screen pixels it maps to (and
        // the bilinear pixel around them).
        PixelRect changed;
        if (!changedSinceShown_.empty()) {
            const PixelRect& c = changedSinceShown_;
            float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
            for (float x : {float(c.x), float(c.xMax())})
                for (float y : {float(c.y), float(c.yMax())}) {
                    const Vector2 p = map.Map({x, y});
                    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
                    y1 = std::max(y1, p.y);
                }
            if (std::isfinite(x0 + y0 + x1 + y1)) {
                const float lo = -1e8f, hi = 1e8f;
                const int ix0 = int(std::clamp(std::floor(x0), lo, hi)) - 2,
                          iy0 = int(std::clamp(std::floor(y0), lo, hi)) - 2;
                const int ix1 = int(std::clamp(std::ceil(x1), lo, hi)) + 2,
                          iy1 = int(std::clamp(std::ceil(y1), lo, hi)) + 2;
                changed = {ix0, iy0, ix1 - ix0, iy1 - iy0};
            } else {
                changed = {-(1 << 20), -(1 << 20), 1 << 21, 1 << 21};  // cannot tell: all of it
            }
        }
        painter.DrawBitmap(layer_, layerStamp_, shownStamp_, changed, all, map);
    } else {
        painter.DrawBitmap(layer_, layerStamp_, all, map);
    }
    shown_ = map;
    shownStamp_ = layerStamp_;
    changedSinceShown_ = {};
    wholeSinceShown_ = false;
}

}  // namespace plumage
