/*
 * Runs the home scene's daily gift, player name, back key, rating pop-up and scroll arrows in
 * small scenes written as JSON. The fixture writes a home scene, a second scene and the back key's
 * table; a test that needs others rewrites them before EnterScene. Tests then call the components
 * directly, let time pass with Frames, and read the result from objects found by path, from Prefs,
 * from the log or from the static coin balance. Since much of this state is static, SetUp resets
 * it before each test.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/game_balance.h"
#include "platform/base/date_time.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/base/url_opener.h"
#include "platform/content/scenes.h"
#include "platform/object/pointer_event.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "shell/arrow_scroller.h"
#include "shell/escape_button_manager.h"
#include "shell/home_scene_manager.h"
#include "shell/menu_manager.h"
#include "shell/name_input.h"
#include "shell/player_name.h"
#include "shell/rate.h"
#include "shell_fixture.h"

namespace plumage::testing {
namespace {

// The path from the root down to the parent of Gift1 to Gift3. It must match the nesting that
// Scene writes, or Press finds no box.
constexpr const char* kGifts = "Canvas/PopUps/PopUpGift/AnimationHolder/Body/GiftsHolder";

// A home scene with the game's pop-ups, the gift pop-up with three boxes, a name field, the balance and
// the back key's handler with a table given per test.
class Home : public ShellTest {
   protected:
    // The resets cover state kept in statics, which outlives a scene and would carry over from the
    // test before. Table and Rewards then write the default files, and a test may call either
    // again to replace them.
    void SetUp() override {
        ShellTest::SetUp();
        Rate::ResetShared();
        EscapeButtonManager::ResetShared();
        MenuManager::ResetStartCount();
        PlayerName::SetRenamer(nullptr);
        UrlOpener::Reset();
        for (const char* f : {"templates/ui/PopUps.json", "animators/ui/popup.json"}) CopyGameContent(f);
        // Away gets no extra components, so it has neither the daily reward nor the name handling
        // and can show what happens once home is left.
        Write("scenes/Away.json", Scene(""));
        Table(R"([{"current": "HomeScene", "exit": true}, {"current": "Away", "previous": "HomeScene"}])");
        Rewards("[10, 20, 30]");
    }
    // A test's renamer may capture its local variables by reference, so it must not stay set after
    // the test body has returned.
    void TearDown() override {
        PlayerName::SetRenamer(nullptr);
        ShellTest::TearDown();
    }
    // Rewrites the home scene with the list pasted in as raw JSON. The first gift stays at 50, a
    // value that is not in the default list, so the two kinds of gift can be told apart by amount.
    void Rewards(const std::string& list) {
        Write("scenes/HomeScene.json", Scene(R"(, {"type": "DailyCoinsReward", "firstStartReward": 50,
            "possibleRewards": )" + list + R"(}, {"type": "HomeSceneManager", "nameInput": "@Canvas/Name",
            "namePopUp": "@Canvas/Name"})"));
    }
    // Writes the template that Scene places under Services, so home and Away both read the same
    // table. The records are a raw JSON array.
    void Table(const std::string& records) {
        Write("templates/services/Back.json", R"({"name": "Back", "components": [
            {"type": "EscapeButtonManager", "sceneOrder": )" +
                                                  records + "}]}");
    }
    // Builds a whole scene as text. The extra components land behind MenuManager in the canvas's
    // own list, so the argument must be empty or begin with a comma. This is also why tests reach
    // HomeSceneManager through the MenuManager's object.
    static std::string Scene(const std::string& moreComponents) {
        std::string gifts;
        // The comma goes before each box but the first, which keeps the joined list valid JSON.
        for (int i = 1; i <= 3; ++i)
            gifts +=
                std::string(i > 1 ? "," : "") + R"({"name": "Gift)" + std::to_string(i) +
                R"(", "rect": {"size": [100, 100]}, "components": [{"type": "Image"}, {"type": "Button"}]})";
        // PopUpGift and Transition start inactive, so finding either one active later means that
        // the code under test switched it on. The gift pop-up is added as a child of the shared
        // pop-up template.
        return R"({"roots": [
          {"name": "Services", "children": [
            {"name": "Balance", "components": [{"type": "GameBalance", "startingCoins": 100}]},
            {"template": "services/Back"}]},
          {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}, {"type": "MenuManager"})" +
               moreComponents + R"(],
           "children": [
             {"name": "Transition", "active": false, "components": [{"type": "Animator", "controller": "animator:t"}]},
             {"name": "Name", "rect": {}, "components": [{"type": "NameInput", "ok": "@Canvas/Name/Ok",
                "field": "@Canvas/Name/Field", "hint": "@Canvas/Name/Hint"}],
              "children": [{"name": "Ok", "components": [{"type": "Button"}]},
                           {"name": "Field", "components": [{"type": "InputField", "characterLimit": 16}]},
                           {"name": "Hint", "components": [{"type": "Text"}]}]},
             {"template": "ui/PopUps", "children": [
               {"name": "PopUpGift", "active": false, "rect": {"fill": true}, "components": [{"type": "Menu"}],
                "children": [{"name": "AnimationHolder", "children": [{"name": "Body", "children": [
                  {"name": "GiftsHolder", "children": [)" +
               gifts + R"(]}]}]}]}]}]}]})";
    }
    // Fires the click listeners directly, with no pointer event, so a box can be pressed in the
    // same frame as another or while its pop-up is closing.
    static void Press(int gift) {
        At(std::string(kGifts) + "/Gift" + std::to_string(gift))->GetComponent<Button>()->onClick.Invoke();
    }
    // Looks at the pop-up's own flag, which stays set until the closing animation has ended.
    static bool GiftShown() { return At("Canvas/PopUps/PopUpGift")->activeSelf(); }
    static std::string Message() {
        return At("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/Content/Text")
            ->GetComponent<Text>()
            ->text();
    }
    // Dereferences the instance at once, so a scene that holds the manager must have been entered
    // before.
    static EscapeButtonManager& Back() { return *EscapeButtonManager::Instance(); }
};

// With no stored claim time the gift is firstStartReward, so the balance goes from 100 to 150
// whichever box is pressed.
TEST_F(Home, FirstRunOffersTheFirstGiftAfterHalfASecondAndOnlyTheFirstPressPays) {
    EnterScene("HomeScene");
    // Half a second is 30 frames at 60 a second: 28 must be too few, and the 3 more that follow
    // must be enough.
    Frames(28);
    EXPECT_FALSE(GiftShown());
    Frames(3);
    ASSERT_TRUE(GiftShown());
    Press(2);
    Press(1);  // the pop-up is still closing: pressable, but paid once
    EXPECT_EQ(GameBalance::currentCoins, 150);
    EXPECT_EQ(Message(), "You got 50 coins.");
    // The claim time has to be stored in a form the parser reads back, because the next start
    // decides from it whether a gift is due.
    EXPECT_TRUE(ParseLocalDateTime(Prefs::GetString("DailyRewardClaimed")).has_value());
    Frames(15);
    EXPECT_FALSE(GiftShown());
}

// The random gift after more than a day: over many seeds each amount comes about equally often.
TEST_F(Home, RandomGiftAmountsAreEquallyLikely) {
    std::map<int, int> seen;
    constexpr int kRuns = 600;
    for (int seed = 0; seed < kRuns; ++seed) {
        // A claim 25 hours old makes a gift due and marks this as a later start, so the amount is
        // drawn from the list and is not the fixed first gift. It is set in each run because the
        // press stores a new time.
        Prefs::SetString("DailyRewardClaimed",
                         FormatLocalDateTime(WallClock::Now() - std::chrono::hours(25)));
        GameBalance::currentCoins = 0;
        // Seeds 0 to 599 make the run repeatable. Seeding comes before the scene is entered, so a
        // draw made at any point after that is covered.
        Random::Seed(static_cast<uint64_t>(seed));
        EnterScene("HomeScene");
        Frames(31);
        ASSERT_TRUE(GiftShown());
        // Read after the scene has started, so the difference is the gift alone, whatever balance
        // the scene began with.
        const int before = GameBalance::currentCoins;
        Press(3);
        ++seen[GameBalance::currentCoins - before];
    }
    // The size is checked first: it catches a fourth amount, which the loop below would not look
    // for.
    ASSERT_EQ(seen.size(), 3u);
    // About 200 of the 600 runs are expected for each amount, and 140 to 260 are accepted. The
    // standard deviation is about 11.5, so an even draw stays well inside.
    for (int amount : {10, 20, 30}) EXPECT_NEAR(seen[amount], kRuns / 3, kRuns / 10) << amount;
}

TEST_F(Home, StoredClaimTimesThatLeadNowhereNeverHoldTheGiftForGood) {
    struct Case {
        std::string stored;
        bool offered;
    };
    // Taken once, so all cases are measured from the same moment. The margins of 30 seconds and
    // one minute around the 24 hours leave room for the time the test itself takes.
    const TimePoint now = WallClock::Now();
    const Case cases[] = {
        {FormatLocalDateTime(now - std::chrono::hours(24) + std::chrono::seconds(30)), false},
        {FormatLocalDateTime(now - std::chrono::hours(24) - std::chrono::minutes(1)), true},
        {FormatLocalDateTime(now + std::chrono::hours(3)), false},  // a clock moved back: wait it out
        {FormatLocalDateTime(now + std::chrono::hours(24 * 400)), true},
        {"10/03/2031 10:00:00 AM", true},  // another locale's form
        {"garbage", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Prefs::SetString("DailyRewardClaimed", c.stored);
        EnterScene("HomeScene");
        Frames(31);
        ASSERT_EQ(GiftShown(), c.offered);
        // Without an offer there is nothing to press. Where there was one, the claim must replace
        // the stored text with a readable time, so an unreadable value does not last beyond one
        // gift.
        if (!c.offered) continue;
        Press(1);
        EXPECT_TRUE(ParseLocalDateTime(Prefs::GetString("DailyRewardClaimed")).has_value());
    }
}

// The old claim time leads to the random gift, which then has no list to draw from. The balance
// stays at the starting 100, the log says why, and the pop-up must still close or the player would
// be stuck behind it.
TEST_F(Home, AnEmptyRewardListGivesNothingAndStillCloses) {
    Rewards("[]");
    Prefs::SetString("DailyRewardClaimed", "2000-01-01 10:00:00");
    EnterScene("HomeScene");
    Frames(31);
    Press(1);
    EXPECT_EQ(GameBalance::currentCoins, 100);
    EXPECT_TRUE(Log::Contains("Error: DailyCoinsReward: possibleRewards is empty; no gift to give"));
    Frames(15);
    EXPECT_FALSE(GiftShown());
}

// 20 frames are short of the 30 that the offer waits, and the next 40 go past it in the other
// scene. The wait must therefore end with the scene that started it.
TEST_F(Home, LeavingWithinHalfASecondOffersNothing) {
    EnterScene("HomeScene");
    Frames(20);
    EnterScene("Away");
    Frames(40);
    EXPECT_FALSE(Prefs::HasKey("DailyRewardClaimed"));
    EXPECT_EQ(GameBalance::currentCoins, 100);
}

TEST_F(Home, NamesAreCleanedAndTheFieldSaysWhy) {
    struct Case {
        std::string typed, name;
        bool told;
    };
    // Outer spaces go without a word, but dropped control characters, replaced separators and a
    // cut are told. The limit counts characters, not bytes: the two-byte character plus 15 letters
    // makes 16 characters in 17 bytes. That text is joined from two strings because a letter e
    // straight after the hex escape would be read as part of it.
    const Case cases[] = {
        {"Ann", "Ann", false},
        {"  Ann Lee  ", "Ann Lee", false},
        {"", "", true},
        {"     ", "", true},
        {"An\x01n\n", "Ann", true},
        {"a:b|c", "a-b-c", true},
        {std::string(10000, 'x'), std::string(16, 'x'), true},
        {"\xC3\xA9" + std::string(20, 'e'), "\xC3\xA9" + std::string(15, 'e'),
         true},  // cut after a whole character
    };
    for (const Case& c : cases) {
        const PlayerName::Cleaned cleaned = PlayerName::Clean(c.typed);
        EXPECT_EQ(cleaned.name, c.name) << c.typed.substr(0, 20);
        EXPECT_EQ(!cleaned.problem.empty(), c.told) << c.typed.substr(0, 20);
    }
}

TEST_F(Home, ConfirmIsPressableOnlyWithANameAndTheDefaultNeverOverwritesOne) {
    EnterScene("HomeScene");
    auto* field = At("Canvas/Name/Field")->GetComponent<InputField>();
    auto* ok = At("Canvas/Name/Ok")->GetComponent<Button>();
    auto* hint = At("Canvas/Name/Hint")->GetComponent<Text>();
    // The scene text does not connect the field to NameInput, so the test does. Without this
    // listener SetText would change neither the button nor the hint.
    At("Canvas/Name/Field")->GetComponent<InputField>()->onValueChanged.AddListener([] {
        At("Canvas/Name")->GetComponent<NameInput>()->ValueChanged();
    });
    EXPECT_FALSE(ok->interactable);
    field->SetText("Ann");
    EXPECT_TRUE(ok->interactable);
    field->SetText("");
    EXPECT_FALSE(ok->interactable);
    field->SetText("   ");
    EXPECT_FALSE(ok->interactable);
    EXPECT_EQ(hint->text(), "A name needs more than spaces");

    // Gives the scene time to store its default name. The same wait after the second EnterScene
    // shows that the default is written only when no name is there.
    Frames(20);
    EXPECT_EQ(Prefs::GetString("PlayerName"), "Player");  // no name yet: the default
    field->SetText("  Ann ");
    // SaveName takes the field's object, not a string, and cleans the text itself: the spaces
    // around Ann are gone in the stored name.
    MenuManager::OfScene()->gameObject().GetComponent<HomeSceneManager>()->SaveName(At("Canvas/Name/Field"));
    EXPECT_EQ(Prefs::GetString("PlayerName"), "Ann");
    EnterScene("HomeScene");
    Frames(20);
    EXPECT_EQ(Prefs::GetString("PlayerName"), "Ann");
}

TEST_F(Home, SaveNameGoesThroughTheRankingAndTellsWhenItRefuses) {
    std::vector<std::string> asked;
    // Returning false stands for a ranking that refuses the name. The list records what reached
    // it, which shows below that a name of only blanks is stopped before the ranking is asked.
    PlayerName::SetRenamer([&](const std::string& n) {
        asked.push_back(n);
        return n != "Rival";
    });
    EnterScene("HomeScene");
    auto* field = At("Canvas/Name/Field")->GetComponent<InputField>();
    auto& home = *MenuManager::OfScene()->gameObject().GetComponent<HomeSceneManager>();
    field->SetText("Rival");
    home.SaveName(At("Canvas/Name/Field"));
    EXPECT_EQ(At("Canvas/Name/Hint")->GetComponent<Text>()->text(),
              "\"Rival\" is taken in the ranking; try another name");
    field->SetText("\t ");
    home.SaveName(At("Canvas/Name/Field"));
    field->SetText("Ann");
    home.SaveName(At("Canvas/Name/Field"));
    EXPECT_EQ(asked, (std::vector<std::string>{"Rival", "Ann"}));
}

TEST_F(Home, TheTableIsCheckedAtStartAndABrokenRecordDoesNothing) {
    // Record 1 goes back to an unknown scene, record 2 repeats the scene of record 0, and record 3
    // describes an unknown scene. The messages use these indexes, counted from 0.
    Table(R"([{"current": "HomeScene", "exit": true}, {"current": "Away", "previous": "Nowhere"},
              {"current": "HomeScene", "previous": "Away"}, {"current": "Gone", "previous": "HomeScene"}])");
    EnterScene("Away");
    const std::vector<std::string> problems = Back().tableProblems();
    const auto has = [&](const std::string& part) {
        for (const std::string& p : problems)
            if (p.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("goes back to \"Nowhere\", which is no scene of the game"));
    EXPECT_TRUE(has("sceneOrder[2] (\"HomeScene\") repeats a scene"));
    EXPECT_TRUE(has("sceneOrder[3] (\"Gone\") names no scene of the game"));
    // Away uses record 1, whose target does not exist. Back must not even start the transition,
    // since its overlay would cover a scene that is never left.
    Back().Escape();
    Frames(100);
    EXPECT_EQ(Scenes::ActiveName(), "Away");
    EXPECT_FALSE(At("Canvas/Transition")->activeSelf());
}

TEST_F(Home, BackDuringATransitionOrTwiceInAFrameLoadsOnce) {
    Table(R"([{"current": "HomeScene", "exit": true},
              {"current": "Away", "previous": "HomeScene", "areYouSurePopUp": true}])");
    EnterScene("Away");
    Back().Escape();
    // The dialog asks first, so the load begins at Yes. The second Yes and the second back come
    // with no frame in between, and both must find the scene already being left.
    At("Canvas/PopUps/PopUpDialog/AnimationHolder/Body/ButtonYes")->GetComponent<Button>()->onClick.Invoke();
    At("Canvas/PopUps/PopUpDialog/AnimationHolder/Body/ButtonYes")->GetComponent<Button>()->onClick.Invoke();
    Back().Escape();
    EXPECT_TRUE(Log::Contains("EscapeButtonManager: back ignored, the scene is being left"));
    // Drops the lines logged so far, so the count below sees only loads from the frames that
    // follow.
    Log::Clear();
    Frames(80);
    EXPECT_EQ(Scenes::ActiveName(), "HomeScene");
    int loads = 0;
    for (const std::string& l : Log::Lines()) loads += l == "Scene loaded: HomeScene";
    EXPECT_EQ(loads, 1);
}

// A transition load that finds no scene uncovers the screen again (the reverse transition) and lets
// the next one start.
TEST_F(Home, AFailedTransitionLoadTakesTheOverlayAway) {
    EnterScene("Away");
    MenuManager::OfScene()->LoadSceneWithComingTransition("Nowhere");
    Frames(80);
    // Checked with ASSERT because the second load means nothing while the manager still counts as
    // leaving.
    ASSERT_FALSE(MenuManager::OfScene()->leaving());
    MenuManager::OfScene()->LoadSceneWithComingTransition("HomeScene");
    Frames(80);
    EXPECT_EQ(Scenes::ActiveName(), "HomeScene");
}

TEST_F(Home, RatingLightsStarsOpensTheStorePageOnceAndClosesHalfASecondLater) {
    std::vector<std::string> opened;
    UrlOpener::SetOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // A scene of its own, with the rating pop-up open from the start and each inner Star inactive,
    // so a lit star is one that the click activated.
    Write("scenes/Rating.json",
          R"({"roots": [{"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"},
        {"type": "MenuManager"}], "children": [{"name": "PopUps", "children": [{"name": "PopUpRate",
        "components": [{"type": "Menu"}, {"type": "Rate", "rateURL": "https://store.example/details?id=a"}],
        "children": [{"name": "AnimationHolder", "children": [{"name": "Body", "children": [{"name": "StarsHolder",
        "children": [{"name": "Star1", "children": [{"name": "Star", "active": false}]},
                     {"name": "Star2", "children": [{"name": "Star", "active": false}]},
                     {"name": "Star3", "children": [{"name": "Star", "active": false}]}]}]}]}]}]}]}]})");
    EnterScene("Rating");
    Rate& rate = *At("Canvas/PopUps/PopUpRate")->GetComponent<Rate>();
    rate.RateClicked(2);
    // A second click before the first frame must change nothing: the third star stays dark and the
    // page is opened once.
    rate.RateClicked(3);
    Frames(1);
    const std::string stars = "Canvas/PopUps/PopUpRate/AnimationHolder/Body/StarsHolder/Star";
    EXPECT_TRUE(At(stars + "1/Star")->activeSelf());
    EXPECT_TRUE(At(stars + "2/Star")->activeSelf());
    EXPECT_FALSE(At(stars + "3/Star")->activeSelf());
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/details?id=a"});
    EXPECT_EQ(Prefs::GetInt("alreadyRated", 0), 1);
    // That makes 29 frames since the click, one short of half a second at 60 a second. The 16
    // after it cover the end of the wait and the closing animation.
    Frames(28);
    EXPECT_TRUE(At("Canvas/PopUps/PopUpRate")->activeSelf());
    Frames(16);
    EXPECT_FALSE(At("Canvas/PopUps/PopUpRate")->activeSelf());
}

TEST_F(Home, ArrowsScrollWhileHeldAndStopOnReleaseOrWhenHidden) {
    // The content is 1200 high in a view of 200, so 1000 units can scroll. Inertia is off, so
    // movement after a release could only come from the arrow.
    Write("scenes/List.json", R"({"roots": [{"name": "Canvas", "rect": {"size": [200, 200]},
        "components": [{"type": "Canvas"}, {"type": "MenuManager"}], "children": [
        {"name": "Scroll", "rect": {"size": [200, 200]}, "components": [{"type": "ScrollRect",
          "content": "@Canvas/Scroll/Content", "inertia": false}],
         "children": [{"name": "Content", "rect": {"anchor": [0.5, 1], "pivot": [0.5, 1], "size": [200, 1200]}}]},
        {"name": "Up", "rect": {"size": [40, 40]}, "components": [{"type": "ArrowScroller", "up": true,
          "scroll": "@Canvas/Scroll"}]},
        {"name": "Down", "rect": {"size": [40, 40]}, "components": [{"type": "ArrowScroller",
          "scroll": "@Canvas/Scroll"}]}]}]})");
    EnterScene("List");
    auto& scroll = *At("Canvas/Scroll")->GetComponent<ScrollRect>();
    auto& up = *At("Canvas/Up")->GetComponent<ArrowScroller>();
    auto& down = *At("Canvas/Down")->GetComponent<ArrowScroller>();
    PointerEventData data;
    scroll.SetVerticalNormalizedPosition(0.2f);
    up.OnPointerDown(data);
    Frames(30);
    // Position 0 is the bottom and 1 the top. Thirty frames move it from 0.2 to 0.7, about 0.017 a
    // frame, so the tolerance of 0.02 allows roughly one frame more or less.
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.7f, 0.02f);
    up.OnPointerUp(data);
    Frames(10);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.7f, 0.02f);

    scroll.SetVerticalNormalizedPosition(0);
    down.OnPointerDown(data);
    Frames(10);
    // Already at the bottom, so holding the down arrow must not push the position below 0.
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0);
    down.OnPointerUp(data);

    up.OnPointerDown(data);
    // Hiding the arrow has to end the hold by itself, and showing it again must not resume it. The
    // position is 0 here, so any leftover upward scrolling would show.
    At("Canvas/Up")->SetActive(false);  // hidden while held: no release will come
    At("Canvas/Up")->SetActive(true);
    Frames(10);
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0);
}

TEST_F(Home, OnlySafeAddressesReachTheOpener) {
    int calls = 0;
    // The comma expression counts the call and reports success, so a false from Open below comes
    // from its own check and not from the opener.
    UrlOpener::SetOpener([&](const std::string&) { return ++calls, true; });
    for (const char* bad : {"", "file:///etc/passwd", "https://", "https://a b", "https://a\n--x",
                            "-n https://a", "javascript:alert(1)"})
        EXPECT_FALSE(UrlOpener::Open(bad)) << bad;
    // The form is fine here; at 3010 characters the address is refused for its length alone.
    EXPECT_FALSE(UrlOpener::Open("https://a/" + std::string(3000, 'x')));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(UrlOpener::Open("https://play.google.com/store/apps/details?id=com.plumage.game"));
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace plumage::testing
