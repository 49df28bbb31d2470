/*
 * Follows the coin balance through the three places it lives in: the static value in GameBalance,
 * the "CurrentCoins" entry in Prefs and the number a CurrencyHolder shows. A change is stored at
 * once, while the label counts up or down to it over the following frames. The scenes are small
 * JSON files written for the tests, one with a balance service and one without. A restart is
 * imitated by resetting the world and the shared balance but leaving Prefs alone, so what comes
 * back is what was stored.
 */
#include <algorithm>
#include <climits>
#include <utility>

#include "core/currency_holder.h"
#include "core/game_balance.h"
#include "core_fixture.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_types.h"

namespace plumage::testing {
namespace {

class Coins : public CoreTest {
   protected:
    void SetUp() override {
        CoreTest::SetUp();
        RegisterUiTypes();
        // The balance is static and outlives the world, so it is cleared before the test as well
        // as after it.
        GameBalance::ResetShared();
        Write("scenes/Shop.json", SceneJson(true, "Label"));
        Write("scenes/Other.json", SceneJson(false, "Second"));
    }
    void TearDown() override {
        CoreTest::TearDown();
        GameBalance::ResetShared();
    }
    // A canvas with one coin display; with `balance`, a root holding the balance service.
    static std::string SceneJson(bool balance, const std::string& label) {
        std::string roots =
            R"({"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [
            {"name": ")" +
            label +
            R"(", "rect": {}, "components": [{"type": "Text", "text": "?"}, {"type": "CurrencyHolder"}]}]})";
        // Puts the balance root in front of the canvas in the list of roots.
        if (balance)
            roots = R"({"name": "Balance", "components": [{"type": "GameBalance", "startingCoins": 250,
                "videoRewardCoins": 40, "hireStylistPrice": 90}]}, )" +
                    roots;
        return R"({"roots": [)" + roots + "]}";
    }
    static GameBalance& Balance() { return *GameBalance::Instance(); }
    static std::string Shown(const char* path = "Canvas/Label") {
        return World::Instance().FindPath(path)->GetComponent<Text>()->text();
    }
};

TEST_F(Coins, FirstRunStoresStartingCoinsAtOnceLaterRunsReadThemBack) {
    EnterScene("Shop");
    EXPECT_EQ(GameBalance::currentCoins, 250);
    // The default of -1 is not a possible balance, so a missing entry cannot pass for a stored
    // one.
    EXPECT_EQ(Prefs::GetInt("CurrentCoins", -1), 250);
    EXPECT_EQ(Shown(), "250");

    // From here on it is a second start: memory is cleared and only Prefs carries over. The stored
    // 17 must win over the 250 of the scene.
    World::Instance().Reset();
    GameBalance::ResetShared();
    Prefs::SetInt("CurrentCoins", 17);
    EnterScene("Shop");
    EXPECT_EQ(GameBalance::currentCoins, 17);
    EXPECT_EQ(Shown(), "17");
}

TEST_F(Coins, SpendingIsRefusedBelowThePriceAndLeavesEverythingAsItWas) {
    Prefs::SetInt("CurrentCoins", 30);
    EnterScene("Shop");
    // One coin short is refused, and spending exactly what is there, further down, is allowed and
    // leaves zero.
    EXPECT_FALSE(Balance().SpendCoins(31));
    EXPECT_FALSE(Balance().SpendCoins(-5));  // would add coins
    EXPECT_EQ(GameBalance::currentCoins, 30);
    EXPECT_EQ(Prefs::GetInt("CurrentCoins"), 30);
    // Longer than a whole fill, so a fill wrongly started by a refused purchase would have changed
    // the label by now.
    Frames(120);
    EXPECT_EQ(Shown(), "30");
    EXPECT_TRUE(Balance().SpendCoins(30));
    EXPECT_EQ(GameBalance::currentCoins, 0);
    EXPECT_EQ(Prefs::GetInt("CurrentCoins", -1), 0);
}

// The stored sum is one the next start reads back as it is, not as a damaged balance.
TEST_F(Coins, AddingPastThePlausibleBalanceStaysAtItAndReadsBack) {
    Prefs::SetInt("CurrentCoins", 900'000'000);
    EnterScene("Shop");
    // The true sum does not fit in 32 bits. The balance stops at the plausible limit of
    // 1000000000, and the log names both amounts.
    Balance().AddCoins(INT32_MAX);
    EXPECT_EQ(GameBalance::currentCoins, 1'000'000'000);
    EXPECT_TRUE(Log::Contains(
        "GameBalance: 900000000 + 2147483647 kept at 1000000000 coins (the balance holds 0..1000000000)"));
    Balance().AddCoins(5);
    EXPECT_EQ(Prefs::GetInt("CurrentCoins"), 1'000'000'000);
    Frames(101);
    EXPECT_EQ(Shown(), "1000000000");
    // The lower end holds too: subtracting more than there is leaves 0, not a debt.
    Balance().AddCoins(-2'000'000'000);
    EXPECT_EQ(GameBalance::currentCoins, 0);
    Balance().AddCoins(1'000'000'000);
    World::Instance().Reset();
    GameBalance::ResetShared();
    Log::Clear();
    EnterScene("Shop");
    EXPECT_EQ(GameBalance::currentCoins, 1'000'000'000);
    // A stored balance exactly at the limit is valid, so the new start must not report it.
    for (const std::string& line : Log::Lines())
        EXPECT_EQ(line.find("CurrentCoins"), std::string::npos) << line;
}

TEST_F(Coins, DamagedStoredBalanceIsReportedAndReplaced) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas capture nothing.
        void (*store)();
        int32_t expected;
    };
    // A value of the wrong type cannot be used and gives the starting 250. An integer out of range
    // is moved to the nearest end instead: -40 to 0 and INT_MAX to 1000000000.
    const Case cases[] = {
        {"text", [] { Prefs::SetString("CurrentCoins", "lots"); }, 250},
        {"float", [] { Prefs::SetFloat("CurrentCoins", 12.5f); }, 250},
        {"negative", [] { Prefs::SetInt("CurrentCoins", -40); }, 0},
        {"absurd", [] { Prefs::SetInt("CurrentCoins", INT_MAX); }, 1'000'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World::Instance().Reset();
        GameBalance::ResetShared();
        Log::Clear();
        // Clears the repaired value of the case before; the damaged one must be stored after this
        // and before the scene loads.
        Prefs::DeleteAll();
        c.store();
        EnterScene("Shop");
        EXPECT_EQ(GameBalance::currentCoins, c.expected);
        // The repaired value is written back at once, so the next start finds a sound balance.
        EXPECT_EQ(Prefs::GetInt("CurrentCoins", -1), c.expected);
        ASSERT_FALSE(Log::Lines().empty());
        EXPECT_NE(Log::Lines().back().find("CurrentCoins"), std::string::npos);
    }
}

TEST_F(Coins, AStartingBalanceOutsideThePlausibleRangeIsReportedAndKeptInside) {
    for (auto [starting, expected] : {std::pair{-300, 0}, std::pair{2'000'000'000, 1'000'000'000}}) {
        SCOPED_TRACE(starting);
        World::Instance().Reset();
        GameBalance::ResetShared();
        Log::Clear();
        // With a stored balance left over, the starting coins would not be used at all.
        Prefs::DeleteAll();
        Write("scenes/Odd.json", R"({"roots": [{"name": "Balance", "components": [{"type": "GameBalance",
            "startingCoins": )" + std::to_string(starting) +
                                     "}]}]}");
        EnterScene("Odd");
        EXPECT_EQ(GameBalance::currentCoins, expected);
        EXPECT_EQ(Prefs::GetInt("CurrentCoins", -1), expected);
        const auto& lines = Log::Lines();
        // Searches the whole log, since the line about startingCoins need not be the last one.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("startingCoins") != std::string::npos;
        }));
    }
}

TEST_F(Coins, SecondBalanceRemovesItselfAndTheFirstSurvivesSceneLoads) {
    EnterScene("Shop");
    GameBalance* first = &Balance();
    Balance().AddCoins(10);
    // Loading the scene again brings a second GameBalance with it, while the first lives on
    // outside the scene.
    EnterScene("Shop");
    EXPECT_EQ(&Balance(), first);
    // Gives the second balance a frame to be gone before the objects are counted.
    Frames(1);
    int count = 0;
    for (Scene* s : {&World::Instance().activeScene(), &World::Instance().persistentScene()})
        for (auto& root : s->roots())
            if (root->GetComponentInChildren<GameBalance>()) ++count;
    EXPECT_EQ(count, 1);
    // 250 + 10: the second balance did not put the starting coins back before it left.
    EXPECT_EQ(GameBalance::currentCoins, 260);
}

TEST_F(Coins, FillReachesTheNewBalanceOnItsHundredAndFirstStep) {
    EnterScene("Shop");
    Balance().AddCoins(100);  // 250 -> 350; at 60 fps every 0.01 s wait is one frame
    std::vector<std::string> shown;
    for (int i = 0; i < 101; ++i) {
        Frames(1);
        shown.push_back(Shown());
    }
    // One step of 0.01 over a difference of 100 adds one coin.
    EXPECT_EQ(shown[0], "251");
    EXPECT_EQ(shown[49], "299");  // 50 float steps of 0.01 fall just short of 0.5
    EXPECT_EQ(shown[99], "349");  // t = 0.99999934 after 100 steps, truncated
    EXPECT_EQ(shown[100], "350");
    // A finished fill must stay on its number and not count past it.
    Frames(5);
    EXPECT_EQ(Shown(), "350");
}

TEST_F(Coins, TwoQuickChangesEndOnTheLatestBalance) {
    EnterScene("Shop");
    Balance().AddCoins(100);
    // Stops in the middle of the first fill, before the label has reached 350.
    Frames(30);
    ASSERT_TRUE(Balance().SpendCoins(200));
    Frames(200);
    // 250 + 100 - 200. The first fill must not go on and write its own target over the new one.
    EXPECT_EQ(Shown(), "150");
}

TEST_F(Coins, DisplayWithoutABalanceHidesItself) {
    EnterScene("Other");
    EXPECT_FALSE(World::Instance().FindPath("Canvas/Second")->activeSelf());
}

TEST_F(Coins, DeadDisplaysLeaveOnTheNextChangeAndInactiveOnesKeepTheirNumber) {
    EnterScene("Shop");
    // This scene has no balance of its own; its two displays use the one that survived from the
    // shop scene.
    Write("scenes/Two.json", R"({"roots": [{"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}],
        "children": [{"name": "A", "rect": {}, "components": [{"type": "Text"}, {"type": "CurrencyHolder"}]},
                     {"name": "B", "rect": {}, "components": [{"type": "Text"}, {"type": "CurrencyHolder"}]}]}]})");
    EnterScene("Two");
    ASSERT_EQ(GameBalance::holders.size(), 3u);  // the Shop display is dead but still listed
    // The list does not keep a destroyed display alive: its entry simply tests false until the
    // next change removes it.
    EXPECT_FALSE(GameBalance::holders[0]);
    World::Instance().FindPath("Canvas/B")->SetActive(false);
    // This change clears out the dead entry. The inactive display stays listed but starts no fill.
    Balance().AddCoins(1);
    ASSERT_EQ(GameBalance::holders.size(), 2u);
    EXPECT_EQ(GameBalance::holders[0]->gameObject().name, "A");
    EXPECT_EQ(GameBalance::holders[1]->gameObject().name, "B");
    Frames(101);
    EXPECT_EQ(Shown("Canvas/A"), "251");
    World::Instance().FindPath("Canvas/B")->SetActive(true);
    // Being switched on does not bring the number up to date: B still shows 250 while the balance
    // is 251.
    Frames(1);
    EXPECT_EQ(Shown("Canvas/B"), "250");
}

TEST_F(Coins, LabelThatIsNotANumberKeepsItsTextThroughAFill) {
    EnterScene("Shop");
    // The fill has no number to start from here, so the label must be left as it is.
    World::Instance().FindPath("Canvas/Label")->GetComponent<Text>()->SetText("SALE");
    Balance().AddCoins(5);
    // More than the 101 steps of a whole fill, so its final write would have happened too.
    Frames(110);
    EXPECT_EQ(Shown(), "SALE");
}

}  // namespace
}  // namespace plumage::testing
