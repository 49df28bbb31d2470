#pragma once
#include <cstddef>
#include <memory>
#include <span>

#include "platform/object/ref.h"
#include "platform/render/texture.h"
#include "platform/view/mesh_renderer.h"

namespace plumage {

// The renderers that take the painted make-up.
struct FaceRenderers {
    Ref<MeshRenderer> body;  // material 0: skin and face, material 1: eyelashes
    Ref<MeshRenderer> eyebrows;
    Ref<MeshRenderer> eyes;
};

// One painted layer that the make-up salon hands on to later scenes: the shared variable that
// holds it and where on the face it goes.
struct MakeUpLayer {
    Ref<MeshRenderer> FaceRenderers::*renderer;
    size_t material;                        // position in the renderer's materials
    std::shared_ptr<Texture> (*texture)();  // what goes on; null while nothing was painted
    void (*forget)();                       // sets the shared variable to none
};

// Every layer, in the order they go on: the one list that the reset and the scenes read.
std::span<const MakeUpLayer> MakeUpLayers();

}  // namespace plumage
