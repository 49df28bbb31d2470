// The monkey's judge and its replays: a broken invariant is named, and a seed plays one game only.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/monkey_invariants.h"
#include "core/game_balance.h"
#include "platform/store/prefs.h"
#include "support/engine_support.h"

namespace plumage {
namespace {

struct StoredCase {
    const char* key;
    const char* value;  // nullptr: an int of `number`
    int number;
    const char* broken;  // a piece of the message, or "" when everything holds
};

// Each row goes through the real Prefs and is then judged by BrokenGameInvariant, which answers
// with an empty string when everything holds. The unlock rows show the form that passes: numbers
// rising, none repeated, each followed by a comma. So "0,3,7," holds, while "3,0," (order), "0,0,"
// (a repeat) and "0,1" (no final comma) are named.
TEST(MonkeyInvariants, NameWhatTheStoreBreaks) {
    const StoredCase cases[] = {
        {"CurrentCoins", nullptr, 120, ""},
        {"CurrentCoins", nullptr, -5, "\"CurrentCoins\" is stored as -5"},
        {"CurrentCoins", "12", 0, "stored as string"},
        {"GlobalRankings", "Lucy:120|Player:0|", 0, ""},
        {"GlobalRankings", "", 0, ""},
        {"GlobalRankings", "Lucy:120|Mia|", 0, "unreadable entry \"Mia\""},
        {"GlobalRankings", "Lucy:+120|", 0, "is not as it writes"},
        {"dressesUnlocked", "0,3,7,", 0, ""},
        {"dressesUnlocked", "", 0, ""},
        {"dressesUnlocked", "3,0,", 0, "the unlock list \"dressesUnlocked\""},
        {"dressesUnlocked", "0,0,", 0, "the unlock list"},
        {"dressesUnlocked", "0,1", 0, "the unlock list"},
        {"dressesUnlocked", nullptr, 3, "the unlock list"},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + (c.value ? c.value : std::to_string(c.number)));
        // The store outlives a row, so it is emptied first: the -5 coins of the second row would
        // otherwise still be reported when a ranking row expects silence.
        Prefs::DeleteAll();
        if (c.value)
            Prefs::SetString(c.key, c.value);
        else
            Prefs::SetInt(c.key, c.number);
        const std::string broken = BrokenGameInvariant();
        // An empty expectation needs its own branch, because find("") succeeds in every string and
        // would let any complaint pass.
        if (*c.broken == 0)
            EXPECT_EQ(broken, "");
        else
            EXPECT_NE(broken.find(c.broken), std::string::npos) << broken;
    }
    // The last row leaves an int under "dressesUnlocked"; it must not reach the tests that run
    // after this one.
    Prefs::DeleteAll();
}

TEST(MonkeyCommandLine, TakesASeedAndANumberOfEvents) {
    std::string error;
    auto cl = ParseCommandLine({"--monkey", "7", "500"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->monkeySeed.value_or(0), 7u);
    EXPECT_EQ(cl->monkeyEvents, 500);
    // In turn: no number of events, a seed that is no number, a negative number of events, and a
    // monkey together with a script.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--monkey", "7"},
                                                {"--monkey", "x", "5"},
                                                {"--monkey", "7", "-1"},
                                                {"--monkey", "1", "5", "--script", "a.txt"}}) {
        // Cleared so that a message left by the row before cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(ParseCommandLine(bad, error));
        EXPECT_FALSE(error.empty());
    }
}

// Runs the built game as a child process and returns what it prints to standard output. The data
// folder is new for each call, so nothing saved by one run can change the next. When the process
// cannot be started the result is an empty string.
std::string Play(const std::string& seed, const std::string& events) {
    const testing::TempFolder data("plumage-monkey");
    const std::string cmd = std::string(PLUMAGE_BINARY_DIR "/src/plumage --headless --fps 20 --monkey ") +
                            seed + " " + events +
                            " --monkey-trace --content " PLUMAGE_BINARY_DIR "/content --data-dir " +
                            data.path().string() + " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

TEST(MonkeyReplay, ASeedPlaysTheSameGameEveryTime) {
    const std::string first = Play("11", "40");
    // Both pieces must be there before any comparison: two runs that failed to start would both
    // return "" and count as the same game.
    ASSERT_NE(first.find("monkey: 39 "), std::string::npos) << first;
    ASSERT_NE(first.find("40 events clean"), std::string::npos) << first;
    EXPECT_EQ(Play("11", "40"), first);
    EXPECT_NE(Play("12", "40"), first);
}

}  // namespace
}  // namespace plumage
