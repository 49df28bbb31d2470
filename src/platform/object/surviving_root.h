#pragma once
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;

// On the root of a tree of long-lived services: the tree survives scene loads and exists once.
// A later copy of it (the scene that carries it loaded again, or the start that made it before
// that scene) is switched off and removed before anything in it wakes, so no second service
// starts, plays or saves.
class SurvivingRoot : public Component {
   public:
    static constexpr const char* kTypeName = "SurvivingRoot";
    static void Describe(Fields<SurvivingRoot>& f);

    void Awake() override;
};

}  // namespace plumage
