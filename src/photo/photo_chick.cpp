#include "photo/photo_chick.h"

#include <string>

#include "core/global_variables.h"

namespace plumage {

PhotoChick FindPhotoChick(GameObject* holder) {
    PhotoChick c;
    if (!holder) return c;
    const std::string mesh = "AnimationHolder/chick_dressUp/grp_CHICK_CTRL/grp_chickMesh/";
    auto part = [&](const char* name) { return Ref<GameObject>(holder->Find(mesh + name)); };
    auto renderer = [&](const char* name) {
        GameObject* go = holder->Find(mesh + name);
        return Ref<MeshRenderer>(go ? go->GetComponent<MeshRenderer>() : nullptr);
    };
    c.holders = GarmentHolders{part("dresses"), part("pants"), part("skirts"),
                               part("shirts"),  part("shoes"), part("hair")};
    c.face = FaceRenderers{renderer("chick_body01"), renderer("chick_eyebrows"), renderer("chickEYEs01")};
    return c;
}

void DressPhotoChick(const PhotoChick& chick) {
    if (GlobalVariables::currentOutfit)
        OutfitForms::ShowFullFigure(chick.holders, GlobalVariables::currentOutfit.get());
    OutfitForms::ApplyMakeUp(chick.face);
    OutfitForms::ShowHair(chick.holders, GlobalVariables::chosenHair.get(), true);
}

}  // namespace plumage
