#include "core/global_variables.h"
#include "shell/menu_manager.h"

namespace plumage {

// The default record itself becomes current, not a copy: later changes reach both.
void MenuManager::DeleteCurrentOutfit() {
    GlobalVariables::currentOutfit = GlobalVariables::sdefaultOutfit;
    if (GlobalVariables::currentOutfit) GlobalVariables::currentOutfit->type = GlobalVariables::outfitType;
    GlobalVariables::stylistOutfit.reset();
    GlobalVariables::chosenHair = nullptr;
    GlobalVariables::makeUpSkinTex.reset();
    GlobalVariables::eyebrowTex.reset();
    GlobalVariables::eyeLashMaterial.reset();
    GlobalVariables::eyesTexture.reset();
}

}  // namespace plumage
