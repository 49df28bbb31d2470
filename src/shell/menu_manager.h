#pragma once
#include <string>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/routine.h"
#include "shell/menu.h"

namespace plumage {

template <typename T>
class Fields;

// The navigation and pop-up controller of a scene, on its root object "Canvas".
// Each concern lives in its own file: menu_manager_navigation.cpp (scene loads,
// transitions, full-screen menus); pop-ups, the home checks, sound and the back
// button join as menu_manager_<concern>.cpp.
class MenuManager : public Behaviour {
   public:
    const char* TypeName() const override { return "MenuManager"; }
    static void Describe(Fields<MenuManager>& f);

    Ref<Menu> currentMenu;
    Ref<Menu> currentPopUpMenu;
    std::vector<Ref<GameObject>> disabledObjects;
    Ref<GameObject> ratePopUp;
    // The scene that the latest transition load left; lives for the run.
    inline static std::string lastScene;

    void Start() override;

    // Navigation.
    void LoadScene(std::string levelName);
    void LoadSceneAsync(std::string levelName);
    void LoadSceneWithComingTransition(std::string sceneName);
    void LoadSceneWithComingTransitionAndInterstitial(std::string sceneName);
    void ShowTransition();
    void ShowReverseTransition();
    void PlayTransitionStayOnScene();
    void StartLoading();
    void ShowMenu(GameObject* menu);
    void CloseMenu(GameObject* menu);
    void OpenPPLink();

    // Sound forwarders bound to interface buttons.
    void Play_ButtonClick();
    void Play_ButtonClickDressUp();
    void Play_ButtonClickMakeUp();

    // The scene's controller, as other code finds it.
    static MenuManager* OfScene();

   private:
    static void DescribeNavigation(Fields<MenuManager>& f);
    static void DescribeSound(Fields<MenuManager>& f);
    Routine LoadSceneWithComingTransitionC(std::string sceneName);
    Routine LoadSceneWithComingTransitionAndInterstitialC(std::string sceneName);
    Animator* TransitionAnimator(bool activate);
};

}  // namespace plumage
