/*
 * Supplies the mesh renderer with a posed copy of a mesh, made by applying blend shape weights to
 * the shared source. Weights are stored per shape, with the mesh's defaults standing in for
 * entries not yet filled. The posed copy is cached and baked again only when the source, its
 * version or the weights differ. BakeMesh writes the same pose into a caller's mesh without
 * touching that cache.
 */
#include "platform/view/skinned_mesh_renderer.h"

#include <algorithm>

#include "platform/assets/asset_loaders.h"
#include "platform/base/log.h"
#include "platform/content/fields.h"
#include "platform/mesh/mesh_asset.h"
#include "platform/object/game_object.h"

namespace plumage {

void SkinnedMeshRenderer::Describe(Fields<SkinnedMeshRenderer>& f) {
    f.Inherit<MeshRenderer>();
    f.Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh);
    f.Field("blendShapeWeights", &SkinnedMeshRenderer::blendShapeWeights);
}

void SkinnedMeshRenderer::Awake() { FillWeights(); }

// Appends only, so weights already set survive, and entries beyond the mesh's shape count are left
// in place. With defaults {30} and three shapes, an empty list becomes {30, 0, 0}.
void SkinnedMeshRenderer::FillWeights() {
    if (!sharedMesh) return;
    const auto& defaults = sharedMesh->defaultBlendShapeWeights;
    while (blendShapeWeights.size() < size_t(sharedMesh->blendShapeCount()))
        blendShapeWeights.push_back(
            blendShapeWeights.size() < defaults.size() ? defaults[blendShapeWeights.size()] : 0.0f);
}

int SkinnedMeshRenderer::blendShapeTargetCount() const {
    return sharedMesh ? sharedMesh->blendShapeCount() : 0;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= blendShapeTargetCount()) {
        Log::Error("SkinnedMeshRenderer on \"" + gameObject().Path() + "\": no blend shape " +
                   std::to_string(index) + " (the mesh has " + std::to_string(blendShapeTargetCount()) + ")");
        return;
    }
    // The list may be shorter than the shape count, for instance when the mesh was assigned after
    // Awake, so it is filled before indexing.
    FillWeights();
    // The comparison is false for NaN, which therefore becomes 0; 150 becomes 100.
    blendShapeWeights[size_t(index)] = weight > 0 ? std::min(weight, 100.0f) : 0.0f;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0) return 0;
    if (size_t(index) < blendShapeWeights.size()) return blendShapeWeights[size_t(index)];
    if (sharedMesh && size_t(index) < sharedMesh->defaultBlendShapeWeights.size())
        return sharedMesh->defaultBlendShapeWeights[size_t(index)];
    return 0;
}

std::vector<float> SkinnedMeshRenderer::CurrentWeights() const {
    std::vector<float> w(static_cast<size_t>(blendShapeTargetCount()));
    for (size_t i = 0; i < w.size(); ++i) w[i] = GetBlendShapeWeight(int(i));
    return w;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& mesh) const {
    if (!sharedMesh) {
        // Without a source the caller gets an empty mesh, marked as changed so that version checks
        // notice.
        mesh = Mesh{};
        mesh.MarkChanged();
        return;
    }
    if (&mesh == sharedMesh.get()) {
        // Baking into the source would apply the shapes to themselves; bake a copy.
        Mesh copy;
        sharedMesh->BakeBlendShapes(CurrentWeights(), copy);
        // The move may replace the version with the copy's lower one. Raising it past the old
        // value makes caches that compare versions, such as MeshCollider's tree, see a change.
        const uint64_t v = mesh.version();
        mesh = std::move(copy);
        while (mesh.version() <= v) mesh.MarkChanged();
        return;
    }
    sharedMesh->BakeBlendShapes(CurrentWeights(), mesh);
}

const Mesh* SkinnedMeshRenderer::DrawnMesh() {
    if (!sharedMesh) return nullptr;
    // With no shapes to apply, the source is drawn directly and no copy is made.
    if (sharedMesh->blendShapes.empty()) return sharedMesh.get();
    std::vector<float> w = CurrentWeights();
    // Weights are compared by value, so direct writes to blendShapeWeights are noticed without any
    // notification.
    if (bakedFrom_ != sharedMesh.get() || bakedVersion_ != sharedMesh->version() || w != bakedWeights_) {
        sharedMesh->BakeBlendShapes(w, baked_);
        bakedWeights_ = std::move(w);
        bakedFrom_ = sharedMesh.get();
        bakedVersion_ = sharedMesh->version();
        // Keeps the source alive so that a new mesh cannot take its address and be mistaken for it
        // in the check above.
        bakedHold_ = sharedMesh;
    }
    return &baked_;
}

}  // namespace plumage
