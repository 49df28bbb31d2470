#pragma once
#include <memory>
#include <vector>

#include "platform/animation/blend_shape_target.h"
#include "platform/mesh/mesh.h"
#include "platform/view/mesh_renderer.h"

namespace plumage {

// A mesh renderer with blend shapes: draws `sharedMesh` in the pose its weights give. A mesh
// renderer in every other way, so code that takes a MeshRenderer's materials takes its too.
class SkinnedMeshRenderer : public MeshRenderer, public BlendShapeTarget {
   public:
    static constexpr const char* kTypeName = "SkinnedMeshRenderer";
    static void Describe(Fields<SkinnedMeshRenderer>& f);

    std::shared_ptr<Mesh> sharedMesh;
    // One per blend shape of the mesh, 0..100; a missing entry reads as the mesh's default weight.
    std::vector<float> blendShapeWeights;

    void Awake() override;

    // Out-of-range indices log an error and change nothing; weights clamp to 0..100.
    void SetBlendShapeWeight(int index, float weight) override;
    float GetBlendShapeWeight(int index) const override;
    int blendShapeTargetCount() const override;

    // The current pose (blend shapes applied, object space) into `mesh`, which may then be given to a
    // MeshCollider: it rebuilds on its next query.
    void BakeMesh(Mesh& mesh) const;

    const Mesh* DrawnMesh() override;

   private:
    // The weights list covers every blend shape of the mesh.
    void FillWeights();
    std::vector<float> CurrentWeights() const;

    Mesh baked_;
    std::vector<float> bakedWeights_;
    const Mesh* bakedFrom_ = nullptr;
    uint64_t bakedVersion_ = 0;
    std::shared_ptr<Mesh> bakedHold_;
};

}  // namespace plumage
