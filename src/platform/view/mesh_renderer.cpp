/*
 * Turns a mesh into screen-space triangles and rasterizes each sub-mesh with the material of the
 * same slot. ScreenBounds and Draw both start from DrawnMesh and the same local-to-screen matrix,
 * so the reported rectangle matches what is drawn as long as both get the same map and nothing
 * moves in between. The textures used in the last draw are retained until the next draw or until
 * the renderer is disabled.
 */
#include "platform/view/mesh_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/base/matrix4.h"
#include "platform/content/fields.h"
#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/render/mip_chain.h"
#include "platform/render/pixel.h"
#include "platform/render/triangle_raster.h"
#include "platform/view/mesh_filter.h"

namespace plumage {

void MeshRenderer::Describe(Fields<MeshRenderer>& f) {
    f.Field("materials", &MeshRenderer::materials);
    f.Field("sortingOrder", &MeshRenderer::sortingOrder);
}

// Returns a reference into the materials list, so it can be used to replace slot 0 but goes stale
// when the list grows.
std::shared_ptr<Material>& MeshRenderer::material() {
    if (materials.empty()) materials.push_back(std::make_shared<Material>());
    return materials[0];
}

// Virtual so that a subclass can supply a computed mesh while ScreenBounds and Draw stay shared.
// The pointer is borrowed and meant for immediate use.
const Mesh* MeshRenderer::DrawnMesh() {
    auto* filter = gameObject().GetComponent<MeshFilter>();
    return filter ? filter->mesh.get() : nullptr;
}

std::optional<Rect> MeshRenderer::ScreenBounds(const Matrix4& worldToScreen) {
    const Mesh* mesh = DrawnMesh();
    if (!mesh || mesh->vertices.empty() || materials.empty()) return std::nullopt;
    const Matrix4 toScreen = worldToScreen * transform().LocalToWorld();
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Vector3& v : mesh->vertices) {
        const Vector3 p = toScreen.MultiplyPoint(v);
        // std::min and std::max keep their first argument when the second is NaN, so such a
        // coordinate leaves the box alone. If none is usable, the box keeps its inverted
        // infinities and the test below rejects it.
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    if (!(x0 <= x1 && y0 <= y1)) return std::nullopt;  // NaN positions draw nothing
    // A pixel beyond each side: bilinear edges may touch the pixel a vertex falls in.
    return Rect{std::floor(x0) - 1, std::floor(y0) - 1, std::ceil(x1) - std::floor(x0) + 2,
                std::ceil(y1) - std::floor(y0) + 2};
}

void MeshRenderer::Draw(Bitmap& target, const PixelRect& clip, TriangleRaster& raster,
                        const Matrix4& worldToScreen, const RasterPlacement& place) {
    const Mesh* mesh = DrawnMesh();
    if (!mesh || mesh->vertices.empty()) return;
    const Matrix4 toScreen = worldToScreen * transform().LocalToWorld();
    // One scratch list for every renderer: drawing happens on the main thread only.
    static std::vector<RasterVertex> screen;
    const size_t n = mesh->vertices.size();
    screen.resize(n);
    // Texture coordinates count only when there is exactly one per vertex; otherwise every vertex
    // gets the default coordinate.
    const bool hasUv = mesh->uv.size() == n;
    for (size_t i = 0; i < n; ++i) {
        const Vector3 p = toScreen.MultiplyPoint(mesh->vertices[i]);
        const Vector2 uv = hasUv ? mesh->uv[i] : Vector2{};
        screen[i] = {p.x, p.y, uv.x, uv.y};
    }
    // Draw runs again and again, so the name of the mesh last reported is remembered to keep the
    // same error from filling the log.
    if (materials.size() > mesh->subMeshes.size() && partsReported_ != mesh->name) {
        // A merged mesh draws its one part with the first material; the others show nothing.
        partsReported_ = mesh->name;
        const size_t parts = mesh->subMeshes.size();
        Log::Error("MeshRenderer on " + gameObject().Path() + ": mesh \"meshes/" + mesh->name +
                   ".gltf\" has " + std::to_string(parts) + (parts == 1 ? " part" : " parts") + " for " +
                   std::to_string(materials.size()) + " materials; materials past the first " +
                   std::to_string(parts) + " are not drawn");
    }
    // Only slots with both a sub-mesh and a material entry are visited: 3 sub-meshes with 2
    // materials draw 2 parts. Shrinking the list also drops textures of slots no longer used.
    drawnWith_.resize(std::min(mesh->subMeshes.size(), materials.size()));
    for (size_t s = 0; s < drawnWith_.size(); ++s) {
        const Material* m = materials[s].get();
        // Stored before drawing so the texture stays alive while its mips are read. A null
        // material empties its slot.
        drawnWith_[s] = m ? m->mainTexture() : nullptr;
        if (!m) continue;
        const auto& tris = mesh->subMeshes[s];
        raster.Draw(target, clip, TextureMips(drawnWith_[s]), screen.data(), n, tris.data(), tris.size(),
                    ToPremultiplied(m->color), place);
    }
}

void MeshRenderer::OnDisable() { drawnWith_.clear(); }

}  // namespace plumage
