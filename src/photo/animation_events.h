#pragma once
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;

// Called by the camera-change animation: shows the icon of the view the camera moved to.
class AnimationEvents : public Behaviour {
   public:
    static constexpr const char* kTypeName = "AnimationEvents";
    static void Describe(Fields<AnimationEvents>& f);

    void SelfieCamera();
    void RearCamera();

   private:
    void ShowIcons(bool selfie);
};

}  // namespace plumage
