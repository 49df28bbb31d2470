/*
 * Plays the contest from the build's own scene and checks what comes out at the far end: the
 * labels under the pictures, the ranking, the coins, the result message and the leaderboard. A
 * test stores its ranking, makes the services, sets the effort counter and loads the scene, then
 * lets simulated seconds pass and reads the world by object path. Ranking, coins and counter are
 * shared state outside the scene, so they have to be in place before the scene that uses them is
 * entered.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "contest/contest_manager.h"
#include "contest/global_ranking.h"
#include "contest/pop_up_leaderboard.h"
#include "contest_fixture.h"
#include "core/game_balance.h"
#include "core/global_variables.h"
#include "platform/content/object_loader.h"
#include "platform/content/scenes.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace plumage::testing {
namespace {

// Gives back a marker holding the path when the object or its Text is absent, so a failed
// comparison names the missing object instead of crashing on a null pointer.
std::string TextAt(const std::string& path) {
    GameObject* go = World::Instance().activeScene().FindPath(path);
    return go && go->GetComponent<Text>() ? go->GetComponent<Text>()->text() : "(missing " + path + ")";
}

// The game's own contest scene and services, read from the build's content.
class RealContest : public ContestTest {
   protected:
    void SetUp() override {
        ContestTest::SetUp();
        Content::SetRoot(std::filesystem::path(PLUMAGE_BINARY_DIR) / "content");
    }
    // The order matters: the ranking goes into Prefs before the services are made, so they find it
    // there, and the counter is set before the scene loads. An empty ranking leaves Prefs
    // untouched.
    void Enter(int itemsUsed, const std::string& ranking = "") {
        if (!ranking.empty()) Prefs::SetString("GlobalRankings", ranking);
        Instantiate(Templates::Get("services/Services"), nullptr);
        GlobalVariables::itemsUsed = itemsUsed;
        EnterScene("Contest");
        manager = World::Instance().activeScene().FindPath("Canvas/Stage")->GetComponent<ContestManager>();
        ASSERT_NE(manager, nullptr);
    }
    // With a repeated name, emplace keeps the first entry, which is the higher one in a sorted
    // ranking.
    std::map<std::string, int> Scores() const {
        std::map<std::string, int> out;
        for (const auto& e : Ranking().entries) out.emplace(e.name, e.score);
        return out;
    }
    ContestManager* manager = nullptr;
};

TEST(ContestPlaces, TheEffortCounterDecidesThePlace) {
    // Each threshold is tried from both sides: 2 gives third place and 3 gives second, 4 gives
    // second and 5 gives first. A negative counter counts as third.
    const std::pair<int, int> cases[] = {{-4, 3}, {0, 3}, {2, 3}, {3, 2}, {4, 2}, {5, 1}, {50, 1}};
    for (auto [items, place] : cases) EXPECT_EQ(ContestManager::PlaceFor(items), place) << items;
}

TEST_F(RealContest, CountersEndOneShortAndThePlayerGainsExactlyWhatHerPictureShows) {
    Enter(3, "Lulu Bloom:5000|Player:40|CocoChic:10|");
    const std::map<std::string, int> before = Scores();
    // With enough rival photos the two picks must be different pictures.
    EXPECT_NE(manager->randomGirl1, nullptr);
    EXPECT_NE(manager->randomGirl1, manager->randomGirl2);
    // Twelve seconds at 60 frames a second, enough for the vote counters to finish and the result
    // message to open.
    Frames(60 * 12);
    ASSERT_EQ(manager->placeWon, 2);
    // Second place: the player's picture Pic2 has votes2, Pic3 is first, Pic1 third.
    EXPECT_EQ(TextAt("Canvas/Stage/Pic3/LikesHolder/Text"), std::to_string(manager->votes1 - 1));
    EXPECT_EQ(TextAt("Canvas/Stage/Pic2/LikesHolder/Text"), std::to_string(manager->votes2 - 1));
    EXPECT_EQ(TextAt("Canvas/Stage/Pic1/LikesHolder/Text"), std::to_string(manager->votes3 - 1));
    EXPECT_EQ(TextAt("Canvas/Stage/Pic2/PlaceText"), "2nd Place");
    // The field holds the full vote count, while the ranking gains one less, the number the label
    // stops at. With 120 votes the label would read 119 and the player would go from 40 to 159.
    EXPECT_EQ(manager->pointsToAddToPlayer, manager->votes2);
    const std::map<std::string, int> after = Scores();
    EXPECT_EQ(after.at("Player"), 40 + manager->votes2 - 1);
    // A rival gains a flat 100 from the contest, whatever the votes were: 5000 becomes 5100.
    EXPECT_EQ(after.at("Lulu Bloom"), 5100);
    EXPECT_EQ(after.at("CocoChic"), before.at("CocoChic") + 100);
    EXPECT_EQ(TextAt("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/Header/Text"), "You won 2. place");
    EXPECT_EQ(TextAt("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/Content/Text"), "You earned 200 coins");
    // 300 coins at the start plus the 200 that second place pays.
    EXPECT_EQ(GameBalance::currentCoins, 300 + 200);
}

TEST_F(RealContest, OkOpensTheLeaderboardOnceAndThePlayersRowMovesToItsNewRank) {
    std::string ranking;
    // Rivals run from 1000 down to 600 in steps of 50, so the player's 600 ties with the last of
    // them and she starts near the bottom of ten rows.
    for (int i = 0; i < 9; ++i)
        ranking += "Rival " + std::to_string(i + 1) + ":" + std::to_string(1000 - 50 * i) + "|";
    ranking += "Player:600|";
    Enter(5, ranking);
    auto* board = World::Instance()
                      .activeScene()
                      .FindPath("Canvas/PopUps/PopUpLeaderboard")
                      ->GetComponent<PopUpLeaderboard>();
    ASSERT_TRUE(board->built());
    GameObject* content = World::Instance().activeScene().FindPath(
        "Canvas/PopUps/PopUpLeaderboard/AnimationHolder/Scroll/Content");
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->childCount(), 10);
    // Taken before any frame runs, so it is the rank from before the contest points.
    const int oldIndex = Ranking().PlayerIndex();
    Frames(60 * 12);
    auto* ok = World::Instance()
                   .activeScene()
                   .FindPath("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ButtonOk")
                   ->GetComponent<Button>();
    EXPECT_EQ(ok->onClick.configured.size(), 2u);  // the message still closes
    ok->onClick.Invoke();
    // A second press must not start the row's move again.
    ok->onClick.Invoke();
    Frames(60 * 6);
    const int newIndex = Ranking().PlayerIndex();
    // Fatal on purpose: a rank better than the old one means a row exists at newIndex + 1, which
    // the checks below read.
    ASSERT_LT(newIndex, oldIndex);
    GameObject* row = content->GetChild(newIndex);
    EXPECT_EQ(row->Find("Name")->GetComponent<Text>()->text(), "Player");
    EXPECT_EQ(row->Find("Place")->GetComponent<Text>()->text(), std::to_string(newIndex + 1));
    EXPECT_EQ(row->Find("Points")->GetComponent<Text>()->text(),
              std::to_string(Ranking().entries[newIndex].score));
    EXPECT_EQ(row->GetComponent<Image>()->sprite(), board->playerVariant->GetComponent<Image>()->sprite());
    // The rival who stood there moved one row down, her background with her.
    GameObject* below = content->GetChild(newIndex + 1);
    EXPECT_EQ(below->Find("Name")->GetComponent<Text>()->text(), Ranking().entries[newIndex + 1].name);
    EXPECT_NE(below->GetComponent<Image>()->sprite(), board->playerVariant->GetComponent<Image>()->sprite());
    EXPECT_FALSE(board->moving());
}

TEST_F(RealContest, FewerThanTwoRivalPhotosStillGiveAContest) {
    for (size_t photos : {size_t{1}, size_t{0}}) {
        SCOPED_TRACE(photos);
        ResetEngine();
        ResetGameServices();
        GlobalRanking::ResetShared();
        Instantiate(Templates::Get("services/Services"), nullptr);
        Scenes::Load("Contest");
        Scenes::ApplyPending();
        auto* m = World::Instance().activeScene().FindPath("Canvas/Stage")->GetComponent<ContestManager>();
        // The photo list is cut after the scene is applied but before the first frame, so the
        // contest runs with the short list.
        m->otherGirls.resize(photos);
        Frames(60 * 12);
        EXPECT_EQ(m->placeWon, 3);
        // One photo or none cannot give two different rivals, so both picks end up the same.
        EXPECT_EQ(m->randomGirl1, m->randomGirl2);
        EXPECT_EQ(TextAt("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/Header/Text"), "You won 3. place");
    }
}

TEST_F(RealContest, AnEmptyRankingScrollsToTheTopAndHeldArrowsStayInRange) {
    Enter(0);
    auto* board = World::Instance()
                      .activeScene()
                      .FindPath("Canvas/PopUps/PopUpLeaderboard")
                      ->GetComponent<PopUpLeaderboard>();
    // Emptied after the scene has loaded, so the list is built again here with no rows at all.
    Ranking().entries.clear();
    board->InstantiateList();
    board->gameObject().SetActive(true);
    Frames(60 * 3);
    // A scroll position divided by a row count of zero would show up here as NaN or infinity.
    EXPECT_TRUE(std::isfinite(board->pos.y));
    EXPECT_EQ(board->pos.y, 0.0f);
    // The arrow is held for thirty seconds with no release, and the position must still not run
    // past 1.
    board->ScrollUpPointerDown();
    Frames(60 * 30);
    EXPECT_LE(board->pos.y, 1.0f);
    board->gameObject().SetActive(false);
    // Hiding the board must drop the held state, since no pointer release was sent.
    EXPECT_FALSE(board->up);
}

}  // namespace
}  // namespace plumage::testing
