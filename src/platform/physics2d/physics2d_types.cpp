/*
 * Enters both collider components and the rigid body in the one shared type registry, a call for
 * each type.
 */
#include "platform/physics2d/physics2d_types.h"

#include "platform/content/fields.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/rigidbody2d.h"

namespace plumage {

void RegisterPhysics2DTypes() {
    auto& r = TypeRegistry::Instance();
    r.Component<BoxCollider2D>();
    r.Component<CircleCollider2D>();
    r.Component<Rigidbody2D>();
}

}  // namespace plumage
