#pragma once
#include <cstdint>
#include <vector>

namespace plumage {

class CachedGroup;
class Component;
class GameObject;
class MeshRenderer;
class Painter;
class SpriteRenderer;
struct Matrix4;

// One thing the world draws: a sprite, a mesh, or a cached group standing for all of its subtree's.
struct WorldItem {
    int32_t sortingOrder = 0;
    float z = 0;
    SpriteRenderer* sprite = nullptr;
    MeshRenderer* mesh = nullptr;
    CachedGroup* group = nullptr;

    // The sprite or mesh renderer.
    const Component* Renderer() const;
};

// The enabled renderers under `go` (it included) in tree order; a cached group below stands for its
// subtree unless `groups` is false.
void CollectWorldItems(const GameObject& go, std::vector<WorldItem>& out, bool groups);
// Back to front: by sortingOrder, then world z (smaller, farther, first); ties keep tree order.
void SortWorldItems(std::vector<WorldItem>& items);
// A sprite or mesh through `toScreen` (world to target pixels, an orthographic camera's kind of map).
void DrawWorldItem(Painter& painter, const Matrix4& toScreen, const WorldItem& item);

}  // namespace plumage
