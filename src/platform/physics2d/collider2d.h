#pragma once
#include <optional>

#include "platform/base/math.h"
#include "platform/object/component.h"

class b2Body;

namespace plumage {

template <typename T>
class Fields;
class Rigidbody2D;

// Where a collider lies on the screen, in logical pixels (origin bottom-left): the one space
// in which interface and world colliders meet.
struct ColliderShape {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Box;
    Vector2 centre;
    Vector2 halfExtents;  // box
    float angle = 0;      // box, radians
    float radius = 0;     // circle

    bool Contains(Vector2 screenPoint) const;
    bool operator==(const ColliderShape&) const = default;
};

// A 2D trigger area. Colliders detect overlaps and presses only; they push nothing.
// An overlap needs at least one of the two colliders to belong to a simulated Rigidbody2D
// (on its object or above it); colliders of the same body never overlap each other.
// Interface colliders (on a RectTransform) are in screen pixels; world colliders are seen
// through the main camera, so a dragged interface element touches what it is drawn over.
class Collider2D : public Behaviour {
   public:
    static void Describe(Fields<Collider2D>& f);

    Vector2 offset;  // from the object's origin, in its own units

    // Current screen shape; none when the collider has no area or no camera shows it.
    virtual std::optional<ColliderShape> ScreenShape() const = 0;
    bool OverlapPoint(Vector2 screenPoint) const;
    // The nearest Rigidbody2D on this object or above it.
    Rigidbody2D* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Collider2D() override;

   protected:
    // A point of this object's own space on the screen; none for a world object without a camera.
    std::optional<Vector2> ToScreen(Vector2 local) const;
    // Reports a shape that cannot be built, once per collider.
    void ReportBadShape(const char* what) const;

   private:
    friend class Physics2D;
    b2Body* body_ = nullptr;
    ColliderShape placed_;                   // the shape the body was built with
    const Rigidbody2D* placedOn_ = nullptr;  // the body owner it was built for
    bool registered_ = false;
    mutable bool reported_ = false;
};

// A rectangle `size` (own units) centred on `offset`.
class BoxCollider2D : public Collider2D {
   public:
    static constexpr const char* kTypeName = "BoxCollider2D";
    static void Describe(Fields<BoxCollider2D>& f);

    Vector2 size{1, 1};

    std::optional<ColliderShape> ScreenShape() const override;
};

// A disc of `radius` (own units) centred on `offset`; a stretched object keeps it round,
// with the larger stretch.
class CircleCollider2D : public Collider2D {
   public:
    static constexpr const char* kTypeName = "CircleCollider2D";
    static void Describe(Fields<CircleCollider2D>& f);

    float radius = 0.5f;

    std::optional<ColliderShape> ScreenShape() const override;
};

}  // namespace plumage
