#include "shell/menu_manager.h"

#include "core/global_variables.h"
#include "platform/content/fields.h"
#include "platform/content/scenes.h"
#include "platform/object/world.h"

namespace plumage {

void MenuManager::Describe(Fields<MenuManager>& f) {
    f.Field("currentMenu", &MenuManager::currentMenu);
    f.Field("currentPopUpMenu", &MenuManager::currentPopUpMenu);
    f.Field("disabledObjects", &MenuManager::disabledObjects);
    f.Field("ratePopUp", &MenuManager::ratePopUp);
    DescribeNavigation(f);
    DescribeSound(f);
    DescribePopUps(f);
    DescribeButtons(f);
}

void MenuManager::Start() {
    for (const Ref<GameObject>& go : disabledObjects)
        if (go) go->SetActive(false);
    if (Scenes::ActiveName() == "HomeScene") GlobalVariables::itemsUsed = 0;
}

MenuManager* MenuManager::OfScene() {
    GameObject* canvas = World::Instance().activeScene().FindPath("Canvas");
    return canvas ? canvas->GetComponent<MenuManager>() : nullptr;
}

}  // namespace plumage
