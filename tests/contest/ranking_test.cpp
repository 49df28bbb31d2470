/*
 * Checks the stored form of the ranking, "name:score|" for each entry, and the component that
 * loads it, grows the rivals with the days gone by and saves it again. The text tests call the
 * parsing and formatting functions directly. The component tests put values into Prefs first and
 * then load a scene, because loading is what makes the ranking read them; afterwards they compare
 * the entries in memory with the stored text. A test that launches several times resets the engine
 * and the shared ranking between launches, or the earlier instance would stay in charge.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>

#include "contest/global_ranking.h"
#include "contest/name_and_score.h"
#include "contest/ranking_text.h"
#include "contest_fixture.h"
#include "platform/base/file_read.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/store/prefs.h"

namespace plumage::testing {
namespace {

// Plain pairs compare with == and print readably when a check fails; the order of the entries is
// kept, so these comparisons test the order too.
std::vector<std::pair<std::string, int>> Pairs(const std::vector<NameAndScore>& v) {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& e : v) out.emplace_back(e.name, e.score);
    return out;
}

TEST(RankingText, WritesEveryEntryClosedByABarAndReadsItBack) {
    // The two int limits are included because a score held at a limit must survive saving and
    // loading.
    std::vector<NameAndScore> list{{120, "Ann"}, {-5, "Bo"}, {INT_MAX, "Max"}, {INT_MIN, "Min"}};
    const std::string text = FormatRanking(list);
    EXPECT_EQ(text, "Ann:120|Bo:-5|Max:2147483647|Min:-2147483648|");
    ParsedRanking back = ParseRanking(text);
    EXPECT_EQ(Pairs(back.entries), Pairs(list));
    EXPECT_TRUE(back.dropped.empty());
    EXPECT_EQ(FormatRanking({}), "");
}

TEST(RankingText, DropsOnlyThePiecesThatDoNotRead) {
    // A piece reads when it has one colon, a name before it and a whole int after it, with at most
    // one sign: "+7" gives 7 and "-0" gives 0. 2147483648 is one above the int limit, and "1 "
    // fails for its trailing space. The empty piece between the two bars is skipped without being
    // reported.
    ParsedRanking p = ParseRanking(
        "Ann:120||junk|Bo:x|C:d:5|:7|Big:2147483648|Ed:+7|Fay:-0|Gus:1 |Hal:12|Ida:+-5|Jo:++5|Kim:+|Lu:-");
    EXPECT_EQ(Pairs(p.entries),
              (std::vector<std::pair<std::string, int>>{{"Ann", 120}, {"Ed", 7}, {"Fay", 0}, {"Hal", 12}}));
    // Dropped pieces come back word for word and in order, so that they can be named in the log.
    // The last one is reported although no bar closes it.
    EXPECT_EQ(p.dropped, (std::vector<std::string>{"junk", "Bo:x", "C:d:5", ":7", "Big:2147483648", "Gus:1 ",
                                                   "Ida:+-5", "Jo:++5", "Kim:+", "Lu:-"}));
}

TEST(RankingText, MakesAnyNameSafeToStore) {
    // The separators ':' and '|' turn into '-', control characters vanish, spaces at the ends are
    // cut and letters beyond ASCII stay. A name of blanks alone becomes empty.
    const std::pair<const char*, const char*> cases[] = {
        {"Ann", "Ann"},
        {"a:b|c", "a-b-c"},
        {"  Zoe  ", "Zoe"},
        {"tab\there", "tabhere"},
        {"line\nbreak", "linebreak"},
        {"   ", ""},
        {"Ünïcödé", "Ünïcödé"},
        {"::", "--"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(RankingName(in), out) << in;
    // "x:|y" is cleaned to "x--y", which then goes through the stored form unchanged.
    std::vector<NameAndScore> list{{3, RankingName("x:|y")}};
    EXPECT_EQ(Pairs(ParseRanking(FormatRanking(list)).entries), Pairs(list));
}

TEST(RankingText, ReadsOneRivalALine) {
    // Both "\n" and "\r\n" end a line, and blank lines yield no name.
    EXPECT_EQ(RivalNameLines("Ann\r\nBo\n\n\r\nCy"), (std::vector<std::string>{"Ann", "Bo", "Cy"}));
}

TEST(NameAndScoreOrder, HigherScoreFirstAndSumsHeldAtTheLimits) {
    std::vector<NameAndScore> v{{100, "A"}, {250, "B"}, {100, "C"}};
    SortRanking(v);
    EXPECT_EQ(v[0].name, "B");
    // A and C tie at 100, and their order between themselves is left open, so only the scores are
    // checked.
    EXPECT_EQ(v[1].score, 100);
    EXPECT_EQ(v[2].score, 100);
    // Sums stop at the int limits instead of wrapping around, even for a 64-bit amount such as
    // INT64_MAX.
    EXPECT_EQ(AddScore(INT_MAX - 5, 100), INT_MAX);
    EXPECT_EQ(AddScore(INT_MIN + 5, -100), INT_MIN);
    EXPECT_EQ(AddScore(10, INT64_MAX), INT_MAX);
    EXPECT_EQ(AddScore(10, -15), -5);
}

TEST_F(ContestTest, FirstLaunchMakesTheRivalsFromTheNamesAndSavesTimeAndRankingTogether) {
    EnterScene("Ranking");
    ASSERT_NE(GlobalRanking::Instance(), nullptr);
    EXPECT_EQ(Prefs::GetString("TimeInit"), "2024-05-10 12:00:00");
    // One entry for each rival and one for the player.
    ASSERT_EQ(Ranking().entries.size(), static_cast<size_t>(kRivals + 1));
    for (size_t i = 1; i < Ranking().entries.size(); ++i)
        EXPECT_GE(Ranking().entries[i - 1].score, Ranking().entries[i].score);
    for (const NameAndScore& e : Ranking().entries) {
        if (e.name == "Player") {
            EXPECT_EQ(e.score, 0);
            continue;
        }
        // Skips the six characters of "Rival ". The range grows with the number: Rival 4 must
        // start between 40 and 236.
        const int line = std::stoi(e.name.substr(6));  // "Rival N" stands on line N - 1
        EXPECT_GE(e.score, line * 10) << e.name;
        EXPECT_LE(e.score, line * 59) << e.name;
    }
    EXPECT_EQ(Ranking().playerName, "Player");
    // Saved, and the stored text reads back to the same order.
    EXPECT_EQ(Pairs(ParseRanking(Prefs::GetString("GlobalRankings")).entries), Pairs(Ranking().entries));
    EXPECT_TRUE(LogErrors().empty());
}

TEST_F(ContestTest, RivalsGrowByWholeDaysOnlyAndTheTimeIsResetOnEveryLaterLaunch) {
    // Only complete days count: 53 hours hold two, 24 hold exactly one, and 20 hours hold none.
    struct Case {
        double hours;
        int days;
    } cases[] = {{53, 2}, {20, 0}, {24, 1}, {0.5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hours);
        ResetEngine();
        // Each case needs a fresh launch: without this reset the ranking from the case before
        // would still be the shared instance and the new one would remove itself.
        GlobalRanking::ResetShared();
        WallClock::Set(now);
        Prefs::DeleteAll();
        Prefs::SetString("GlobalRankings", "Rival 1:500|Player:300|Rival 2:100|");
        Prefs::SetString("PlayerName", "Player");
        LaunchHoursAfter(c.hours);
        // Looked up by name, since growth can change the order of the entries.
        std::map<std::string, int> score;
        for (const auto& e : Ranking().entries) score[e.name] = e.score;
        EXPECT_EQ(score["Player"], 300);
        for (auto [name, before] : {std::pair{"Rival 1", 500}, std::pair{"Rival 2", 100}}) {
            const int gain = score[name] - before;
            if (c.days == 0) {
                EXPECT_EQ(gain, 0) << name;
            } else {
                // One draw from 1 to 99 is multiplied by the days, so after two days a gain is
                // even and lies between 2 and 198. A separate draw for each day would break the
                // remainder check.
                EXPECT_EQ(gain % c.days, 0) << name;
                EXPECT_GE(gain, c.days * 1) << name;
                EXPECT_LE(gain, c.days * 99) << name;
            }
        }
        // The time moves up even when no day was complete, so the 20 hours of that case do not
        // carry over to a later launch.
        EXPECT_EQ(Prefs::GetString("TimeInit"), "2024-05-10 12:00:00");
        EXPECT_EQ(Pairs(ParseRanking(Prefs::GetString("GlobalRankings")).entries), Pairs(Ranking().entries));
    }
}

TEST_F(ContestTest, GrowthOfTwoDaysUsesTheWholeRangeOfDraws) {
    // Over many rivals the per-day draw covers 1..99, so the two-day gains reach near both ends.
    std::string text;
    // Equal scores of 1000 make each gain simply the new score minus 1000.
    for (int i = 0; i < 400; ++i) text += "R" + std::to_string(i) + ":1000|";
    Prefs::SetString("GlobalRankings", text);
    // A fixed seed makes the draws repeat from run to run.
    Random::Seed(7);
    LaunchHoursAfter(53);
    int lo = INT_MAX, hi = INT_MIN;
    for (const auto& e : Ranking().entries) {
        // The stored text has no player; her row does not start from 1000 and would spoil the
        // minimum.
        if (e.name == "Player") continue;
        lo = std::min(lo, e.score - 1000);
        hi = std::max(hi, e.score - 1000);
    }
    // Some draw must be 3 or lower and some draw 97 or higher, giving gains of at most 6 and at
    // least 194. With 400 draws, missing the lowest three values has a chance of about five in a
    // million.
    EXPECT_LE(lo, 2 * 3);
    EXPECT_GE(hi, 2 * 97);
    EXPECT_LE(hi, 2 * 99);
}

TEST_F(ContestTest, ATimeThatDoesNotReadOrLiesAheadCountsFromNowWithoutGrowth) {
    // A different date format, no date at all, and a date years ahead of the clock.
    for (const char* stored : {"10/05/2024 12:00", "garbage", "2031-01-01 00:00:00"}) {
        SCOPED_TRACE(stored);
        ResetEngine();
        GlobalRanking::ResetShared();
        WallClock::Set(now);
        Prefs::DeleteAll();
        Prefs::SetString("GlobalRankings", "Rival 1:500|");
        Prefs::SetString("TimeInit", stored);
        EnterScene("Ranking");
        // The stored 500 must be untouched: a time in the future may neither grow nor shrink a
        // score.
        EXPECT_EQ(Ranking().entries[0].score, 500);
        EXPECT_EQ(Prefs::GetString("TimeInit"), "2024-05-10 12:00:00");
        if (std::string(stored) == "garbage") {
            EXPECT_TRUE(
                Log::Contains("Error: GlobalRanking: \"TimeInit\" holds \"garbage\", not a date and time; "
                              "counting from now"));
        }
    }
}

TEST_F(ContestTest, AHostileStoredRankingKeepsWhatReadsAndRebuildsTheRest) {
    Prefs::SetString("PlayerName", "Me");
    // Four pieces do not read: "junk", "Rival 4:lots", "Me:a:5" and the score one above the int
    // limit. "Me:77" still counts although a broken entry for the same name stands before it.
    Prefs::SetString("GlobalRankings", "Rival 3:900|junk|Rival 4:lots|Me:a:5|Me:77|Rival 5:2147483648|");
    EnterScene("Ranking");
    std::map<std::string, int> score;
    for (const auto& e : Ranking().entries) score[e.name] = e.score;
    EXPECT_EQ(score.size(), static_cast<size_t>(kRivals + 1));
    EXPECT_EQ(score["Rival 3"], 900);
    EXPECT_EQ(score["Me"], 77);
    // Rival 4 lost its stored score and gets a new one from the starting range, whose lower end is
    // 40.
    EXPECT_GE(score["Rival 4"], 4 * 10);
    // One error for each dropped piece.
    EXPECT_EQ(LogErrors().size(), 4u);
    EXPECT_TRUE(
        Log::Contains("Error: GlobalRanking: dropped the unreadable entry \"Me:a:5\" of \"GlobalRankings\""));
    // What is stored now reads whole.
    ParsedRanking again = ParseRanking(Prefs::GetString("GlobalRankings"));
    EXPECT_TRUE(again.dropped.empty());
    EXPECT_EQ(Pairs(again.entries), Pairs(Ranking().entries));
}

TEST_F(ContestTest, AStoredRankingWithNothingReadableStartsTheRivalsAnew) {
    // Holds only empty pieces and pieces that do not read, so it is treated like a first launch,
    // but with an error in the log.
    Prefs::SetString("GlobalRankings", "|||:::|x");
    EnterScene("Ranking");
    EXPECT_EQ(Ranking().entries.size(), static_cast<size_t>(kRivals + 1));
    EXPECT_TRUE(
        Log::Contains("Error: GlobalRanking: nothing in \"GlobalRankings\" reads; the rivals start anew"));
}

TEST_F(ContestTest, ASecondRankingRemovesItselfAndGrowsNothing) {
    Prefs::SetString("GlobalRankings", "Rival 1:500|");
    LaunchHoursAfter(53);
    GlobalRanking* first = GlobalRanking::Instance();
    const std::string stored = Prefs::GetString("GlobalRankings");
    // Nine days before the clock's date, so a second ranking that did its work would visibly
    // change the stored scores.
    Prefs::SetString("TimeInit", "2024-05-01 12:00:00");  // as if another launch were due
    EnterScene("Ranking");
    EXPECT_EQ(GlobalRanking::Instance(), first);
    EXPECT_EQ(Prefs::GetString("GlobalRankings"), stored);
}

TEST_F(ContestTest, ContestGrowthAndPlayerPointsAreSavedAtOnceAndHeldAtTheLimit) {
    Prefs::SetString("GlobalRankings", "Rival 1:500|Player:2147483600|Rival 2:-2147483600|");
    EnterScene("Ranking");
    Ranking().AddPointsToAllContest(1);
    Ranking().AddPointsToPlayer(499);
    // The rivals gain 100 each, while the player's 2147483600 + 499 would be 2147484099 and is
    // held at 2147483647.
    EXPECT_EQ(Prefs::GetString("GlobalRankings"), "Player:2147483647|Rival 1:600|Rival 2:-2147483500|");
    Ranking().AddPointsToPlayer(INT_MIN);
    // The sum is -1. The row is still expected at index 0 although Rival 1 now has more: adding
    // points changes the score without sorting the list again.
    EXPECT_EQ(Ranking().entries[0].score, 2147483647 + INT_MIN);
}

TEST_F(ContestTest, RenamingThePlayerKeepsTheOneRowAndRefusesARivalsName) {
    Prefs::SetString("GlobalRankings", "Rival 1:500|Player:40|");
    EnterScene("Ranking");
    EXPECT_FALSE(Ranking().RenamePlayer("Rival 1"));
    // Blanks and control characters alone clean down to an empty name, which is refused just like
    // a rival's.
    EXPECT_FALSE(Ranking().RenamePlayer(" \t \n "));
    // The cleaned name is what gets stored, in both keys, and the row keeps its 40 points.
    EXPECT_TRUE(Ranking().RenamePlayer("Zoe|The:Best"));
    EXPECT_EQ(Prefs::GetString("PlayerName"), "Zoe-The-Best");
    EXPECT_EQ(Prefs::GetString("GlobalRankings"), "Rival 1:500|Zoe-The-Best:40|");
    EXPECT_TRUE(Ranking().RenamePlayer("Zoe"));
    // The points must find the row under its new name: 40 becomes 50.
    Ranking().AddPointsToPlayer(10);
    EXPECT_EQ(Prefs::GetString("GlobalRankings"), "Rival 1:500|Zoe:50|");
}

TEST_F(ContestTest, NoNamesTextStillGivesTheRankingThePlayer) {
    // Replaces the scene with one whose names text does not exist; this has to happen before the
    // scene is entered.
    Write("scenes/Ranking.json", R"({"roots": [{"name": "Ranking", "components": [
        {"type": "GlobalRanking", "rivalNames": "text:missing"}]}]})");
    EnterScene("Ranking");
    ASSERT_EQ(Ranking().entries.size(), 1u);
    EXPECT_EQ(Ranking().entries[0].name, "Player");
    EXPECT_FALSE(LogErrors().empty());
}

// The game's own names text: enough rivals, all different, none the player's default name and none
// that the stored form would change.
TEST(RivalNamesContent, HoldsAtLeastSixtySafeDifferentNames) {
    std::string text;
    std::string error;
    // Reads the file in the source tree, with an upper limit of 1 MiB.
    ASSERT_TRUE(ReadRegularFile(std::filesystem::path(PLUMAGE_SOURCE_DIR) / "content/texts/imena.txt",
                                1 << 20, text, error))
        << error;
    std::vector<std::string> names = RivalNameLines(text);
    EXPECT_GE(names.size(), 60u);
    std::set<std::string> seen;
    for (const std::string& n : names) {
        // A name that cleaning would alter is not fit for the stored form.
        EXPECT_EQ(RankingName(n), n);
        // Refuses "Player" anywhere inside a name, not only as the whole name.
        EXPECT_EQ(n.find("Player"), std::string::npos) << n;
        EXPECT_TRUE(seen.insert(n).second) << n;
        // size() counts bytes, so a letter outside ASCII uses up more than one of the 16.
        EXPECT_LE(n.size(), 16u) << n;
    }
}

}  // namespace
}  // namespace plumage::testing
