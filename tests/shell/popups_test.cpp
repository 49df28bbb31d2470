/*
 * Tests MenuManager's pop-ups, video rewards, stylist offer and small button handlers on scenes
 * that use the game's own pop-up template. Button presses are made by invoking onClick, which runs
 * the actions configured in the template along with those added by the call that showed the
 * dialog. Videos go through a simulated network: a test makes one ready, asks for it, then closes
 * or watches it and steps a few frames before reading the coins. The coin balance carries over
 * from scene to scene within a test, so later amounts build on earlier ones.
 */
#include <gtest/gtest.h>

#include "ads/simulated_ad_network.h"
#include "core/game_balance.h"
#include "core/global_variables.h"
#include "platform/base/log.h"
#include "platform/content/scenes.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "shell/menu.h"
#include "shell/menu_manager.h"
#include "shell_fixture.h"

namespace plumage::testing {
namespace {

// These paths follow the node names in the copied template, so renaming a node there means
// changing them here too.
constexpr const char* kDialog = "Canvas/PopUps/PopUpDialog";
constexpr const char* kYes = "Canvas/PopUps/PopUpDialog/AnimationHolder/Body/ButtonYes";
constexpr const char* kNo = "Canvas/PopUps/PopUpDialog/AnimationHolder/Body/ButtonNo";

// Scenes built on the game's own pop-up template, with the balance and the ads as services.
class PopUps : public ShellTest {
   protected:
    // Non-owning handle to the simulated network, used to decide whether a video is ready and how
    // it ends.
    SimulatedAdNetwork* net = nullptr;

    void SetUp() override {
        ShellTest::SetUp();
        // Comes after the base SetUp, which resets the game's services and could otherwise undo
        // the installation.
        net = InstallSimulatedAds();
        for (const char* f : {"templates/ui/PopUps.json", "animators/ui/popup.json"}) CopyGameContent(f);
        // Both scenes carry the same services: 100 coins to start, 25 for a video and a stylist's
        // price of 100. The starting coins thus exactly meet the price, and spending a single coin
        // falls short of it.
        for (const char* name : {"Salon", "HireStylist"})
            Write(std::string("scenes/") + name + ".json", R"({"roots": [
              {"name": "Services", "children": [
                {"name": "Balance", "components": [{"type": "GameBalance", "startingCoins": 100,
                   "videoRewardCoins": 25, "hireStylistPrice": 100}]},
                {"name": "Ads", "components": [{"type": "AdsManager"}]}]},
              {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}, {"type": "MenuManager"}],
               "children": [
                 {"name": "Transition", "active": false, "components": [{"type": "Animator", "controller": "animator:t"}]},
                 {"name": "Thing", "active": false},
                 {"template": "ui/PopUps"}]}]})");
    }
    // Dereferences without a check, so the path must exist in the active scene and hold a Button.
    static Button& ButtonAt(const char* path) { return *At(path)->GetComponent<Button>(); }
    static std::string TextAt(const std::string& path) { return At(path)->GetComponent<Text>()->text(); }
};

TEST_F(PopUps, SecondDialogReplacesTheAddedActionsAndKeepsTheConfiguredClose) {
    EnterScene("Salon");
    std::vector<std::string> ran;
    Manager().ShowPopUpDialog(
        "First", "one", [&] { ran.push_back("yes1"); }, [&] { ran.push_back("no1"); });
    Manager().ShowPopUpDialog(
        "Unlock?", "Unlock item for 40 coins?", [&] { ran.push_back("yes2"); },
        [&] { ran.push_back("no2"); });
    EXPECT_EQ(TextAt(std::string(kDialog) + "/AnimationHolder/Body/Header/Text"), "Unlock?");
    EXPECT_EQ(TextAt(std::string(kDialog) + "/AnimationHolder/Body/Content/Text"),
              "Unlock item for 40 coins?");
    // One added action per button after two calls: the second dialog replaces the first one's
    // actions. If they piled up, a press would also run "yes1".
    EXPECT_EQ(ButtonAt(kYes).onClick.addedCount(), 1u);
    EXPECT_EQ(ButtonAt(kNo).onClick.addedCount(), 1u);
    EXPECT_TRUE(At(kDialog)->activeSelf());
    ButtonAt(kYes).onClick.Invoke();
    EXPECT_EQ(ran, std::vector<std::string>{"yes2"});
    // The configured close: closing animation, then deactivated 0.2 s later.
    EXPECT_FALSE(At(kDialog)->GetComponent<Menu>()->IsOpen());
    // 11 frames are 0.183 s and 13 are 0.217 s, on either side of the 0.2 s delay.
    Frames(11);
    EXPECT_TRUE(At(kDialog)->activeSelf());
    Frames(2);
    EXPECT_FALSE(At(kDialog)->activeSelf());
}

TEST_F(PopUps, TwoArgumentDialogLeavesOnlyTheConfiguredActions) {
    EnterScene("Salon");
    bool ran = false;
    // Adds an action first, so that the two-argument call has something to remove. Without this
    // the count of zero would prove nothing.
    Manager().ShowPopUpDialogNoCoins(
        "No coins", "Watch a video?", [&] { ran = true; }, [] {});
    Manager().ShowPopUpDialogNoCoins("No coins", "Watch a video?");
    Button& yes = ButtonAt("Canvas/PopUps/PopUpDialogNoCoins/AnimationHolder/Body/ButtonYes");
    EXPECT_EQ(yes.onClick.addedCount(), 0u);
    EXPECT_FALSE(yes.onClick.configured.empty());
    yes.onClick.Invoke();
    EXPECT_FALSE(ran);
}

TEST_F(PopUps, ShowingAgainWithinTheCloseDoesNotCancelIt) {
    EnterScene("Salon");
    GameObject* dialog = At(kDialog);
    Manager().ShowPopUpMenu(dialog);
    EXPECT_EQ(Manager().currentPopUpMenu.get(), dialog->GetComponent<Menu>());
    Manager().ClosePopUpMenu(dialog);
    // 0.1 s into the close, so the second show lands while the deactivation is still pending.
    Frames(6);
    Manager().ShowPopUpMenu(dialog);
    // 14 frames, or 0.233 s, since the close began. The first deactivation still fires and hides
    // the dialog despite the second show.
    Frames(8);
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_EQ(Manager().currentPopUpMenu.get(), dialog->GetComponent<Menu>());  // not cleared by a close
}

TEST_F(PopUps, MessageTitleGoesToItsLabelAndTheSecondTitleKeepsItsText) {
    EnterScene("Salon");
    const std::string body = "Canvas/PopUps/PopUpMessage/AnimationHolder/Body/";
    // Sets the text of TextHeader without opening the pop-up. The video message later writes to
    // Header/Text and Content/Text, so this title survives it.
    Manager().ShowPopUpMessageTitleText("Daily gift");
    EXPECT_FALSE(At("Canvas/PopUps/PopUpMessage")->activeSelf());
    Manager().ShowVideoNotReadyPopUp();
    EXPECT_TRUE(At("Canvas/PopUps/PopUpMessage")->activeSelf());
    EXPECT_EQ(TextAt(body + "Header/Text"), "Video not ready.");
    EXPECT_EQ(TextAt(body + "Content/Text"), "Video not ready. Please try again later.");
    EXPECT_EQ(TextAt(body + "HeaderHolder/TextHeader"), "Daily gift");
    // Shows up in the log; the test expects no pop-up text from it.
    Manager().ShowMessage("just a note");
    EXPECT_TRUE(Log::Contains("just a note"));
}

TEST_F(PopUps, VideoForCoinsPaysOnlyAWatchedVideoOnce) {
    EnterScene("Salon");
    // First of three rounds: no video ready, so nothing is shown and nothing is paid.
    net->SetReady(AdUnitKind::Rewarded, false);
    Manager().WatchVideoForCoins();
    Frames(2);
    EXPECT_EQ(GameBalance::currentCoins, 100);
    EXPECT_EQ(net->shownKind(), nullptr);

    net->SetReady(AdUnitKind::Rewarded, true);
    Manager().WatchVideoForCoins();
    // Second round: the video is shown but closed before its end, so the balance stays at 100.
    ASSERT_TRUE(net->CloseShown());
    Frames(2);
    EXPECT_EQ(GameBalance::currentCoins, 100);

    net->SetReady(AdUnitKind::Rewarded, true);
    Manager().WatchVideoForCoins();
    // Third round: watched to the end, 100 + 25 = 125. The extra frames leave time for a second
    // payment to show, and the stored value must agree with the one in memory.
    ASSERT_TRUE(net->WatchRewarded());
    Frames(3);
    EXPECT_EQ(GameBalance::currentCoins, 125);
    EXPECT_EQ(Prefs::GetInt("CurrentCoins"), 125);
}

// Coins for a video go into the balance, which outlives the scene: a back key or a load while the
// video shows still pays. The stylist's reward needs its scene and drops with it.
TEST_F(PopUps, VideoCoinsArrivingAfterTheSceneWasLeftArePaidTheStylistsAreNot) {
    EnterScene("Salon");
    net->SetReady(AdUnitKind::Rewarded, true);
    Manager().WatchVideoForCoins();
    EnterScene("HireStylist");  // a new MenuManager; the old one is gone, the balance survives
    net->WatchRewarded();
    Frames(3);
    // 100 + 25. The new scene also declares 100 starting coins, but the surviving balance isn't
    // set back to them.
    EXPECT_EQ(GameBalance::currentCoins, 125);

    GameBalance::Instance()->SpendCoins(125);  // short of the stylist's price: a video instead
    net->SetReady(AdUnitKind::Rewarded, true);
    Manager().HireStylist();
    // Leaves while the stylist's video is showing, so her reward no longer has the scene it
    // belongs to.
    EnterScene("Salon");
    net->WatchRewarded();
    Frames(3);
    // Spending 125 left nothing, and the dropped reward adds neither coins nor a visit.
    EXPECT_EQ(GameBalance::currentCoins, 0);
}

TEST_F(PopUps, StylistGoesAtTheExactPriceElseOffersAVideo) {
    EnterScene("Salon");
    Manager().HireStylist();  // 100 coins, price 100
    // 80 frames are 1.33 s, enough for the 1.3 s transition to finish and load the scene.
    Frames(80);
    EXPECT_EQ(Scenes::ActiveName(), "HireStylist");
    EXPECT_EQ(GameBalance::currentCoins, 100);  // charged later, on accepting her outfit

    // Down to 99, one below the price, which turns the same call into a video offer.
    ASSERT_TRUE(GameBalance::Instance()->SpendCoins(1));
    net->SetReady(AdUnitKind::Rewarded, true);
    Manager().HireStylist();
    ASSERT_TRUE(net->WatchRewarded());
    Frames(80);
    EXPECT_EQ(Scenes::ActiveName(), "HireStylist");
    // 99 + 25 = 124: the watched video pays its coins, and the price is again not taken at this
    // point.
    EXPECT_EQ(GameBalance::currentCoins, 124);
}

TEST_F(PopUps, ForgettingTheOutfitSharesTheDefaultRecord) {
    EnterScene("Salon");
    auto def = std::make_shared<Outfit>();
    // The default is a separate record from the current one, so the pointer comparison below shows
    // that the current outfit now is the default, not a copy of it.
    GlobalVariables::sdefaultOutfit = def;
    GlobalVariables::currentOutfit = std::make_shared<Outfit>();
    GlobalVariables::stylistOutfit = std::make_shared<Outfit>();
    GlobalVariables::outfitType = OutfitType::SkirtAndShirt;
    GlobalVariables::eyesTexture = std::make_shared<Texture>(1, 1);
    auto girl = std::make_shared<Texture>(1, 1);
    GlobalVariables::girlTex = girl;
    Manager().DeleteCurrentOutfit();
    EXPECT_EQ(GlobalVariables::currentOutfit, def);
    // The type held in GlobalVariables::outfitType is written into the shared default record
    // itself, so whoever holds that record sees the change.
    EXPECT_EQ(def->type, OutfitType::SkirtAndShirt);
    EXPECT_FALSE(GlobalVariables::stylistOutfit);
    EXPECT_FALSE(GlobalVariables::eyesTexture);
    // Forgetting the outfit clears the stylist's outfit and the eyes but leaves this texture in
    // place.
    EXPECT_EQ(GlobalVariables::girlTex, girl);
}

TEST_F(PopUps, SmallButtonsRateEnableAndDisable) {
    EnterScene("Salon");
    Manager().RateNoThanks();
    EXPECT_EQ(Prefs::GetString("RateNoThanks"), "clicked");
    GameObject* thing = At("Canvas/Thing");
    // Null is accepted by both handlers, so a button with no object assigned does no harm.
    Manager().EnableObject(nullptr);
    Manager().EnableObject(thing);
    EXPECT_TRUE(thing->activeSelf());
    Manager().DisableObject(nullptr);
    // Logged even for null, so the message comes before or regardless of the check for an object.
    EXPECT_TRUE(Log::Contains("Disable Object"));
    Manager().DisableObject(thing);
    EXPECT_FALSE(thing->activeSelf());
}

TEST_F(PopUps, SceneWithoutPopUpsSaysWhatIsMissing) {
    // A canvas with a manager but no pop-ups, transition, balance or ads. The three calls below
    // must return normally, and the log must name the path of the dialog that wasn't found.
    Write("scenes/Bare.json",
          R"({"roots": [{"name": "Canvas", "rect": {}, "components": [{"type": "MenuManager"}]}]})");
    EnterScene("Bare");
    Manager().ShowPopUpDialog(
        "T", "x", [] {}, [] {});
    Manager().ShowVideoNotReadyPopUp();
    Manager().WatchVideoForCoins();  // no ads service either
    EXPECT_TRUE(Log::Contains("Error: MenuManager: the scene has no \"Canvas/PopUps/PopUpDialog\""));
}

}  // namespace
}  // namespace plumage::testing
