// The card that says why the photo placed where it did: its words for each place and counted kind, and
// the card on the real contest scene.
#include "contest/result_card.h"

#include <gtest/gtest.h>

#include "contest_fixture.h"
#include "core/effort_tally.h"
#include "core/global_variables.h"
#include "platform/content/object_loader.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace plumage::testing {
namespace {

// Sets the counter to the sum of the kinds, so the result describes a look whose counter is fully
// explained. With hairCanCount false, the advice must not suggest a hairstyle.
EffortSummary Effort(int makeUp, int dress, int hair, bool hairCanCount = true) {
    EffortSummary e;
    e.makeUp = makeUp;
    e.dress = dress;
    e.hair = hair;
    e.hairCanCount = hairCanCount;
    e.counter = makeUp + dress + hair;
    return e;
}

TEST(ResultCardWords, SayWhatWasUsedAndWhatWinsFirstPlace) {
    EffortSummary garments;
    // The garments add up to the counter: 1 + 1 + 1 + 2 = 5.
    garments.skirt = 1, garments.shirt = 1, garments.shoes = 1, garments.pants = 2, garments.counter = 5;
    EffortSummary stylist;
    // The stylist's choice stands for 50 and the make-up for one more.
    stylist.stylist = true, stylist.makeUp = 1, stylist.counter = 51;
    EffortSummary twoDresses = Effort(0, 2, 0);
    struct Case {
        EffortSummary effort;
        int place;
        const char* words;
    } cases[] = {
        {Effort(4, 1, 0), 1, "You used 4 kinds of make-up and a new dress. So much styling won first place!"},
        {Effort(4, 0, 0), 2, "You used 4 kinds of make-up. Try a hairstyle too for first place!"},
        {Effort(3, 0, 0, false), 2,
         "You used 3 kinds of make-up. Try a new dress and 1 more kind of make-up too for first place!"},
        {Effort(1, 1, 1), 2,
         "You used 1 kind of make-up, a new dress and a new hairstyle. Try 2 more kinds of make-up too for "
         "first place!"},
        {Effort(0, 1, 1), 3,
         "You used a new dress and a new hairstyle. Try 3 kinds of make-up too for first place!"},
        {Effort(0, 0, 0), 3,
         "You did not add make-up, clothes or a hairstyle this time. Try a hairstyle, a new dress and 3 "
         "kinds of make-up for first place!"},
        {Effort(0, 0, 0, false), 3,
         "You did not add make-up, clothes or a hairstyle this time. Try a new dress and 4 kinds of make-up "
         "for first place!"},
        {Effort(1, 0, 0, false), 3,
         "You used 1 kind of make-up. Try a new dress and 3 more kinds of make-up too for first place!"},
        {twoDresses, 3,
         "You used 2 new dresses. Try a hairstyle and 2 kinds of make-up too for first place!"},
        {garments, 1,
         "You used a new skirt, 2 pairs of new pants, a new top and new shoes. So much styling won first "
         "place!"},
        {stylist, 1,
         "You used the stylist's outfit and 1 kind of make-up. The stylist's look won first place!"},
    };
    for (const Case& c : cases) EXPECT_EQ(ExplainResult(c.effort, c.place), c.words);
}

TEST(ResultCardWords, ACounterTheTallyDoesNotExplainIsToldByItsNumber) {
    EffortSummary e = Effort(1, 0, 0);
    // An unknown tally keeps the kinds out of the words: the one make-up set above is not
    // mentioned, only the counter and the steps left to 5. A counter of 3 leaves 2, and a counter
    // of 1 leaves 4 and needs the singular "step".
    e.known = false;
    e.counter = 3;
    EXPECT_EQ(
        ExplainResult(e, 2),
        "Your look counted 3 styling steps. Add 2 more for first place: make-up, clothes or a hairstyle!");
    e.counter = 1;
    EXPECT_EQ(
        ExplainResult(e, 3),
        "Your look counted 1 styling step. Add 4 more for first place: make-up, clothes or a hairstyle!");
    e.counter = 9;
    EXPECT_EQ(ExplainResult(e, 1), "Your look counted 9 styling steps. That is a lot: first place!");
}

TEST(ResultCardWords, TheTallyFollowsTheCounterThroughTheStylist) {
    GlobalVariables::ResetShared();
    EffortTally::Count(EffortKind::Dress);
    EffortTally::Count(EffortKind::MakeUp);
    EffortTally::Uncount(EffortKind::Hair);  // never counted: stays at zero
    // Matches the two kinds counted above, which is what makes the summary known.
    GlobalVariables::itemsUsed = 2;
    EXPECT_TRUE(EffortSummary::Current().known);
    // The stylist's outfit replaces what was counted before: the dress and the make-up are
    // forgotten, and the tally now expects a counter of 50.
    EffortTally::StylistChose();
    GlobalVariables::itemsUsed = 50;
    EffortSummary e = EffortSummary::Current();
    EXPECT_TRUE(e.known);
    EXPECT_TRUE(e.stylist);
    EXPECT_EQ(e.dress + e.makeUp + e.hair, 0);
    GlobalVariables::itemsUsed = 7;  // raised by someone who did not tell
    EXPECT_FALSE(EffortSummary::Current().known);
    // Resetting the shared variables clears the tally as well, so the two cannot drift apart
    // between games.
    GlobalVariables::ResetShared();
    EXPECT_EQ(EffortTally::Expected(), 0);
}

// Makes the services in SetUp, so a test only has to count its effort, set the matching counter
// and enter the scene.
class ContestCard : public ContestTest {
   protected:
    void SetUp() override {
        ContestTest::SetUp();
        Content::SetRoot(std::filesystem::path(PLUMAGE_BINARY_DIR) / "content");
        Instantiate(Templates::Get("services/Services"), nullptr);
    }
    // The panel is the part that is shown and hidden; the object above it carries the CanvasGroup
    // that sets its opacity.
    static GameObject* Panel() { return At("Canvas/ResultCard/Panel"); }
    static std::string Words() { return At("Canvas/ResultCard/Panel/Text")->GetComponent<Text>()->text(); }
};

TEST_F(ContestCard, ShowsWithTheResultMessageAndLeavesWithIt) {
    EffortTally::Count(EffortKind::MakeUp);
    EffortTally::Count(EffortKind::MakeUp);
    EffortTally::Count(EffortKind::Shoes);
    // Must equal the three kinds counted above. With any other number the card would fall back to
    // naming only the counter.
    GlobalVariables::itemsUsed = 3;
    EnterScene("Contest");
    Frames(60 * 3);
    EXPECT_FALSE(Panel()->activeSelf()) << "not before the places are shown";
    // Together with the three seconds before, this makes twelve, by which time the result message
    // is open.
    Frames(60 * 9);
    ASSERT_TRUE(At("Canvas/PopUps/PopUpMessage")->activeInHierarchy());
    ASSERT_TRUE(Panel()->activeInHierarchy());
    // Three steps mean second place and leave two to go. With shoes already chosen, the card asks
    // for make-up alone.
    EXPECT_EQ(Words(),
              "You used 2 kinds of make-up and new shoes. Try 2 more kinds of make-up too for first place!");
    // Fully opaque by now, so the card is not left partway through a fade.
    EXPECT_EQ(At("Canvas/ResultCard")->GetComponent<CanvasGroup>()->alpha, 1.0f);
    // Closing the message is what takes the card away; the test does not touch the card itself.
    At("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ButtonOk")->GetComponent<Button>()->onClick.Invoke();
    Frames(60);
    EXPECT_TRUE(At("Canvas/PopUps/PopUpLeaderboard")->activeInHierarchy());
    EXPECT_FALSE(Panel()->activeSelf()) << "the card would cover the leaderboard";
}

}  // namespace
}  // namespace plumage::testing
