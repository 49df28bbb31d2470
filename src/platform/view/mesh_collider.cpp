/*
 * Answers world-space rays against meshes by moving each ray into the mesh's local space and
 * querying a bounding tree there. The tree is built lazily on the first query and kept until the
 * mesh pointer or its version changes. The scene-wide query gathers colliders from the active and
 * persistent scenes and keeps the closest answer.
 */
#include "platform/view/mesh_collider.h"

#include <cmath>

#include "platform/content/fields.h"
#include "platform/mesh/mesh_asset.h"
#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/object/world.h"

namespace plumage {

void MeshCollider::Describe(Fields<MeshCollider>& f) { f.Field("sharedMesh", &MeshCollider::sharedMesh); }

const MeshBvh& MeshCollider::Tree() const {
    // The pointer catches a newly assigned mesh, the version a change in place. Code that edits a
    // mesh must raise its version, or rays keep meeting the old shape. Tree() dereferences
    // sharedMesh, so callers check it for null first.
    if (treeMesh_ != sharedMesh.get() || treeVersion_ != sharedMesh->version()) {
        tree_.Build(*sharedMesh);
        treeMesh_ = sharedMesh.get();
        treeVersion_ = sharedMesh->version();
        // Holding the mesh also keeps its address from being reused by a new one, which could
        // otherwise pass the pointer test above.
        treeHold_ = sharedMesh;
    }
    return tree_;
}

bool MeshCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    // Written as a negated comparison so that a NaN distance is refused along with negative ones.
    if (!sharedMesh || !enabled() || !(maxDistance >= 0)) return false;
    const Matrix4 toWorld = transform().LocalToWorld();
    const auto& m = toWorld.m;
    const float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                      m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                      m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (!(std::fabs(det) > 1e-12f)) return false;  // flattened to nothing by a zero scale
    const Matrix4 toLocal = toWorld.InverseAffine();
    // The local direction keeps the world length, so the ray parameter stays a world distance.
    MeshBvh::Hit h;
    if (!Tree().Raycast(toLocal.MultiplyPoint(ray.origin), toLocal.MultiplyVector(ray.direction), maxDistance,
                        h))
        return false;
    uint32_t tri[3];
    if (!sharedMesh->GetTriangle(size_t(h.triangle), tri)) return false;
    // The hit is written only from here on, after the last early return, which keeps it untouched
    // on a miss.
    hit.distance = h.t;
    hit.point = ray.GetPoint(h.t);
    hit.triangleIndex = h.triangle;
    hit.barycentricCoordinate = {h.b0, h.b1, h.b2};
    hit.textureCoord = {};
    // Texture coordinates are blended by the corner weights: u values 0, 1, 1 with weights 0.5,
    // 0.25, 0.25 give 0.5. If a corner has no uv entry, the coordinate stays at its default.
    if (const size_t n = sharedMesh->uv.size(); tri[0] < n && tri[1] < n && tri[2] < n) {
        const auto& uv = sharedMesh->uv;
        hit.textureCoord = uv[tri[0]] * h.b0 + uv[tri[1]] * h.b1 + uv[tri[2]] * h.b2;
    }
    hit.collider = const_cast<MeshCollider*>(this);
    return true;
}

bool MeshCollider::RaycastNearest(const Ray& ray, RaycastHit& hit, float maxDistance) {
    std::vector<MeshCollider*> colliders;
    World& w = World::Instance();
    for (Scene* s : {&w.activeScene(), &w.persistentScene()})
        for (auto& root : s->roots()) root->GetComponentsInChildren<MeshCollider>(colliders);
    bool found = false;
    // A separate hit per attempt keeps a farther collider from overwriting the best one. Equal
    // distances keep the collider found first.
    RaycastHit h;
    for (MeshCollider* c : colliders)
        if (c->Raycast(ray, h, maxDistance) && (!found || h.distance < hit.distance)) {
            hit = h;
            found = true;
        }
    return found;
}

}  // namespace plumage
