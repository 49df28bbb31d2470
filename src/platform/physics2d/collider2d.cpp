/*
 * Turns box and circle colliders into screen shapes and tests points against them. ScreenShape
 * sends a few local points through ToScreen and measures the results, which brings in position,
 * scale and rotation together; OverlapPoint then asks the shape's Contains. Enabling a collider
 * adds it to Physics2D, disabling or destroying it takes it out, and the destructor removes what
 * is still recorded of it.
 */
#include "platform/physics2d/collider2d.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/content/fields.h"
#include "platform/object/game_object.h"
#include "platform/object/rect_transform.h"
#include "platform/physics2d/physics2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/view/camera.h"

namespace plumage {
namespace {

// Below this a shape has no area that Box2D can hold (screen pixels).
constexpr float kMinExtent = 0.05f;

Vector2 Rotate(Vector2 v, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace

bool ColliderShape::Contains(Vector2 p) const {
    Vector2 d = p - centre;
    if (kind == Kind::Circle) return d.x * d.x + d.y * d.y <= radius * radius;
    // Turning the offset back by the box's angle allows a plain comparison along the box's own
    // axes. Points on the border count as inside.
    Vector2 local = Rotate(d, -angle);
    return std::abs(local.x) <= halfExtents.x && std::abs(local.y) <= halfExtents.y;
}

void Collider2D::Describe(Fields<Collider2D>& f) { f.Field("offset", &Collider2D::offset); }

void BoxCollider2D::Describe(Fields<BoxCollider2D>& f) {
    f.Inherit<Collider2D>();
    f.Field("size", &BoxCollider2D::size);
}

void CircleCollider2D::Describe(Fields<CircleCollider2D>& f) {
    f.Inherit<Collider2D>();
    f.Field("radius", &CircleCollider2D::radius);
}

void Collider2D::OnEnable() { Physics2D::Add(*this); }
void Collider2D::OnDisable() { Physics2D::Leave(*this); }
void Collider2D::OnDestroy() { Physics2D::Leave(*this); }
// Physics2D lists colliders by raw pointer, so one that went without this call would leave a
// dangling entry.
Collider2D::~Collider2D() { Physics2D::Forget(*this); }

bool Collider2D::OverlapPoint(Vector2 screenPoint) const {
    auto shape = ScreenShape();
    return shape && shape->Contains(screenPoint);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    for (GameObject* g = &gameObject(); g; g = g->parent())
        if (auto* rb = g->GetComponent<Rigidbody2D>()) return rb;
    return nullptr;
}

std::optional<Vector2> Collider2D::ToScreen(Vector2 local) const {
    Vector3 world = transform().LocalToWorld().MultiplyPoint({local.x, local.y, 0});
    if (dynamic_cast<const RectTransform*>(&transform())) return Vector2{world.x, world.y};
    const Camera* camera = Camera::main();
    if (!camera) return std::nullopt;
    Vector3 s = camera->WorldToScreenPoint(world);
    return Vector2{s.x, s.y};
}

void Collider2D::ReportBadShape(const char* what) const {
    // Physics2D asks for the shape at each step, so without this flag one bad collider would fill
    // the log.
    if (reported_) return;
    reported_ = true;
    Log::Error(std::string(TypeName()) + " on " + gameObject().Path() + ": " + what + "; it detects nothing");
}

std::optional<ColliderShape> BoxCollider2D::ScreenShape() const {
    if (!(size.x > 0 && size.y > 0 && std::isfinite(size.x) && std::isfinite(size.y))) {
        ReportBadShape("size must be two positive numbers");
        return std::nullopt;
    }
    Vector2 h = size * 0.5f;
    // Three corners are enough: a to b gives the width and angle, a to c the height, and b and c
    // lie opposite each other, so their midpoint is the centre. An unrotated 2 by 1 box at a scale
    // of 100 pixels per unit gets half extents of 100 and 50.
    auto a = ToScreen(offset - h);
    auto b = ToScreen({offset.x + h.x, offset.y - h.y});
    auto c = ToScreen({offset.x - h.x, offset.y + h.y});
    if (!a || !b || !c) return std::nullopt;
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.centre = (*b + *c) * 0.5f;
    s.halfExtents = {(*b - *a).Length() * 0.5f, (*c - *a).Length() * 0.5f};
    s.angle = std::atan2(b->y - a->y, b->x - a->x);
    // A zero scale flattens the box; a flattened box overlaps nothing.
    if (!(s.halfExtents.x >= kMinExtent && s.halfExtents.y >= kMinExtent)) return std::nullopt;
    return s;
}

std::optional<ColliderShape> CircleCollider2D::ScreenShape() const {
    if (!(radius > 0 && std::isfinite(radius))) {
        ReportBadShape("radius must be a positive number");
        return std::nullopt;
    }
    auto centre = ToScreen(offset);
    auto right = ToScreen({offset.x + radius, offset.y});
    auto up = ToScreen({offset.x, offset.y + radius});
    if (!centre || !right || !up) return std::nullopt;
    ColliderShape s;
    s.kind = ColliderShape::Kind::Circle;
    s.centre = *centre;
    // A radius of 0.5 stretched by 100 across and 60 up measures 50 and 30 pixels, and 50 is used.
    s.radius = std::max((*right - *centre).Length(), (*up - *centre).Length());
    // No log line here: the radius field is valid, and only the object's scale or the camera's
    // view has made the circle too small.
    if (!(s.radius >= kMinExtent)) return std::nullopt;
    return s;
}

}  // namespace plumage
