/*
 * Carries out scene loads, the overlay animation around them and the switching of full-screen
 * menus. A transition load starts a routine that plays the overlay, waits, records the scene being
 * left and then calls LoadScene. Load requests pass through RequestLoad, which turns an empty name
 * or a SceneLoadError into a log entry.
 */
#include "core/timer.h"
#include "platform/base/log.h"
#include "platform/content/scenes.h"
#include "platform/object/world.h"
#include "shell/menu_manager.h"

namespace plumage {

namespace {

// Both loads log instead of failing: an empty name, or a request that cannot be carried out.
template <typename Request>
void RequestLoad(const std::string& levelName, Request request) {
    if (levelName.empty()) {
        Log::Write("Can't load scene: Level name to set");
        return;
    }
    // The request runs inside the try block because the scene calls report failure by throwing;
    // other exception types are not handled here.
    try {
        request(levelName);
    } catch (const SceneLoadError& e) {
        Log::Report(std::string("Can't load scene: ") + e.what());
    }
}

}  // namespace

void MenuManager::LoadScene(std::string levelName) {
    RequestLoad(levelName, [](const std::string& n) { Scenes::Load(n); });
}

void MenuManager::LoadSceneAsync(std::string levelName) {
    RequestLoad(levelName, [](const std::string& n) { Scenes::LoadAsync(n); });
}

void MenuManager::LoadSceneWithComingTransition(std::string sceneName) {
    // The string is moved into the routine, which keeps its own copy for the whole wait.
    StartRoutine(LoadSceneWithComingTransitionC(std::move(sceneName)));
}

Routine MenuManager::LoadSceneWithComingTransitionC(std::string sceneName) {
    ShowTransition();
    co_await Wait::Seconds(1.3f);
    // Has to precede LoadScene, after which the active scene may no longer be the one being left.
    lastScene = Scenes::ActiveName();
    LoadScene(sceneName);
}

void MenuManager::LoadSceneWithComingTransitionAndInterstitial(std::string sceneName) {
    StartRoutine(LoadSceneWithComingTransitionAndInterstitialC(std::move(sceneName)));
}

// Shows no advertisement: the pause before the load stays as it was.
Routine MenuManager::LoadSceneWithComingTransitionAndInterstitialC(std::string sceneName) {
    ShowTransition();
    co_await Wait::Seconds(1.0f);
    // Recorded one second in, with 0.3 seconds still to go before the load.
    lastScene = Scenes::ActiveName();
    co_await Wait::Seconds(0.3f);
    LoadScene(sceneName);
}

Animator* MenuManager::TransitionAnimator(bool activate) {
    GameObject* overlay = World::Instance().activeScene().FindPath("Canvas/Transition");
    if (!overlay) {
        Log::Error("MenuManager: the scene has no \"Canvas/Transition\"");
        return nullptr;
    }
    // Done before the Animator is asked to play; the reverse animation skips it and expects the
    // overlay to be active already.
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
    Timer::Schedule(*this, 0.8f, [this] { ShowReverseTransition(); });
}

void MenuManager::StartLoading() {
    GameObject* loading = gameObject().Find("LoadingMenu");
    // The fallback covers a loading screen that is not placed under this object.
    if (!loading) loading = World::Instance().activeScene().FindPath("LoadingMenu");
    if (!loading) {
        Log::Error("MenuManager: the scene has no \"LoadingMenu\"");
        return;
    }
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
    if (currentMenu) {
        // Showing the menu that is already current closes it here and opens it again below.
        currentMenu->SetIsOpen(false);
        currentMenu->gameObject().SetActive(false);
    }
    if (!menu) return;
    currentMenu = Ref<Menu>(menu->GetComponent<Menu>());
    // Activation precedes SetIsOpen(true), which has no effect while the menu holds no Animator.
    menu->SetActive(true);
    if (currentMenu) currentMenu->SetIsOpen(true);
}

void MenuManager::CloseMenu(GameObject* menu) {
    if (!menu) return;
    if (Menu* m = menu->GetComponent<Menu>()) m->SetIsOpen(false);
    menu->SetActive(false);
}

void MenuManager::OpenPPLink() {}

}  // namespace plumage
