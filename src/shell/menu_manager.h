#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/routine.h"
#include "shell/menu.h"

namespace plumage {

template <typename T>
class Fields;

// The navigation and pop-up controller of a scene, on its root object "Canvas", in three files:
// menu_manager.cpp (scene loads, transitions, full-screen menus, the buttons' small forwarders),
// menu_manager_popups.cpp (pop-ups, messages, dialogs) and menu_manager_rewards.cpp (coins for a
// video, the stylist gate, the outfit reset, the rating prompt and its answer).
class MenuManager : public Behaviour {
   public:
    static constexpr const char* kTypeName = "MenuManager";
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
    // True from the start of a transition load until its scene is replaced (or its load failed).
    bool leaving() const { return leaving_; }
    // Every on-screen back button: the back key's handler.
    void EscapeButton();

    // Pop-ups, under this object's "PopUps".
    void ShowPopUpMenu(GameObject* menu);
    void ClosePopUpMenu(GameObject* menu);
    void ShowMessage(std::string message);
    void ShowPopUpMessageTitleText(std::string messageTitleText);
    void ShowPopUpMessage(const std::string& title, const std::string& messageText);
    void ShowVideoNotReadyPopUp();
    // Removes the actions added to both buttons; the configured ones stay.
    void ShowPopUpDialog(const std::string& dialogTitleText, const std::string& dialogMessageText);
    void ShowPopUpDialog(const std::string& dialogTitleText, const std::string& dialogMessageText,
                         std::function<void()> yes, std::function<void()> no);
    void ShowPopUpDialogNoCoins(const std::string& dialogTitleText, const std::string& dialogMessageText);
    void ShowPopUpDialogNoCoins(const std::string& dialogTitleText, const std::string& dialogMessageText,
                                std::function<void()> yes, std::function<void()> no);

    // Rewards and the outfit.
    void WatchVideoForCoins();
    void RewardAds1(bool check);
    void HireStylist();
    void RewardAds2(bool check);
    void DeleteCurrentOutfit();
    void RateNoThanks();
    // Back to program start: the next home visit counts a start again (tests).
    static void ResetStartCount();

    // Forwarders bound to interface buttons.
    void EnableObject(GameObject* go);
    void DisableObject(GameObject* go);
    void Play_ButtonClick();
    void Play_ButtonClickDressUp();
    void Play_ButtonClickMakeUp();

    // The scene's controller, as other code finds it.
    static MenuManager* OfScene();

   private:
    Routine HidePopUp(Ref<GameObject> menu);
    // The object at `path` under this one, or nullptr with the configuration error logged.
    GameObject* PopUpPart(const std::string& path) const;
    void SetPopUpText(const std::string& path, const std::string& text) const;
    void ShowDialog(const std::string& root, const std::string& title, const std::string& text);
    void ShowDialog(const std::string& root, const std::string& title, const std::string& text,
                    std::function<void()> yes, std::function<void()> no);
    void RemoveAddedActions(const std::string& root) const;
    Routine LoadSceneWithComingTransitionC(std::string sceneName);
    Routine LoadSceneWithComingTransitionAndInterstitialC(std::string sceneName);
    Animator* TransitionAnimator(bool activate);
    // A transition load that found no scene takes its overlay away again.
    void EndFailedLeave();
    // The home scene's rating prompt and rating button (menu_manager_rewards.cpp).
    void HomeStartChecks();

    bool leaving_ = false;
};

}  // namespace plumage
