#include "core/global_variables.h"
#include "shell/menu_manager.h"

namespace plumage {

// The default record itself becomes current, not a copy: later changes reach both.
void MenuManager::DeleteCurrentOutfit() {
    GlobalVariables::currentOutfit = GlobalVariables::sdefaultOutfit;
    if (GlobalVariables::currentOutfit) GlobalVariables::currentOutfit->type = GlobalVariables::outfitType;
    GlobalVariables::stylistOutfit.reset();
    GlobalVariables::chosenHair = nullptr;
    GlobalVariables::ForgetMakeUp();
}

}  // namespace plumage
