/*
 * Tests how MenuManager moves between scenes and menus, using three small scenes with identical
 * content under different names. A test enters a scene, calls the manager, then steps frames to
 * land just before and just after a delay ends. Loads with a transition go through a cover first
 * and change the scene later, so the active scene, the cover's animator state and
 * MenuManager::lastScene are checked separately. A frame is a sixtieth of a second, which is how
 * the frame counts relate to the delays.
 */
#include "shell/menu_manager.h"

#include <gtest/gtest.h>

#include "core/global_variables.h"
#include "platform/animation/animator.h"
#include "platform/base/log.h"
#include "platform/content/scenes.h"
#include "shell_fixture.h"

namespace plumage::testing {
namespace {

class Navigation : public ShellTest {
   protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The menus' animator follows one bool: setting IsOpen leads from Closed to Open, clearing
        // it leads back.
        Write("animators/menu.json", R"({"parameters": [{"name": "IsOpen", "type": "bool"}],
            "states": [{"name": "Closed", "length": 0.1}, {"name": "Open", "length": 0.1}],
            "transitions": [{"from": "Closed", "to": "Open", "conditions": [{"param": "IsOpen", "mode": "if"}]},
                            {"from": "Open", "to": "Closed", "conditions": [{"param": "IsOpen", "mode": "ifNot"}]}]})");
        // Standby starts active and Transition inactive, so hiding the one and showing the other
        // are visible changes. The Transition's controller "animator:t" is written by the base
        // SetUp.
        for (const char* name : {"HomeScene", "Shop", "Other"})
            Write(ObjectLoader::SceneFile(name), std::string(R"({"roots": [{"name": "Canvas", "rect": {},
                "components": [{"type": "MenuManager", "disabledObjects": ["@Canvas/Standby"]}],
                "children": [
                  {"name": "Standby"},
                  {"name": "Transition", "active": false, "components": [{"type": "Animator", "controller": "animator:t"}]},
                  {"name": "MenuA", "rect": {}, "components": [{"type": "Animator", "controller": "animator:menu"}, {"type": "Menu"}]},
                  {"name": "MenuB", "rect": {}, "components": [{"type": "Animator", "controller": "animator:menu"}, {"type": "Menu"}]}
                ]}]})"));
    }
    static Animator* TransitionAnimator() { return At("Canvas/Transition")->GetComponent<Animator>(); }
};

TEST_F(Navigation, SceneStartHidesStandbyObjectsAndResetsEffortOnlyAtHome) {
    // A value other than zero, so that being kept in Shop and being reset in HomeScene can be told
    // apart.
    GlobalVariables::itemsUsed = 7;
    EnterScene("Shop");
    EXPECT_FALSE(World::Instance().activeScene().FindPath("Canvas/Standby")->activeSelf());
    EXPECT_EQ(GlobalVariables::itemsUsed, 7);
    EnterScene("HomeScene");
    EXPECT_EQ(GlobalVariables::itemsUsed, 0);
}

TEST_F(Navigation, ComingTransitionCoversThenLoadsAfterOnePointThreeSeconds) {
    EnterScene("Shop");
    Manager().LoadSceneWithComingTransition("Other");
    EXPECT_TRUE(World::Instance().activeScene().FindPath("Canvas/Transition")->activeSelf());
    EXPECT_EQ(TransitionAnimator()->CurrentStateName(), "Transition");
    Frames(77);  // 1.283 s
    EXPECT_EQ(Scenes::ActiveName(), "Shop");
    // 79 frames in total are 1.317 s, just past the 1.3 s delay.
    Frames(2);
    EXPECT_EQ(Scenes::ActiveName(), "Other");
    EXPECT_EQ(MenuManager::lastScene, "Shop");
}

TEST_F(Navigation, AbandonedWhenTheSceneIsReplacedFirst) {
    EnterScene("Shop");
    Manager().LoadSceneWithComingTransition("Other");
    Frames(10);
    EnterScene("HomeScene");
    // With the 10 frames before, 130 frames or about 2.17 s have passed since the request, well
    // beyond 1.3 s. A load still pending would have replaced HomeScene by now.
    Frames(120);
    EXPECT_EQ(Scenes::ActiveName(), "HomeScene");
    EXPECT_EQ(MenuManager::lastScene, "");
}

TEST_F(Navigation, FailedLoadsStayAndSayWhy) {
    EnterScene("Shop");
    Manager().LoadScene("");
    EXPECT_TRUE(Log::Contains("Can't load scene: Level name to set"));
    Manager().LoadSceneWithComingTransition("Nowhere");
    // 1.5 s, long enough for the delayed load to be tried. No scene file has this name, so Shop
    // stays active and the cover stays up.
    Frames(90);
    EXPECT_EQ(Scenes::ActiveName(), "Shop");
    EXPECT_TRUE(World::Instance().activeScene().FindPath("Canvas/Transition")->activeSelf());
    bool logged = false;
    for (auto& l : Log::Lines()) logged = logged || l.rfind("Can't load scene: ", 0) == 0;
    EXPECT_TRUE(logged);
}

TEST_F(Navigation, StayOnSceneUncoversAfterZeroPointEightSeconds) {
    EnterScene("Shop");
    Manager().PlayTransitionStayOnScene();
    // 47 frames are 0.783 s and 49 are 0.817 s, on either side of the 0.8 s delay.
    Frames(47);
    EXPECT_EQ(TransitionAnimator()->CurrentStateName(), "Transition");
    Frames(2);
    EXPECT_EQ(TransitionAnimator()->CurrentStateName(), "TransitionReverse");
}

TEST_F(Navigation, ShowMenuTwiceLeavesOnlyTheSecond) {
    EnterScene("Shop");
    GameObject* a = World::Instance().activeScene().FindPath("Canvas/MenuA");
    GameObject* b = World::Instance().activeScene().FindPath("Canvas/MenuB");
    Manager().ShowMenu(a);
    Frames(1);
    EXPECT_TRUE(a->GetComponent<Menu>()->IsOpen());
    Manager().ShowMenu(b);
    Frames(1);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_TRUE(b->GetComponent<Menu>()->IsOpen());
    // No frame is stepped before the checks: closing a menu deactivates it at once, unlike a
    // pop-up, which first plays its closing animation.
    Manager().CloseMenu(b);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_FALSE(b->GetComponent<Menu>()->IsOpen());
}

}  // namespace
}  // namespace plumage::testing
