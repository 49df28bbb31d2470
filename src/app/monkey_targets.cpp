/*
 * Gathers points that a touch could hit now: the overlay interface first, then the interface drawn
 * by cameras, then the colliders among the live behaviours. Interface points go through one helper
 * that raycasts and credits the handler it meets, with a shared set against listing a handler
 * twice. Colliders are listed by their screen point without that raycast, so one under a panel
 * still appears.
 */
#include "app/monkey_targets.h"

#include <algorithm>
#include <set>

#include "platform/base/screen.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/object/world.h"
#include "platform/physics2d/collider2d.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/screen_point.h"
#include "platform/ui/ui_tree.h"
#include "platform/view/camera.h"
#include "platform/view/mesh_collider.h"

namespace plumage {
namespace {

bool OnScreen(Vector2 p) {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(Screen::width) &&
           p.y < static_cast<float>(Screen::height);
}

}  // namespace

std::vector<MonkeyTarget> FindMonkeyTargets() {
    std::vector<MonkeyTarget> out;
    const Rect screen{0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    std::set<const Behaviour*> seen;
    auto add = [&](Vector2 p) {
        // What the raycast meets counts, not the item the point came from: a covered button yields
        // the handler of the element above it.
        Graphic* top = RaycastUi(p);
        if (!top) return;
        Behaviour* press = EventSystem::HandlerAbove(&top->gameObject(), &Behaviour::HandlesPointer);
        Behaviour* drag = EventSystem::HandlerAbove(&top->gameObject(), &Behaviour::HandlesDrag);
        // The pointer handler names the target when both exist, while drags is set by the drag
        // handler: a button inside a dragged list is reported as the button, with drags true.
        Behaviour* handler = press ? press : drag;
        if (!handler || !seen.insert(handler).second) return;
        out.push_back({MonkeyTarget::Kind::Ui, p, drag != nullptr, handler->gameObject().Path()});
    };
    // The overlay canvases (copied: a raycast collects them again), the middle of what shows of each.
    const std::vector<UiItem> overlay = CollectUi();
    for (const UiItem& item : overlay) {
        if (!item.hittable || !(item.alpha > 0)) continue;
        // On a screen 100 wide, an element from x = 80 to 140 is cut to 80..100 and tried at 90,
        // where its own centre, 110, would miss the screen.
        const Rect r = item.rect.Intersect(item.clip).Intersect(screen);
        if (r.width >= 1 && r.height >= 1) add(r.center());
    }
    // The canvases drawn in a camera's space, where the pointer meets their rectangles' centres.
    for (const Camera* cam : Camera::AllCameras()) {
        if (cam->targetTexture) continue;
        for (bool behind : {false, true})
            for (const UiItem& item : CollectUiDrawnBy(cam, screen, behind)) {
                if (!item.hittable || !(item.alpha > 0)) continue;
                const std::optional<Vector2> p = ScreenPointOf(item.graphic->gameObject());
                if (p && OnScreen(*p)) add(*p);
            }
    }
    for (Behaviour* b : World::Instance().liveBehaviours()) {
        if (!b || !b->isActiveAndEnabled()) continue;
        if (auto* c = dynamic_cast<Collider2D*>(b)) {
            const std::optional<ColliderShape> shape = c->ScreenShape();
            if (!shape || !OnScreen(shape->centre)) continue;
            out.push_back({MonkeyTarget::Kind::Trigger, shape->centre, false, c->gameObject().Path()});
        } else if (auto* m = dynamic_cast<MeshCollider*>(b)) {
            const std::optional<Vector2> p = ScreenPointOf(m->gameObject());
            if (!p || !OnScreen(*p)) continue;
            out.push_back({MonkeyTarget::Kind::Mesh, *p, false, m->gameObject().Path()});
        }
    }
    return out;
}

}  // namespace plumage
