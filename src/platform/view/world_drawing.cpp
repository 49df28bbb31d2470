/*
 * Finds the renderers in the world's scenes, orders them back to front and draws them for one
 * camera. The walk over the tree is cached against the world's tree stamp, while sorting keys are
 * read afresh on each draw because positions and orders can change without the tree changing. A
 * cached group stands as a single item for its whole subtree and draws itself; sprites paint
 * directly and meshes go through a bounded custom draw. Static scratch state ties all of this to
 * one thread.
 */
#include "platform/view/world_drawing.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/object/world.h"
#include "platform/render/painter.h"
#include "platform/render/triangle_raster.h"
#include "platform/view/cached_group.h"
#include "platform/view/camera.h"
#include "platform/view/mesh_renderer.h"
#include "platform/view/sprite_renderer.h"
#include "platform/view/world_items.h"

namespace plumage {

void CollectWorldItems(const GameObject& go, std::vector<WorldItem>& out, bool groups) {
    // Ancestors are checked once here; below this object the walk needs only each child's own
    // active flag.
    if (!go.activeInHierarchy()) return;
    std::vector<const GameObject*> pending{&go};
    while (!pending.empty()) {
        const GameObject* g = pending.back();
        pending.pop_back();
        // A group draws its subtree itself, placed where its first item would stand.
        if (groups)
            if (auto* cg = g->GetComponent<CachedGroup>(); cg && cg->enabled()) {
                cg->Gather();
                const WorldItem* first = cg->FirstItem();
                // A group with nothing to show is still recorded, with zero keys, since the cached
                // list may be reused after it gains items; WorldItems skips it while it is empty.
                out.push_back({first ? first->sortingOrder : 0, first ? first->z : 0, nullptr, nullptr, cg});
                // Leaves out the group's own renderers and children, which would otherwise be
                // drawn twice.
                continue;
            }
        for (auto& c : g->components()) {
            if (c->destroyed()) continue;
            // The cast also matches subclasses, so a SkinnedMeshRenderer is collected as a mesh.
            if (auto* m = dynamic_cast<MeshRenderer*>(c.get()); m && m->enabled())
                out.push_back({m->sortingOrder, m->transform().position().z, nullptr, m, nullptr});
            else if (auto* s = dynamic_cast<SpriteRenderer*>(c.get()); s && s->enabled())
                out.push_back({s->sortingOrder, s->transform().position().z, s, nullptr, nullptr});
        }
        const auto& children = g->children();
        // Pushed in reverse because the stack pops the last entry first: children A, B, C go in as
        // C, B, A and come out A first, with A's subtree finished before B. Ties in sorting depend
        // on this order.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if ((*it)->activeSelf()) pending.push_back(it->get());
    }
}

const Component* WorldItem::Renderer() const {
    if (sprite) return sprite;
    return mesh;
}

void SortWorldItems(std::vector<WorldItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        // The order decides first and z only breaks ties: order 1 at z = -5 is drawn after order 0
        // at z = 3. Cameras look down -z, so a smaller z is farther away.
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.z < b.z;
    });
}

void DrawWorldItem(Painter& painter, const Matrix4& toScreen, const WorldItem& item) {
    if (item.sprite) {
        item.sprite->Draw(painter, toScreen);
        return;
    }
    if (!item.mesh) return;
    // Asking for bounds may bake a skinned mesh; the later Draw then reuses that pose if nothing
    // changed.
    std::optional<Rect> bounds = item.mesh->ScreenBounds(toScreen);
    if (!bounds) return;
    // The list is replayed within this frame, while the renderer is alive.
    MeshRenderer* mesh = item.mesh;
    // The matrix is captured by value because a painter may run the function after this call has
    // returned, when the caller's matrix could be gone.
    painter.DrawCustom(*bounds, [mesh, toScreen](Painter& p) {
        // Its row buffers are kept between frames: drawing happens on the main thread only, and
        // nothing it draws draws the world again.
        static TriangleRaster raster;
        mesh->Draw(p.target(), p.clip(), raster, toScreen);
    });
}

namespace {

// The world's renderers in tree order, found again only when the tree changed; their sorting keys are
// read every frame.
std::vector<WorldItem> WorldItems() {
    static std::vector<WorldItem> found;
    static uint64_t foundAt = 0;
    World& w = World::Instance();
    // The cached entries are raw pointers, so this relies on the stamp changing whenever objects
    // or renderers that CollectWorldItems would pick up come or go.
    if (foundAt != w.treeStamp()) {
        found.clear();
        for (Scene* s : {&w.activeScene(), &w.persistentScene()})
            for (auto& root : s->roots()) CollectWorldItems(*root, found, true);
        foundAt = w.treeStamp();
    }
    std::vector<WorldItem> items;
    items.reserve(found.size());
    // Each item is copied, so refreshing its keys leaves the cached list in plain tree order for
    // the next stable sort.
    for (WorldItem item : found) {
        if (item.group) {
            // Gathered again on every draw, before FirstItem is read, so the group sorts by its
            // current first item.
            item.group->Gather();
            const WorldItem* first = item.group->FirstItem();
            if (!first) continue;
            item.sortingOrder = first->sortingOrder, item.z = first->z;
        } else if (item.mesh) {
            item.sortingOrder = item.mesh->sortingOrder, item.z = item.mesh->transform().position().z;
        } else if (item.sprite) {
            item.sortingOrder = item.sprite->sortingOrder, item.z = item.sprite->transform().position().z;
        }
        items.push_back(item);
    }
    return items;
}

}  // namespace

void DrawWorld(Painter& painter, const Camera& camera) {
    // The list arrives in tree order with fresh keys; sorting has to follow that refresh, or moved
    // objects would be drawn at their old depth.
    std::vector<WorldItem> items = WorldItems();
    SortWorldItems(items);
    const Matrix4 toScreen = camera.WorldToScreenMatrix();
    for (const WorldItem& item : items) {
        if (item.group)
            item.group->Draw(painter, camera, toScreen);
        else
            DrawWorldItem(painter, toScreen, item);
    }
}

}  // namespace plumage
