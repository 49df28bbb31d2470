/*
 * Answers questions about a mesh's lists, checks that they agree, and writes posed copies.
 * Sub-meshes are treated as one run of triangles, three indices each, so triangleCount and
 * GetTriangle number them alike. GetTriangle does not range-check the vertex numbers it returns;
 * Validate does that.
 */
#include "platform/mesh/mesh.h"

#include <algorithm>

namespace plumage {

// With duplicate names the first shape wins.
int Mesh::GetBlendShapeIndex(const std::string& shapeName) const {
    for (size_t i = 0; i < blendShapes.size(); ++i)
        if (blendShapes[i].name == shapeName) return int(i);
    return -1;
}

size_t Mesh::triangleCount() const {
    size_t n = 0;
    for (const auto& s : subMeshes) n += s.size() / 3;
    return n;
}

bool Mesh::GetTriangle(size_t triangleIndex, uint32_t out[3]) const {
    for (const auto& s : subMeshes) {
        const size_t n = s.size() / 3;
        if (triangleIndex < n) {
            for (int k = 0; k < 3; ++k) out[k] = s[triangleIndex * 3 + size_t(k)];
            return true;
        }
        // Makes the index local to the next sub-mesh: with sub-meshes of 2 and 5 triangles, index
        // 4 becomes 2 in the second.
        triangleIndex -= n;
    }
    return false;
}

std::string Mesh::Validate() const {
    const size_t n = vertices.size();
    // An empty uv list is allowed; a partial one is not.
    if (!uv.empty() && uv.size() != n)
        return "has " + std::to_string(uv.size()) + " texture coordinates for " + std::to_string(n) +
               " vertices";
    for (size_t s = 0; s < subMeshes.size(); ++s) {
        if (subMeshes[s].size() % 3 != 0)
            return "sub-mesh " + std::to_string(s) + " has an index count that is not a multiple of 3";
        for (uint32_t i : subMeshes[s])
            if (i >= n)
                return "sub-mesh " + std::to_string(s) + " uses vertex " + std::to_string(i) + " of " +
                       std::to_string(n);
    }
    for (const auto& b : blendShapes)
        if (b.deltas.size() != n)
            return "blend shape \"" + b.name + "\" has " + std::to_string(b.deltas.size()) + " deltas for " +
                   std::to_string(n) + " vertices";
    return {};
}

void Mesh::BakeBlendShapes(const std::vector<float>& weights, Mesh& out) const {
    out.name = name;
    // Deltas add to the rest pose, so each bake starts from fresh vertices. `out` must be another
    // mesh, since its shapes are cleared before this one's are read.
    out.vertices.assign(vertices.begin(), vertices.end());
    out.uv = uv;
    out.subMeshes = subMeshes;
    // The baked pose is plain geometry: no shapes to apply twice.
    out.blendShapes.clear();
    out.defaultBlendShapeWeights.clear();
    const size_t n = vertices.size();
    for (size_t b = 0; b < blendShapes.size() && b < weights.size(); ++b) {
        // Weights outside 0..100 clamp; NaN reads as 0.
        const float w = weights[b] > 0 ? std::min(weights[b], 100.0f) / 100.0f : 0.0f;
        // Weight 25 gives 0.25 of each delta; a shape at zero costs no pass over the vertices.
        if (w == 0) continue;
        const Vector3* d = blendShapes[b].deltas.data();
        if (blendShapes[b].deltas.size() != n) continue;
        Vector3* v = out.vertices.data();
        for (size_t i = 0; i < n; ++i) {
            v[i].x += d[i].x * w;
            v[i].y += d[i].y * w;
            v[i].z += d[i].z * w;
        }
    }
    out.MarkChanged();
}

}  // namespace plumage
