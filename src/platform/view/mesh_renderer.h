#pragma once
#include <memory>
#include <vector>

#include "platform/object/component.h"
#include "platform/render/material.h"

namespace plumage {

template <typename T>
class Fields;

// Draws its object's mesh with a list of materials (slot 0 first).
class MeshRenderer : public Behaviour {
   public:
    static constexpr const char* kTypeName = "MeshRenderer";
    static void Describe(Fields<MeshRenderer>& f);

    std::vector<std::shared_ptr<Material>> materials;

    // The first material, made if there is none.
    std::shared_ptr<Material>& material();
};

}  // namespace plumage
