#pragma once
#include <memory>

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace plumage {

template <typename T>
class Fields;
class GameObject;
class TexturePainter;
class TextureSymmetry;

// The salon's mirror toggle, on the "MakeUpManager" object: while on, every stamp of the body and
// eyebrow painters is repeated across her midline, the symmetry line made with each texture's art.
class MirrorBrush : public Behaviour {
   public:
    static constexpr const char* kTypeName = "MirrorBrush";
    static void Describe(Fields<MirrorBrush>& f);

    std::shared_ptr<TextureSymmetry> faceSymmetry;
    std::shared_ptr<TextureSymmetry> browSymmetry;
    Ref<GameObject> onMark;  // shown while the mirror is on
    bool isOn = false;

    void Start() override;
    void Toggle();
    // Refused (off, logged) when the face's symmetry line is missing or does not fit its texture.
    void SetOn(bool on);

   private:
    static bool Mirror(TexturePainter* painter, const TextureSymmetry* symmetry, bool on, const char* what);
};

}  // namespace plumage
