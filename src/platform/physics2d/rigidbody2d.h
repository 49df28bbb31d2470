#pragma once
#include <cstdint>

#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;

// The physics body of an object's colliders (its own and those below it). Bodies follow their
// objects' transforms; nothing is moved by forces.
class Rigidbody2D : public Component {
   public:
    static constexpr const char* kTypeName = "Rigidbody2D";
    static void Describe(Fields<Rigidbody2D>& f);

    // Kinematic: overlaps every other collider. Static: only those of kinematic bodies.
    enum class BodyType : int32_t { Kinematic = 0, Static = 1 };

    BodyType bodyType = BodyType::Kinematic;
    bool simulated = true;  // false: its colliders leave the physics

    // Setting `simulated` to false ends the overlaps of its colliders at once.
    void SetSimulated(bool value);
};

}  // namespace plumage
