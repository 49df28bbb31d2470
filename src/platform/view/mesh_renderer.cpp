#include "platform/view/mesh_renderer.h"

#include "platform/content/fields.h"

namespace plumage {

void MeshRenderer::Describe(Fields<MeshRenderer>& f) { f.Field("materials", &MeshRenderer::materials); }

std::shared_ptr<Material>& MeshRenderer::material() {
    if (materials.empty()) materials.push_back(std::make_shared<Material>());
    return materials[0];
}

}  // namespace plumage
