// The scene's controller: its description, scene loads and transitions, full-screen menus and the
// small forwarders its buttons are bound to. Pop-ups are in menu_manager_popups.cpp, what the
// buttons pay for or reset in menu_manager_rewards.cpp.
#include "shell/menu_manager.h"

#include "core/effort_tally.h"
#include "core/global_variables.h"
#include "core/sound_manager.h"
#include "core/timer.h"
#include "platform/base/log.h"
#include "platform/content/fields.h"
#include "platform/content/scenes.h"
#include "platform/object/game_object.h"
#include "platform/object/world.h"
#include "shell/escape_button_manager.h"

namespace plumage {
namespace {

// Both loads log instead of failing: an empty name, or a request that cannot be carried out.
template <typename Request>
void RequestLoad(const std::string& levelName, Request request) {
    if (levelName.empty()) {
        Log::Write("Can't load scene: Level name to set");
        return;
    }
    // Only SceneLoadError is caught; another exception passes through to the caller. Since the
    // error ends in the log, a caller learns of a failed load by asking Scenes::LoadPending, as
    // the two transition routines do.
    try {
        request(levelName);
    } catch (const SceneLoadError& e) {
        Log::Report(std::string("Can't load scene: ") + e.what());
    }
}

}  // namespace

// The strings are independent of the C++ names: renaming a method here does not rename what it is
// registered as. ShowPopUpMessage, ShowPopUpDialog and the reward callbacks are not in the table,
// so they are called from code.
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
    f.Operation("EscapeButton", &MenuManager::EscapeButton);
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
    // The objects above are hidden in every scene, but the counters restart only on a home visit,
    // and before HomeStartChecks runs. Other scenes leave both tallies as they are.
    if (Scenes::ActiveName() != "HomeScene") return;
    GlobalVariables::itemsUsed = 0;
    EffortTally::Reset();
    HomeStartChecks();
}

MenuManager* MenuManager::OfScene() {
    // Finds the controller by the fixed object name "Canvas" in the active scene, so one placed on
    // another object is not found. The result can be null and callers have to test it.
    GameObject* canvas = World::Instance().activeScene().FindPath("Canvas");
    return canvas ? canvas->GetComponent<MenuManager>() : nullptr;
}

// Navigation.

void MenuManager::LoadScene(std::string levelName) {
    RequestLoad(levelName, [](const std::string& n) { Scenes::Load(n); });
}

void MenuManager::LoadSceneAsync(std::string levelName) {
    RequestLoad(levelName, [](const std::string& n) { Scenes::LoadAsync(n); });
}

// One scene change at a time: a second press while the transition runs would load twice.
void MenuManager::LoadSceneWithComingTransition(std::string sceneName) {
    if (leaving_) {
        Log::Write("MenuManager: already leaving the scene; \"" + sceneName + "\" is not loaded");
        return;
    }
    // Set before the routine starts, so a second press during its 1.3 second wait is refused.
    // After a successful request it stays set; EndFailedLeave is what clears it.
    leaving_ = true;
    StartRoutine(LoadSceneWithComingTransitionC(std::move(sceneName)));
}

// The name is taken by value because the routine outlives the call that started it: a reference
// could dangle by the time the wait ends.
Routine MenuManager::LoadSceneWithComingTransitionC(std::string sceneName) {
    ShowTransition();
    co_await Wait::Seconds(1.3f);
    // Read before the load is requested, while the active scene is still the one being left. It is
    // written even if the load then fails.
    lastScene = Scenes::ActiveName();
    LoadScene(sceneName);
    // LoadScene swallows its errors, so a missing pending load is the sign of failure. An empty
    // name ends here too: nothing was requested, and the overlay and the flag are undone.
    if (!Scenes::LoadPending()) EndFailedLeave();
}

void MenuManager::LoadSceneWithComingTransitionAndInterstitial(std::string sceneName) {
    // Shares the flag with LoadSceneWithComingTransition, so each of the two refuses while the
    // other is under way.
    if (leaving_) {
        Log::Write("MenuManager: already leaving the scene; \"" + sceneName + "\" is not loaded");
        return;
    }
    leaving_ = true;
    StartRoutine(LoadSceneWithComingTransitionAndInterstitialC(std::move(sceneName)));
}

// Shows no advertisement: the pause before the load stays as it was.
Routine MenuManager::LoadSceneWithComingTransitionAndInterstitialC(std::string sceneName) {
    ShowTransition();
    co_await Wait::Seconds(1.0f);
    lastScene = Scenes::ActiveName();
    // Together with the first wait this gives 1.0 + 0.3 = 1.3 seconds, the same delay as the plain
    // transition.
    co_await Wait::Seconds(0.3f);
    LoadScene(sceneName);
    if (!Scenes::LoadPending()) EndFailedLeave();
}

void MenuManager::EndFailedLeave() {
    // Without this reset every later transition load in this scene would be refused.
    leaving_ = false;
    ShowReverseTransition();
}

void MenuManager::EscapeButton() {
    if (EscapeButtonManager* handler = EscapeButtonManager::Instance())
        handler->Escape();
    else
        Log::Error("MenuManager: no EscapeButtonManager for the back button");
}

Animator* MenuManager::TransitionAnimator(bool activate) {
    GameObject* overlay = World::Instance().activeScene().FindPath("Canvas/Transition");
    if (!overlay) {
        Log::Error("MenuManager: the scene has no \"Canvas/Transition\"");
        return nullptr;
    }
    // The reverse transition passes false and so relies on an earlier ShowTransition having
    // activated the overlay. If only the Animator is missing, the overlay is still switched on
    // before the error is logged.
    if (activate) overlay->SetActive(true);
    Animator* anim = overlay->GetComponent<Animator>();
    if (!anim) Log::Error("MenuManager: \"Canvas/Transition\" has no Animator");
    return anim;
}

void MenuManager::ShowTransition() {
    if (Animator* a = TransitionAnimator(true)) a->Play("Transition");
}

void MenuManager::ShowReverseTransition() {
    if (Animator* a = TransitionAnimator(false)) a->Play("TransitionReverse");
}

void MenuManager::PlayTransitionStayOnScene() {
    ShowTransition();
    // The reverse starts 0.8 seconds after the forward animation was started. leaving_ is not
    // touched, so a scene load can still begin in between.
    Timer::Schedule(*this, 0.8f, [this] { ShowReverseTransition(); });
}

void MenuManager::StartLoading() {
    // A "LoadingMenu" under this object wins over one found by scene path.
    GameObject* loading = gameObject().Find("LoadingMenu");
    if (!loading) loading = World::Instance().activeScene().FindPath("LoadingMenu");
    if (!loading) {
        Log::Error("MenuManager: the scene has no \"LoadingMenu\"");
        return;
    }
    // Comes before the Animator lookup, so the loading screen shows even when its animation cannot
    // play.
    loading->SetActive(true);
    GameObject* holder = loading->Find("AnimationHolder");
    Animator* anim = holder ? holder->GetComponent<Animator>() : nullptr;
    if (!anim) {
        Log::Error("MenuManager: \"LoadingMenu/AnimationHolder\" has no Animator");
        return;
    }
    anim->Play("Arriving");
}

void MenuManager::ShowMenu(GameObject* menu) {
    // The previous menu is closed and deactivated in the same call, before the new one is looked
    // at. With a null menu this is all that happens, and currentMenu keeps referring to the closed
    // menu.
    if (currentMenu) {
        currentMenu->SetIsOpen(false);
        currentMenu->gameObject().SetActive(false);
    }
    if (!menu) return;
    // An object without a Menu component is still activated below, but currentMenu is then empty
    // and the next ShowMenu will not hide that object.
    currentMenu = Ref<Menu>(menu->GetComponent<Menu>());
    menu->SetActive(true);
    if (currentMenu) currentMenu->SetIsOpen(true);
}

void MenuManager::CloseMenu(GameObject* menu) {
    if (!menu) return;
    // Works on an object without a Menu as well, which is simply deactivated. currentMenu is not
    // changed, even when it is the menu being closed.
    if (Menu* m = menu->GetComponent<Menu>()) m->SetIsOpen(false);
    menu->SetActive(false);
}

void MenuManager::OpenPPLink() {}

// Objects and sounds for interface buttons.

void MenuManager::EnableObject(GameObject* go) {
    if (go && !go->activeSelf()) go->SetActive(true);
}

void MenuManager::DisableObject(GameObject* go) {
    Log::Write("Disable Object");
    if (go && go->activeSelf()) go->SetActive(false);
}

// A scene opened without the services has no manager; its buttons then stay silent.
void MenuManager::Play_ButtonClick() {
    if (SoundManager* m = SoundManager::Instance()) m->Play_ButtonClick();
}

void MenuManager::Play_ButtonClickDressUp() {
    if (SoundManager* m = SoundManager::Instance()) m->Play_DressUpButtonClick();
}

void MenuManager::Play_ButtonClickMakeUp() {
    if (SoundManager* m = SoundManager::Instance()) m->Play_MakeUpButtonClick();
}

}  // namespace plumage
