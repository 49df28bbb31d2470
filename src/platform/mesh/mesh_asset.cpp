/*
 * Builds the relative file name and checks it before it becomes a real path; the check and the
 * reader fail through the same ContentError handler, and other exceptions pass to the caller.
 */
#include "platform/mesh/mesh_asset.h"

#include "platform/base/log.h"
#include "platform/content/content.h"
#include "platform/mesh/gltf_reader.h"

namespace plumage {

std::shared_ptr<Mesh> LoadMesh(std::string_view path) {
    const std::string display = "meshes/" + std::string(path) + ".gltf";
    auto mesh = std::make_shared<Mesh>();
    try {
        if (!Content::IsSafeRelative(display))
            throw ContentError(display, "", "is outside the content folder");
        *mesh = ReadGltfMeshFile(Content::PathOf(display), display);
    } catch (const ContentError& e) {
        Log::Error(e.what());
        *mesh = Mesh{};
    }
    // Set last because the read and the failure branch both replace the whole mesh, name included.
    mesh->name = std::string(path);
    return mesh;
}

}  // namespace plumage
