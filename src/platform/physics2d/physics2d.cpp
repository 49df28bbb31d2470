#include "platform/physics2d/physics2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/time.h"
#include "platform/object/game_object.h"
#include "platform/object/rect_transform.h"
#include "platform/object/scene.h"
#include "platform/object/world.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/rigidbody2d.h"

namespace plumage {
namespace {

struct Overlap {
    Ref<Collider2D> a, b;
    bool Has(const Collider2D* c) const { return a.get() == c || b.get() == c; }
    bool Is(const Collider2D* x, const Collider2D* y) const {
        return (a.get() == x && b.get() == y) || (a.get() == y && b.get() == x);
    }
};

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// Colliders that share a body never overlap each other.
class SameBodyFilter : public b2ContactFilter {
   public:
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Rigidbody2D* a = ColliderOf(fa)->attachedRigidbody();
        return a == nullptr || a != ColliderOf(fb)->attachedRigidbody();
    }
};

struct State {
    State() : world(b2Vec2(0, 0)) { world.SetContactFilter(&filter); }
    SameBodyFilter filter;
    b2World world;
    std::vector<Collider2D*> colliders;  // enabled on active objects, in the order they joined
    std::vector<Overlap> overlaps;
    std::vector<Overlap> pendingExits;  // a: who hears, b: the collider that left or was left
};

// Never destroyed: colliders of templates and surviving objects may go after it at exit.
State& S() {
    static State& s = *new State;
    return s;
}

// Being destroyed, or in a scene that is being torn down.
bool Dying(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->parent()) {
        if (g->destroyed()) return true;
        if (g->IsRoot()) return g->scene() && !g->scene()->live();
    }
    return false;
}

// Whether the collider should have a body now.
bool Participates(const Collider2D& c) {
    if (!c.isActiveAndEnabled() || c.destroyed() || Dying(c.gameObject())) return false;
    const Rigidbody2D* rb = c.attachedRigidbody();
    return !rb || rb->simulated;
}

bool Receives(const Behaviour& b) { return b.live() && b.isActiveAndEnabled() && !Dying(b.gameObject()); }

// Calls `hook` on the live behaviours of `go`, and of `also` when it is another object.
template <typename Fn>
void ForReceivers(GameObject& go, GameObject* also, Fn&& hook) {
    for (GameObject* g : {&go, also == &go ? nullptr : also}) {
        if (!g) continue;
        std::vector<Ref<Behaviour>> receivers;
        for (auto& c : g->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers.emplace_back(b);
        for (auto& r : receivers)
            if (r && Receives(*r)) hook(*r);
    }
}

GameObject* BodyObject(Collider2D& c) {
    Rigidbody2D* rb = c.attachedRigidbody();
    return rb ? &rb->gameObject() : nullptr;
}

bool Current(const Collider2D* x, const Collider2D* y) {
    for (const Overlap& o : S().overlaps)
        if (o.Is(x, y)) return true;
    return false;
}

// Tells `to` that its overlap with `other` began or ended, while the two are still overlapping
// (enter) or no longer (exit) - an earlier receiver may have changed that.
void Deliver(const Ref<Collider2D>& to, const Ref<Collider2D>& other, bool enter) {
    if (!to || !other || Current(to.get(), other.get()) != enter) return;
    ForReceivers(to->gameObject(), BodyObject(*to), [&](Behaviour& b) {
        if (!to || !other || Current(to.get(), other.get()) != enter) return;
        if (enter)
            b.OnTriggerEnter2D(other.get());
        else
            b.OnTriggerExit2D(other.get());
    });
}

void DestroyBody(Collider2D&, b2Body*& body) {
    if (!body) return;
    S().world.DestroyBody(body);
    body = nullptr;
}

void Build(Collider2D& c, b2Body*& body, const ColliderShape& shape, const Rigidbody2D* rb) {
    b2BodyDef def;
    def.type = rb && rb->bodyType == Rigidbody2D::BodyType::Kinematic ? b2_dynamicBody : b2_staticBody;
    // Bodies are placed, never pushed: no gravity, no sleep, no spin.
    def.gravityScale = 0;
    def.allowSleep = false;
    def.fixedRotation = true;
    def.position.Set(shape.centre.x, shape.centre.y);
    def.angle = shape.kind == ColliderShape::Kind::Box ? shape.angle : 0;
    body = S().world.CreateBody(&def);

    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef fd;
    fd.isSensor = true;
    fd.density = 1;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    if (shape.kind == ColliderShape::Kind::Box) {
        box.SetAsBox(shape.halfExtents.x, shape.halfExtents.y);
        fd.shape = &box;
    } else {
        circle.m_radius = shape.radius;
        fd.shape = &circle;
    }
    body->CreateFixture(&fd);
}

bool SameGeometry(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius;
}

}  // namespace

// The one place that creates, moves and rebuilds bodies.
void Physics2D::Place(Collider2D& c) {
    std::optional<ColliderShape> shape = Participates(c) ? c.ScreenShape() : std::nullopt;
    if (!shape) {
        if (c.body_) Physics2D::Leave(c);
        return;
    }
    const Rigidbody2D* rb = c.attachedRigidbody();
    bool kinematic = rb && rb->bodyType == Rigidbody2D::BodyType::Kinematic;
    bool rebuild = !c.body_ || c.placedOn_ != rb || (c.body_->GetType() == b2_dynamicBody) != kinematic ||
                   !SameGeometry(c.placed_, *shape);
    if (rebuild) {
        // The overlaps stay recorded; the step after this decides whether they go on.
        DestroyBody(c, c.body_);
        Build(c, c.body_, *shape, rb);
    } else if (!(c.placed_ == *shape)) {
        c.body_->SetTransform(b2Vec2(shape->centre.x, shape->centre.y), shape->angle);
    }
    c.placed_ = *shape;
    c.placedOn_ = rb;
}

void Physics2D::Add(Collider2D& c) {
    if (c.registered_) return;
    c.registered_ = true;
    S().colliders.push_back(&c);
}

namespace {

// Delivers the waiting exits that `only` takes part in (all when null).
void DeliverPendingExits(const Collider2D* only) {
    State& s = S();
    std::vector<Overlap> due;
    std::erase_if(s.pendingExits, [&](const Overlap& o) {
        if (only && !o.Has(only)) return false;
        due.push_back(o);
        return true;
    });
    for (const Overlap& o : due) Deliver(o.a, o.b, false);
}

}  // namespace

void Physics2D::Leave(Collider2D& c) {
    State& s = S();
    DestroyBody(c, c.body_);
    for (auto it = s.overlaps.begin(); it != s.overlaps.end();)
        if (it->Has(&c)) {
            s.pendingExits.push_back({it->a, it->b});
            s.pendingExits.push_back({it->b, it->a});
            it = s.overlaps.erase(it);
        } else {
            ++it;
        }
    // The exits wait for the step, so that whoever switched the collider off finishes first;
    // a collider that is going for good is told about now, while it is still there to name.
    if (c.destroyed() || Dying(c.gameObject()) || !c.awoken()) DeliverPendingExits(&c);
}

void Physics2D::Forget(Collider2D& c) {
    if (!c.registered_ && !c.body_) return;  // never joined (a template's collider)
    State& s = S();
    DestroyBody(c, c.body_);
    std::erase_if(s.overlaps, [&c](const Overlap& o) { return o.Has(&c) || !o.a || !o.b; });
    std::erase_if(s.pendingExits, [&c](const Overlap& o) { return o.Has(&c); });
    std::erase(s.colliders, &c);
    c.registered_ = false;
}

void Physics2D::Step() {
    State& s = S();
    // Colliders disabled since the last step have left already (OnDisable); drop them from the list.
    std::erase_if(s.colliders, [](Collider2D* c) {
        if (c->isActiveAndEnabled() && c->live()) return false;
        DestroyBody(*c, c->body_);
        c->registered_ = false;
        return true;
    });
    std::vector<Ref<Collider2D>> placing(s.colliders.begin(), s.colliders.end());
    for (auto& c : placing)
        if (c) Place(*c);
    // Before this step's overlaps, so that a collider switched off and on again ends, then begins.
    DeliverPendingExits(nullptr);

    s.world.Step(Time::fixedDeltaTime > 0 ? Time::fixedDeltaTime : 0.02f, 1, 1);

    std::vector<Overlap> now;
    for (b2Contact* k = s.world.GetContactList(); k; k = k->GetNext())
        if (k->IsTouching() && k->IsEnabled())
            now.push_back({Ref<Collider2D>(ColliderOf(k->GetFixtureA())),
                           Ref<Collider2D>(ColliderOf(k->GetFixtureB()))});

    std::vector<Overlap> began, ended;
    for (const Overlap& o : s.overlaps)
        if (std::none_of(now.begin(), now.end(),
                         [&](const Overlap& n) { return n.Is(o.a.get(), o.b.get()); }))
            ended.push_back(o);
    for (const Overlap& n : now)
        if (!Current(n.a.get(), n.b.get())) began.push_back(n);
    s.overlaps = std::move(now);

    for (const Overlap& o : ended) {
        Deliver(o.a, o.b, false);
        Deliver(o.b, o.a, false);
    }
    for (const Overlap& o : began) {
        Deliver(o.a, o.b, true);
        Deliver(o.b, o.a, true);
    }
}

namespace {

// Drawing order of an object: scene, root position, then child positions; later draws on top.
std::vector<int> OrderKey(const GameObject& go) {
    std::vector<int> key;
    const GameObject* g = &go;
    for (; g->parent(); g = g->parent()) key.push_back(g->GetSiblingIndex());
    World& w = World::Instance();
    int scene = g->scene() == &w.persistentScene() ? 1 : 0;
    int root = 0;
    if (Scene* sc = g->scene())
        for (size_t i = 0; i < sc->roots().size(); ++i)
            if (sc->roots()[i].get() == g) root = static_cast<int>(i);
    key.push_back(root);
    key.push_back(scene);
    std::reverse(key.begin(), key.end());
    return key;
}

bool IsAncestorOrSelf(const GameObject& a, const GameObject& of) {
    for (const GameObject* g = &of; g; g = g->parent())
        if (g == &a) return true;
    return false;
}

}  // namespace

bool Physics2D::Press(Vector2 p, GameObject* uiHit) {
    std::vector<int> hitKey = uiHit ? OrderKey(*uiHit) : std::vector<int>{};
    Collider2D* best = nullptr;
    bool bestUi = false;
    std::vector<int> bestKey;
    for (Collider2D* c : S().colliders) {
        if (!Participates(*c) || !c->OverlapPoint(p)) continue;
        GameObject& go = c->gameObject();
        bool ui = dynamic_cast<const RectTransform*>(&go.transform()) != nullptr;
        std::vector<int> key = OrderKey(go);
        // Interface graphics hide world colliders, and interface colliders drawn beneath them.
        if (uiHit && (!ui || (key < hitKey && !IsAncestorOrSelf(go, *uiHit)))) continue;
        if (best && (bestUi > ui || (bestUi == ui && key < bestKey))) continue;
        best = c;
        bestUi = ui;
        bestKey = std::move(key);
    }
    if (!best) return false;
    ForReceivers(best->gameObject(), nullptr, [](Behaviour& b) { b.OnMouseDown(); });
    return true;
}

bool Physics2D::IsTouching(const Collider2D& a, const Collider2D& b) { return Current(&a, &b); }

int Physics2D::overlapCount() { return static_cast<int>(S().overlaps.size()); }

void Physics2D::Reset() {
    State& s = S();
    for (Collider2D* c : s.colliders) {
        DestroyBody(*c, c->body_);
        c->registered_ = false;
    }
    s.colliders.clear();
    s.overlaps.clear();
    s.pendingExits.clear();
}

}  // namespace plumage
