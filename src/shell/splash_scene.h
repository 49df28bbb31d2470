#pragma once
#include <string>

#include "platform/object/component.h"
#include "platform/object/routine.h"

namespace plumage {

template <typename T>
class Fields;

// The first scene's controller: after two seconds, the home scene.
class SplashScene : public Behaviour {
   public:
    static constexpr const char* kTypeName = "SplashScene";
    static void Describe(Fields<SplashScene>& f);

    std::string sceneToLoad = "HomeScene";

    void Start() override;

   private:
    Routine LoadNext(std::string scene);
};

}  // namespace plumage
