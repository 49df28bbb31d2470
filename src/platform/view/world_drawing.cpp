#include "platform/view/world_drawing.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/object/world.h"
#include "platform/render/painter.h"
#include "platform/render/triangle_raster.h"
#include "platform/view/camera.h"
#include "platform/view/mesh_renderer.h"
#include "platform/view/sprite_renderer.h"

namespace plumage {
namespace {

struct Drawn {
    int32_t sortingOrder;
    float z;
    SpriteRenderer* sprite;
    MeshRenderer* mesh;
};

void Collect(const GameObject& go, std::vector<Drawn>& out) {
    if (!go.activeInHierarchy()) return;
    for (auto& c : go.components()) {
        if (c->destroyed()) continue;
        if (auto* m = dynamic_cast<MeshRenderer*>(c.get()); m && m->enabled())
            out.push_back({m->sortingOrder, m->transform().position().z, nullptr, m});
        else if (auto* s = dynamic_cast<SpriteRenderer*>(c.get()); s && s->enabled())
            out.push_back({s->sortingOrder, s->transform().position().z, s, nullptr});
    }
    for (auto& child : go.children()) Collect(*child, out);
}

}  // namespace

void DrawWorld(Painter& painter, const Camera& camera) {
    std::vector<Drawn> items;
    World& w = World::Instance();
    for (Scene* s : {&w.activeScene(), &w.persistentScene()})
        for (auto& root : s->roots()) Collect(*root, items);
    std::stable_sort(items.begin(), items.end(), [](const Drawn& a, const Drawn& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.z < b.z;
    });
    const Matrix4 toScreen = camera.WorldToScreenMatrix();
    for (const Drawn& d : items) {
        if (d.sprite) {
            d.sprite->Draw(painter, camera);
            continue;
        }
        std::optional<Rect> bounds = d.mesh->ScreenBounds(toScreen);
        if (!bounds) continue;
        // The list is replayed within this frame, while the renderer is alive.
        MeshRenderer* mesh = d.mesh;
        painter.DrawCustom(*bounds, [mesh, toScreen](Painter& p) {
            // Its row buffers are kept between frames: drawing happens on the main thread only, and
            // nothing it draws draws the world again.
            static TriangleRaster raster;
            mesh->Draw(p.target(), p.clip(), raster, toScreen);
        });
    }
}

}  // namespace plumage
