#pragma once
#include <memory>

#include "platform/mesh/mesh.h"
#include "platform/mesh/mesh_bvh.h"
#include "platform/mesh/ray.h"
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;

// Answers rays against a mesh placed by its object's transform. After the mesh changes in place
// (BakeMesh into it) or another mesh is assigned, the next query sees the new shape.
class MeshCollider : public Behaviour {
   public:
    static constexpr const char* kTypeName = "MeshCollider";
    static void Describe(Fields<MeshCollider>& f);

    std::shared_ptr<Mesh> sharedMesh;

    // The nearest triangle the world-space ray meets within maxDistance; false (hit untouched) when it
    // meets none, the collider is disabled, or the mesh is empty or degenerate.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    // The nearest hit over every enabled collider on an active object of the world's scenes (what a
    // touch on the screen meets); hit.collider tells which.
    static bool RaycastNearest(const Ray& ray, RaycastHit& hit, float maxDistance);

   private:
    const MeshBvh& Tree() const;

    mutable MeshBvh tree_;
    mutable const Mesh* treeMesh_ = nullptr;
    mutable uint64_t treeVersion_ = 0;
    mutable std::shared_ptr<Mesh> treeHold_;  // keeps the mesh the tree describes alive
};

}  // namespace plumage
