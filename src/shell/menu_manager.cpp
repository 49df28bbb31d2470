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
    f.Operation("LoadScene", &MenuManager::LoadScene);
    f.Operation("LoadSceneAsync", &MenuManager::LoadSceneAsync);
    f.Operation("LoadSceneWithComingTransition", &MenuManager::LoadSceneWithComingTransition);
    f.Operation("LoadSceneWithComingTransitionAndInterstitial",
                &MenuManager::LoadSceneWithComingTransitionAndInterstitial);
    f.Operation("ShowTransition", &MenuManager::ShowTransition);
    f.Operation("ShowReverseTransition", &MenuManager::ShowReverseTransition);
    f.Operation("PlayTransitionStayOnScene", &MenuManager::PlayTransitionStayOnScene);
    f.Operation("StartLoading", &MenuManager::StartLoading);
    f.Operation("ShowMenu", &MenuManager::ShowMenu);
    f.Operation("CloseMenu", &MenuManager::CloseMenu);
    f.Operation("OpenPPLink", &MenuManager::OpenPPLink);
    f.Operation("ShowPopUpMenu", &MenuManager::ShowPopUpMenu);
    f.Operation("ClosePopUpMenu", &MenuManager::ClosePopUpMenu);
    f.Operation("ShowMessage", &MenuManager::ShowMessage);
    f.Operation("ShowPopUpMessageTitleText", &MenuManager::ShowPopUpMessageTitleText);
    f.Operation("ShowVideoNotReadyPopUp", &MenuManager::ShowVideoNotReadyPopUp);
    f.Operation("WatchVideoForCoins", &MenuManager::WatchVideoForCoins);
    f.Operation("HireStylist", &MenuManager::HireStylist);
    f.Operation("DeleteCurrentOutfit", &MenuManager::DeleteCurrentOutfit);
    f.Operation("RateNoThanks", &MenuManager::RateNoThanks);
    f.Operation("EnableObject", &MenuManager::EnableObject);
    f.Operation("DisableObject", &MenuManager::DisableObject);
    f.Operation("Play_ButtonClick", &MenuManager::Play_ButtonClick);
    f.Operation("Play_ButtonClickDressUp", &MenuManager::Play_ButtonClickDressUp);
    f.Operation("Play_ButtonClickMakeUp", &MenuManager::Play_ButtonClickMakeUp);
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
