#pragma once
#include "platform/base/math.h"

namespace plumage {

class Collider2D;
class GameObject;

// The 2D trigger world on Box2D. Each fixed step the colliders follow their objects and the
// overlaps that began or ended are delivered as OnTriggerEnter2D / OnTriggerExit2D to the
// behaviours of both objects. A collider that leaves the physics (disabled, deactivated, its
// body no longer simulated) ends its overlaps at once and the exits are heard at the next step;
// one that is destroyed is heard leaving as it goes. Behaviours that are inactive or being
// destroyed receive nothing.
class Physics2D {
   public:
    static void Step();
    // A press at `screenPoint` that no interface element took; `uiHit` is the interface object
    // drawn there, if any, which hides the colliders behind it. The top-most collider under the
    // point gets OnMouseDown; returns whether one did.
    static bool Press(Vector2 screenPoint, GameObject* uiHit);

    static bool IsTouching(const Collider2D& a, const Collider2D& b);
    static int overlapCount();
    // Drops every body and overlap without events (tests).
    static void Reset();

   private:
    friend class Collider2D;
    friend class Rigidbody2D;
    static void Add(Collider2D& c);
    // Takes the collider out of the world; its overlaps end, with exit events to come.
    static void Leave(Collider2D& c);
    static void Forget(Collider2D& c);
    static void Place(Collider2D& c);
};

}  // namespace plumage
