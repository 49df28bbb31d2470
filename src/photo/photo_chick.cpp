/*
 * Reduces the stage's chick to the garment holders and face renderers, then dresses those from the
 * shared outfit and hair, read at the moment of the call.
 */
#include "photo/photo_chick.h"

#include "core/global_variables.h"
#include "core/stage_chick.h"

namespace plumage {

PhotoChick FindPhotoChick(GameObject* holder) {
    StageChick c = FindStageChick(holder);
    return PhotoChick{c.holders, c.face};
}

void DressPhotoChick(const PhotoChick& chick) {
    // With no current outfit the garments are left as they are; make-up and hair still follow.
    if (GlobalVariables::currentOutfit)
        OutfitForms::ShowFullFigure(chick.holders, GlobalVariables::currentOutfit.get());
    OutfitForms::ApplyMakeUp(chick.face);
    OutfitForms::ShowHair(chick.holders, GlobalVariables::chosenHair.get(), true);
}

}  // namespace plumage
