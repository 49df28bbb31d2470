#pragma once
#include <memory>

#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/object/routine.h"

namespace plumage {

template <typename T>
class Fields;
class Material;
class Texture;
class TexturePainter;

// Turns a painter into a free canvas: a fresh copy of paintSurface, a blue circle brush and a mask.
// SetTex shows the canvas on another material too (shared, not copied).
class Paint3d : public Behaviour {
   public:
    static constexpr const char* kTypeName = "Paint3d";
    static void Describe(Fields<Paint3d>& f);

    Ref<TexturePainter> paintEngine;
    std::shared_ptr<Texture> paintSurface;
    std::shared_ptr<Texture> maskTex;
    std::shared_ptr<Material> mat;

    void Start() override;
    void SetTex();

   private:
    Routine PrepareC();
};

}  // namespace plumage
