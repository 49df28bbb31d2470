// What one run writes under one process locale, a run under another reads back: the date-time text,
// stored floats, and the numbers of scripts, operation arguments and the command line. The second
// locale writes decimals with a comma; it is made with localedef when the system has none.
#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale>
#include <string>

#include "app/command_line.h"
#include "platform/backend/headless/script.h"
#include "platform/base/date_time.h"
#include "platform/content/action_arg.h"
#include "platform/content/json.h"
#include "platform/store/prefs.h"
#include "support/engine_support.h"

// glibc keeps the LOCPATH it was given for the rest of the process (a leak to LeakSanitizer).
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }

namespace plumage::testing {
namespace {

// Names both the locale to switch to and the folder that localedef writes it into.
constexpr const char* kComma = "de_DE.UTF-8";

class LocaleTest : public ::testing::Test {
   protected:
    // Runs once for the suite, as making a locale means running another program. If the system has
    // the locale, nothing is made and `made_` stays null.
    static void SetUpTestSuite() {
        if (setlocale(LC_ALL, kComma)) {
            setlocale(LC_ALL, "C");
            available_ = true;
            return;
        }
        // A private copy: LOCPATH makes setlocale and std::locale look there.
        made_ = new TempFolder("plumage-locale");
        const std::string command =
            "localedef -i de_DE -f UTF-8 " + (made_->path() / kComma).string() + " >/dev/null 2>&1";
        // localedef may be absent or fail; then `available_` stays false and the tests are
        // skipped.
        if (std::system(command.c_str()) == 0) {
            // Has to be set before the next setlocale call, which searches that folder.
            setenv("LOCPATH", made_->path().c_str(), 1);
            available_ = setlocale(LC_ALL, kComma) != nullptr;
        }
        // The attempt above may have switched the process to the comma locale, so it is put back.
        setlocale(LC_ALL, "C");
    }
    // The variable goes first, so that it does not point to a deleted folder. Deleting a null
    // `made_` does nothing.
    static void TearDownTestSuite() {
        unsetenv("LOCPATH");
        delete made_;
        made_ = nullptr;
    }
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so the tests need not check for the
        // locale themselves.
        if (!available_) GTEST_SKIP() << "no locale " << kComma << " and none could be made with localedef";
    }
    // The locale belongs to the whole process, so a test that left the comma in force would change
    // those after it.
    void TearDown() override { Use("C"); }

    // The process locale, for C and C++ alike.
    static void Use(const char* name) {
        // std::locale throws for a name it does not know. The setlocale call after it confirms
        // that the C side accepts the name as well.
        std::locale::global(std::locale(name));
        ASSERT_NE(setlocale(LC_ALL, name), nullptr);
    }
    // snprintf follows the C locale, so its decimal sign shows which one is in force.
    static bool CommaDecimals() {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        return std::string(text) == "1,5";
    }

    // A new folder for each test, since googletest builds a new fixture object each time.
    TempFolder data{"plumage-locale-data"};

   private:
    static inline bool available_ = false;
    static inline TempFolder* made_ = nullptr;
};

// Guards the other tests: if switching had no effect, they would compare one locale with itself
// and pass without proving anything.
TEST_F(LocaleTest, TheCommaLocaleIsInForce) {
    Use(kComma);
    EXPECT_TRUE(CommaDecimals());
    Use("C");
    EXPECT_FALSE(CommaDecimals());
}

TEST_F(LocaleTest, DateTimeTextReadsBackUnderTheOtherLocale) {
    using std::chrono::hours;
    // The text holds whole seconds, so a fraction would be lost and the comparison would fail.
    const TimePoint now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    // Now, 400 days back, 3000 days ahead and the start of system time, to cover different years
    // and seasons.
    const TimePoint moments[] = {now, now - hours(24 * 400), now + hours(24 * 3000),
                                 std::chrono::system_clock::from_time_t(0)};
    // Both directions, since writing and reading could each depend on the locale.
    for (const auto& [writer, reader] : {std::pair{"C", kComma}, std::pair{kComma, "C"}}) {
        for (const TimePoint t : moments) {
            Use(writer);
            const std::string text = FormatLocalDateTime(t);
            Use(reader);
            SCOPED_TRACE(std::string(writer) + " -> " + reader + ": " + text);
            EXPECT_EQ(ParseLocalDateTime(text), t);
            EXPECT_EQ(FormatLocalDateTime(t), text);
            std::string automation = text;
            // Character 10 is the blank after the ten characters of the date; scripts write a `T`
            // there.
            automation[10] = 'T';
            EXPECT_EQ(ParseAutomationDateTime(automation), t);
        }
    }
}

TEST_F(LocaleTest, StoredFloatsAndDatesReadBackUnderTheOtherLocale) {
    // 0.1 has no exact binary form, and two others are the largest float and about the smallest.
    // The comparison below is exact, so the stored text needs enough digits to give back the same
    // bits.
    const float values[] = {1.5f, -0.25f, 0.1f, 3.4028235e38f, 1e-45f, 12345.678f};
    for (const auto& [writer, reader] : {std::pair{"C", kComma}, std::pair{kComma, "C"}}) {
        SCOPED_TRACE(std::string(writer) + " -> " + reader);
        Use(writer);
        ASSERT_TRUE(Prefs::Open(data.path()));
        // The second round uses the same folder; without this, values left by the first could hide
        // a failed write.
        Prefs::DeleteAll();
        for (size_t i = 0; i < std::size(values); ++i) Prefs::SetFloat("f" + std::to_string(i), values[i]);
        const std::string when = FormatLocalDateTime(std::chrono::system_clock::from_time_t(1700000000));
        Prefs::SetString("when", when);
        // Closed before the locale changes, so that the reader starts from a fresh `Open` under
        // its own locale.
        ASSERT_TRUE(Prefs::Close());

        Use(reader);
        ASSERT_TRUE(Prefs::Open(data.path()));
        // The fallback -1 is not among the values, so a missing key shows as a mismatch.
        for (size_t i = 0; i < std::size(values); ++i)
            EXPECT_EQ(Prefs::GetFloat("f" + std::to_string(i), -1), values[i]) << i;
        EXPECT_EQ(ParseLocalDateTime(Prefs::GetString("when")),
                  std::chrono::system_clock::from_time_t(1700000000));
        for (const Prefs::Entry& e : Prefs::All()) {
            if (e.type != "float") continue;
            // The stored text itself must be free of commas; reading back correctly is not enough.
            EXPECT_EQ(e.value.find(','), std::string::npos) << e.key << " = " << e.value;
        }
        ASSERT_TRUE(Prefs::Close());
    }
}

// Gives "" for a file that cannot be opened, so a missing log shows up as text that is not found.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game on `data` under `locale`, which it takes from its environment; "" when it ran clean, else why not.
std::string PlayUnder(const char* locale, const std::filesystem::path& data, const std::string& script) {
    // Script and error output lie beside the data folder, not in it, so the game's own files stay
    // apart.
    const std::filesystem::path file = data.parent_path() / (data.filename().string() + "-script.txt");
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the game starts.
    std::ofstream(file) << script;
    const std::filesystem::path err = data.parent_path() / (data.filename().string() + "-err.txt");
    // Variables written in front of the command apply to the game alone and leave this process as
    // it is. The preloaded library makes the game adopt the locale and says so in the error
    // output.
    const std::string cmd = std::string("LC_ALL=") + locale + " LD_PRELOAD=" PLUMAGE_ADOPT_LOCALE +
                            " ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 " PLUMAGE_BINARY_DIR
                            "/src/plumage --headless --seed 5 --content " PLUMAGE_BINARY_DIR
                            "/content --data-dir " +
                            data.string() + " --script " + file.string() + " >/dev/null 2>" + err.string();
    const int status = std::system(cmd.c_str());
    const std::string said = ReadAll(err);
    // Checked first: a game that stayed in its default locale could finish with status 0 and prove
    // nothing.
    if (said.find(std::string("adopt_locale: ") + locale) == std::string::npos)
        return "the game did not take the locale " + std::string(locale) + ": " + said;
    // This is the raw value from std::system; on Linux an exit status of 1 shows as 256.
    if (status != 0) return "the game ended with " + std::to_string(status) + ": " + said;
    return "";
}

// One run claims the gift and starts the ranking's clock; the next, under the other locale a day and a
// minute later, reads both times: the gift is offered again and the rivals grow by one day.
TEST_F(LocaleTest, TheGiftAndTheRankingCarryOverALocaleChangeBetweenRuns) {
    // The clock is set again just before the tap, because the waits have moved it on. The claim
    // then falls within the second 10:00:00 and the stored text can be compared exactly.
    const std::string first =
        "clock 2031-03-10T10:00:00\nuntil-scene HomeScene 5\nwait 0.6\n"
        "expect active Canvas/PopUps/PopUpGift true\nclock 2031-03-10T10:00:00\n"
        "tap Canvas/PopUps/PopUpGift/AnimationHolder/Body/GiftsHolder/Gift1\nexpect coins 500\n"
        "expect pref DailyRewardClaimed \"2031-03-10 10:00:00\"\n";
    const std::string second =
        "clock 2031-03-11T10:01:00\nuntil-scene HomeScene 5\nwait 0.6\n"
        "expect active Canvas/PopUps/PopUpGift true\n";
    for (const auto& [writer, reader] : {std::pair{"C", kComma}, std::pair{kComma, "C"}}) {
        SCOPED_TRACE(std::string(writer) + " -> " + reader);
        // A new folder for each direction, so the first run finds no earlier claim, while the
        // second run shares the folder with the first.
        const TempFolder folder("plumage-locale-runs");
        const std::filesystem::path game = folder.path() / "data";
        // Comparing with "" makes a failure print the reason that `PlayUnder` returned.
        ASSERT_EQ(PlayUnder(writer, game, first), "");
        ASSERT_EQ(PlayUnder(reader, game, second), "");
        const std::string log = ReadAll(game / "log.txt");
        // From 10:00 to 10:01 on the next day is just over 24 hours, so one whole day must be
        // counted. This proves that the time written by the first run was understood.
        EXPECT_NE(log.find("GlobalRanking: 24 h since the last growth, 1 whole days"), std::string::npos)
            << log;
        EXPECT_EQ(log.find("not a date and time"), std::string::npos) << log;
        EXPECT_EQ(log.find("lies"), std::string::npos) << log;
    }
}

TEST_F(LocaleTest, DecimalNumbersReadTheSameUnderACommaLocale) {
    Use(kComma);
    std::string error;
    // The fractions are sums of powers of two, so they are exact in binary and can be compared
    // without a tolerance.
    const std::pair<const char*, double> args[] = {
        {"1.5", 1.5}, {"-0.25", -0.25}, {"100", 100}, {"+2.5", 2.5}};
    for (const auto& [text, value] : args) {
        const auto n = ArgToNumber(ActionArg::Text(text), error);
        ASSERT_TRUE(n.has_value()) << text << ": " << error;
        EXPECT_EQ(*n, value) << text;
    }
    // The comma form is refused even where the locale writes decimals that way, so a script means
    // the same on every machine.
    EXPECT_FALSE(ArgToNumber(ActionArg::Text("1,5"), error).has_value());

    const auto cl = ParseCommandLine({"--window-scale", "1.5"}, error);
    ASSERT_TRUE(cl.has_value()) << error;
    // Exact as a float too.
    EXPECT_EQ(cl->windowScale, 1.5f);

    const AutomationScript script = AutomationScript::Parse("wait 0.25\nclock +1.5\n");
    ASSERT_TRUE(script.ok());
    EXPECT_EQ(script.commands()[0].seconds, 0.25);
    EXPECT_EQ(script.commands()[1].hours, 1.5);

    const Json j = Json::parse(R"({"x": 1.5})");
    EXPECT_EQ(j["x"].get<double>(), 1.5);
    // Writing needs its own check: a comma here would turn the number into invalid JSON.
    EXPECT_EQ(j.dump(), R"({"x":1.5})");
}

}  // namespace
}  // namespace plumage::testing
