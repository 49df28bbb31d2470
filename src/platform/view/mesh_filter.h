#pragma once
#include <memory>

#include "platform/mesh/mesh.h"
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;

// The mesh its object's MeshRenderer draws.
class MeshFilter : public Component {
   public:
    static constexpr const char* kTypeName = "MeshFilter";
    static void Describe(Fields<MeshFilter>& f);

    std::shared_ptr<Mesh> mesh;
};

}  // namespace plumage
