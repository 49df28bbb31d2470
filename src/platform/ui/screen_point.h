#pragma once
#include <optional>

#include "platform/base/math.h"

namespace plumage {

class GameObject;

// Where a pointer would touch the object, in logical screen pixels (origin bottom-left): the
// centre of an interface rectangle, or a world object's position through the main camera.
// nullopt when the object is not shown (inactive, or a world object with no camera).
std::optional<Vector2> ScreenPointOf(const GameObject& go);

}  // namespace plumage
