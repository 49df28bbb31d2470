#pragma once
#include <cmath>

#include "platform/base/math.h"

namespace plumage {

class Component;

// A half-line from `origin` along `direction` (normalised on construction).
struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, -1};

    Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d) {
        const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (len > 0 && std::isfinite(len)) direction = d * (1.0f / len);
    }
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
    Vector3 point;                  // world space
    float distance = 0;             // from the ray's origin, world units
    Vector2 textureCoord;           // uv of the hit, bottom-left origin
    Vector3 barycentricCoordinate;  // weights of the triangle's three vertices
    int triangleIndex = -1;         // mesh-wide, sub-meshes in order
    Component* collider = nullptr;
};

}  // namespace plumage
