#pragma once
#include "core/outfit_forms.h"
#include "platform/object/game_object.h"

namespace plumage {

// The parts of the stage's chick under "ChickHolder" that scenes dress.
struct StageChick {
    GarmentHolders holders;
    FaceRenderers face;
};

// Finds her garment holders and face renderers; missing parts stay empty.
StageChick FindStageChick(GameObject* holder);

}  // namespace plumage
