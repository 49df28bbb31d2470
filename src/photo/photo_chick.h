#pragma once
#include "core/outfit_forms.h"
#include "platform/object/game_object.h"

namespace plumage {

// The parts of the stage's chick under "ChickHolder" that the photo scenes dress.
struct PhotoChick {
    GarmentHolders holders;
    FaceRenderers face;
};

// Finds her garment holders and face renderers; missing parts stay empty.
PhotoChick FindPhotoChick(GameObject* holder);
// Outfit, hair and painted make-up from the shared variables, as the photo shoot shows her.
void DressPhotoChick(const PhotoChick& chick);

}  // namespace plumage
