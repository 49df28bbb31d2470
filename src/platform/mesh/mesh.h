#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/math.h"

namespace plumage {

// A named set of per-vertex position offsets; at weight 100 every vertex moves by its delta.
struct BlendShape {
    std::string name;
    std::vector<Vector3> deltas;  // one per vertex
};

// Triangles over one vertex list, grouped in sub-meshes (one material each), with blend shapes.
// Positions are object space; uv (0, 0) is the bottom-left of the texture.
class Mesh {
   public:
    static constexpr const char* kAssetKind = "mesh";
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;                       // one per vertex
    std::vector<std::vector<uint32_t>> subMeshes;  // index triples into vertices
    std::vector<BlendShape> blendShapes;
    std::vector<float> defaultBlendShapeWeights;  // 0..100, one per blend shape

    int subMeshCount() const { return int(subMeshes.size()); }
    int blendShapeCount() const { return int(blendShapes.size()); }
    // -1 when no blend shape has that name.
    int GetBlendShapeIndex(const std::string& shapeName) const;
    size_t triangleCount() const;
    // The triangle at a mesh-wide index (sub-meshes in order), its three vertex indices.
    bool GetTriangle(size_t triangleIndex, uint32_t out[3]) const;

    // Empty when every list agrees with the vertex count and every index is in range; else the problem.
    std::string Validate() const;

    // Bumped by whatever rewrites the mesh in place, so caches (a collider's tree) know to rebuild.
    uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

    // `out` becomes this mesh with the blend shapes applied at `weights` (0..100 each; missing ones
    // are 0). `out` may be reused from frame to frame without reallocating.
    void BakeBlendShapes(const std::vector<float>& weights, Mesh& out) const;

   private:
    uint64_t version_ = 0;
};

}  // namespace plumage
