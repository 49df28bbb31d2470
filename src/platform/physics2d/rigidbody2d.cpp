/*
 * Describes the body's two fields by name and takes its colliders out of the 2D world once it is
 * no longer simulated.
 */
#include "platform/physics2d/rigidbody2d.h"

#include <vector>

#include "platform/content/fields.h"
#include "platform/object/game_object.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/physics2d.h"

namespace plumage {

void Rigidbody2D::Describe(Fields<Rigidbody2D>& f) {
    f.Field("bodyType", &Rigidbody2D::bodyType);
    f.Field("simulated", &Rigidbody2D::simulated);
}

void Rigidbody2D::SetSimulated(bool value) {
    simulated = value;
    if (value) return;  // the colliders join at the next step
    std::vector<Collider2D*> colliders;
    gameObject().GetComponentsInChildren(colliders, true);
    // The search also finds colliders attached to other bodies further down; those stay in the
    // physics.
    for (Collider2D* c : colliders)
        if (c->attachedRigidbody() == this) Physics2D::Leave(*c);
}

}  // namespace plumage
