#pragma once
#include <string>
#include <vector>

#include "platform/base/math.h"

namespace plumage {

class GameObject;

// Something on screen that answers a touch: an interface element with a pointer or drag handler
// (the top-most one where it would be touched), a 2D trigger collider, or a mesh collider.
struct MonkeyTarget {
    enum class Kind { Ui, Trigger, Mesh };
    Kind kind = Kind::Ui;
    Vector2 point;
    bool drags = false;  // the element takes drags
    std::string path;
};

// What a touch could reach now, in the world's order (deterministic for the same world).
std::vector<MonkeyTarget> FindMonkeyTargets();

}  // namespace plumage
