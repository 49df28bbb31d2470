/*
 * Checks how script text becomes commands, without running them. `AutomationScript::Parse` turns
 * text into commands with checked arguments and collects an error, with its line number, for a
 * line it refuses. `ReadScriptStream` is the step before it: it reads text from a stream and gives
 * up at a limit on line length or total size. The tests cover the fields that commands fill, the
 * quoting rules, refused lines and input that has no end.
 */
#include "platform/backend/headless/script.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

namespace plumage {
namespace {

using K = ScriptCommandKind;

// Parses text that should hold exactly one command and returns a copy, since the script is local.
// It uses EXPECT because ASSERT needs a function returning void. If nothing was parsed it returns
// a default command, so the caller's checks fail in the normal way instead of indexing an empty
// list.
ScriptCommand Only(std::string_view text) {
    AutomationScript s = AutomationScript::Parse(text);
    EXPECT_TRUE(s.ok()) << text << ": " << (s.errors().empty() ? "" : s.errors()[0].message);
    EXPECT_EQ(s.commands().size(), 1u) << text;
    return s.commands().empty() ? ScriptCommand{} : s.commands()[0];
}

TEST(ScriptParse, CommandsCarryTheirCheckedArguments) {
    {
        ScriptCommand c = Only("wait 1.5");
        EXPECT_EQ(c.kind, K::Wait);
        EXPECT_DOUBLE_EQ(c.seconds, 1.5);
    }
    {
        ScriptCommand c = Only("until-scene Menu");
        EXPECT_EQ(c.kind, K::UntilScene);
        EXPECT_EQ(c.path, "Menu");
        EXPECT_DOUBLE_EQ(c.seconds, 10);  // the default timeout
    }
    {
        ScriptCommand c = Only("drag Canvas/Slider 10 -20");
        EXPECT_EQ(c.kind, K::Drag);
        EXPECT_EQ(c.path, "Canvas/Slider");
        EXPECT_DOUBLE_EQ(c.x, 10);
        EXPECT_DOUBLE_EQ(c.y, -20);
        // The line gives no duration, so this is the default.
        EXPECT_DOUBLE_EQ(c.seconds, 0.5);
    }
    {
        ScriptCommand c = Only("pinch 288 530 2.5");
        EXPECT_EQ(c.kind, K::Pinch);
        EXPECT_DOUBLE_EQ(c.amount, 2.5);
        EXPECT_DOUBLE_EQ(c.seconds, 0.5);
        // A wheel's notches share the `amount` field with the pinch factor, but may be negative.
        EXPECT_EQ(Only("wheel 10 20 -3").amount, -3);
        EXPECT_EQ(Only("touch2 up 1 2").text, "up");
    }
    {
        // The name is split at the dot into component and operation, and the quotes keep the two
        // words together as one argument.
        ScriptCommand c = Only("call Canvas MenuManager.LoadSceneWithComingTransition \"Make Up\"");
        EXPECT_EQ(c.kind, K::Call);
        EXPECT_EQ(c.component, "MenuManager");
        EXPECT_EQ(c.operation, "LoadSceneWithComingTransition");
        EXPECT_TRUE(c.hasArg);
        EXPECT_EQ(c.arg, "Make Up");
    }
    // A separate flag, so that a missing argument can be told from an empty one.
    EXPECT_FALSE(Only("call Canvas Probe.Bump").hasArg);
    {
        ScriptCommand c = Only("clock 2024-03-01T10:30:00");
        EXPECT_EQ(c.kind, K::ClockSet);
        EXPECT_EQ(c.when, *ParseAutomationDateTime("2024-03-01T10:30:00"));
    }
    // A leading sign marks a shift instead of a date. After `+` the rest is read as a number with
    // its own sign, so `+-0.25` means -0.25; in `-2` the minus does both jobs.
    for (auto [text, hours] : {std::pair{"clock +1.5", 1.5}, {"clock -2", -2.0}, {"clock +-0.25", -0.25}}) {
        ScriptCommand c = Only(text);
        EXPECT_EQ(c.kind, K::ClockShift) << text;
        EXPECT_DOUBLE_EQ(c.hours, hours) << text;
    }
    {
        ScriptCommand c = Only("print data:categories/dresses");
        EXPECT_EQ(c.kind, K::PrintData);
        // The `data:` prefix selects the kind of print and is cut from the path.
        EXPECT_EQ(c.path, "categories/dresses");
    }
    {
        ScriptCommand c = Only("expect active Canvas/PopUps false");
        EXPECT_EQ(c.kind, K::ExpectActive);
        EXPECT_FALSE(c.flag);
    }
    {
        ScriptCommand c = Only("expect coins -3");
        EXPECT_EQ(c.kind, K::ExpectCoins);
        // Negative counts are accepted here, unlike for `frames`.
        EXPECT_EQ(c.count, -3);
    }
    {
        // The four last numbers are U0 V0 U1 V1, so the lower corner is (0.28, 0.33) and the upper
        // one (0.4, 0.39). Checking the first and the last value catches a mix-up of the order.
        ScriptCommand c = Only("expect hit 288 615 Stage/Chick 0.28 0.33 0.4 0.39");
        EXPECT_EQ(c.kind, K::ExpectHit);
        EXPECT_EQ(c.path, "Stage/Chick");
        EXPECT_DOUBLE_EQ(c.x, 288);
        EXPECT_DOUBLE_EQ(c.y, 615);
        EXPECT_DOUBLE_EQ(c.uvMin[0], 0.28);
        EXPECT_DOUBLE_EQ(c.uvMax[1], 0.39);
    }
    {
        ScriptCommand c = Only("ads rewarded watch");
        EXPECT_EQ(c.kind, K::Ads);
        EXPECT_EQ(c.operation, "rewarded");
        EXPECT_EQ(c.text, "watch");
    }
}

TEST(ScriptParse, CommentsBlankLinesAndQuotes) {
    // Mixes indents, a trailing comment, a Windows line end, a line holding just a tab, and quoted
    // text with a `#` and escapes.
    auto s = AutomationScript::Parse(
        "# a scenario\n"
        "\n"
        "   frames 3   # settle\r\n"
        "expect text Canvas/Label \"Coins: #5 \\\"new\\\" \\\\o/\"\n"
        "\t\n"
        "expect log \"\"\n");
    ASSERT_TRUE(s.ok()) << s.errors()[0].message;
    ASSERT_EQ(s.commands().size(), 3u);
    EXPECT_EQ(s.commands()[0].line, 3);
    // The source kept for reports has lost its indent, its comment and the carriage return.
    EXPECT_EQ(s.commands()[0].source, "frames 3");
    EXPECT_EQ(s.commands()[0].count, 3);
    EXPECT_EQ(s.commands()[1].line, 4);
    // Inside quotes `#` starts no comment, `\"` gives a quote and `\\` gives one backslash.
    EXPECT_EQ(s.commands()[1].text, "Coins: #5 \"new\" \\o/");
    EXPECT_EQ(s.commands()[2].line, 6);
    EXPECT_EQ(s.commands()[2].kind, K::ExpectLog);
    // A pair of quotes with nothing between them is an argument, not a missing one.
    EXPECT_EQ(s.commands()[2].text, "");
}

struct BadLine {
    // A std::string rather than a char pointer, because one row contains a NUL byte.
    std::string line;
    const char* message;  // a part of the error
};

class ScriptBadLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptBadLine, NamesTheLineAndWhatIsWrong) {
    const BadLine& bad = GetParam();
    // The bad line is the third, after a comment that must be counted. Exactly one error shows
    // that the good lines around it are accepted.
    auto s = AutomationScript::Parse(std::string("frames 1\n# fine so far\n") + bad.line + "\nwait 1\n");
    ASSERT_EQ(s.errors().size(), 1u) << bad.line;
    EXPECT_EQ(s.errors()[0].line, 3);
    EXPECT_NE(s.errors()[0].message.find(bad.message), std::string::npos)
        << "line: " << bad.line << "\nmessage: " << s.errors()[0].message;
}

// Some values are worked out. 5184000 frames are 86400 s at 60 a second. 9223372036854775807 can
// still be read as a number and is over the limit, while 99999999999999999999 does not fit 64 bits
// and is called no whole number. The NUL follows the 10 characters of `tap Canvas`, hence column
// 11, and the length 18 is passed so that the string does not end there. The long line is 12
// characters up to the opening quote, 10000 letters and the closing quote: 10013.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptBadLine,
    ::testing::Values(
        BadLine{"wiat 1", "unknown command \"wiat\""},
        BadLine{"wait", "too few arguments; usage: wait SECONDS"}, BadLine{"wait 1 2", "too many arguments"},
        BadLine{"wait soon", "seconds \"soon\" is not a number"},
        BadLine{"wait -1", "seconds must be 0 or more"}, BadLine{"wait nan", "is not a number"},
        BadLine{"frames 2.5", "not a whole number"}, BadLine{"frames -1", "not a whole number 0 or more"},
        BadLine{"until-scene Menu 0", "seconds must be more than 0"}, BadLine{"press 10", "usage: press X Y"},
        BadLine{"move 1 y", "y \"y\" is not a number"}, BadLine{"drag Canvas 1", "usage: drag PATH DX DY"},
        BadLine{"key home", "unknown key \"home\""}, BadLine{"wheel 1 2", "usage: wheel X Y NOTCHES"},
        BadLine{"wheel 1 2 1e9", "within -1000..1000"}, BadLine{"pinch 1 2 0", "within 0.1..10"},
        BadLine{"pinch 1 2 nan", "is not a number"}, BadLine{"touch2 left 1 2", "not down, move or up"},
        BadLine{"call Canvas Bump", "\"Bump\" is not Component.Operation"},
        BadLine{"call Canvas .Bump", "is not Component.Operation"},
        BadLine{"call Canvas", "usage: call PATH Component.Operation [ARG]"},
        BadLine{"clock tomorrow", "neither a date-time"},
        BadLine{"clock 2024-02-30T10:00:00", "neither a date-time"},
        BadLine{"clock +two", "hours \"+two\" is not a number"},
        BadLine{"ads rewarded maybe", "ready, none, watch or close"},
        BadLine{"ads interstitial watch", "ready or none"},
        BadLine{"ads banner ready", "unknown ad kind \"banner\""},
        BadLine{"print data:", "needs the data asset's name"}, BadLine{"dump now", "too many arguments"},
        BadLine{"expect", "expect needs what to check"},
        BadLine{"expect weather sunny", "unknown check \"expect weather\""},
        BadLine{"expect active Canvas yes", "expected true or false"},
        BadLine{"expect text Canvas/Label", "usage: expect text PATH \"TEXT\""},
        BadLine{"expect coins lots", "coins \"lots\" is not a whole number"},
        BadLine{"raycast 10", "usage: raycast X Y"}, BadLine{"locate", "usage: locate PATH"},
        BadLine{"expect hit 1 2 Face 0 0 1", "usage: expect hit X Y PATH U0 V0 U1 V1"},
        BadLine{"expect hit 1 2 Face 0 0 1 v", "v1 \"v\" is not a number"},
        BadLine{"expect hit 1 2 Face 0.5 0 0.2 1", "needs U0 <= U1 and V0 <= V1"},
        BadLine{"expect log \"unclosed", "is not closed"},
        BadLine{"expect log \"a\\n\"", "unknown escape \\n"},
        BadLine{"expect log \"a\"b", "closing quote must be followed by a blank"},
        BadLine{"expect log a\"b\"", "a quote inside a word"},
        // Bounds: past one simulated day a script would run practically forever.
        BadLine{"wait 1e9", "seconds must be at most 86400 (one day), found 1e9"},
        BadLine{"wait 86400.5", "at most 86400"},
        BadLine{"frames 9223372036854775807", "frame count must be at most 5184000"},
        BadLine{"frames 99999999999999999999", "not a whole number"},
        BadLine{"until-scene X 1e12", "at most 86400"}, BadLine{"drag Canvas 1 1 1e7", "at most 86400"},
        BadLine{std::string("tap Canvas\0/Button", 18), "a NUL byte at column 11"},
        BadLine{"expect log \"" + std::string(10000, 'a') + "\"",
                "the line has 10013 characters, more than the 10000 a line may have"}));

// The limits themselves are allowed; the refused values lie above them.
TEST(ScriptParse, BoundsStillAllowADay) {
    auto s = AutomationScript::Parse("wait 86400\nframes 5184000\nuntil-scene X 86400\n");
    EXPECT_TRUE(s.ok());
}

// Parsing goes on after an error, so one run shows both mistakes, and the good line between them
// does not hide the second.
TEST(ScriptParse, EveryBadLineIsReported) {
    auto s = AutomationScript::Parse("wiat 1\nframes 1\nexpect\n");
    ASSERT_EQ(s.errors().size(), 2u);
    EXPECT_EQ(s.errors()[0].line, 1);
    EXPECT_EQ(s.errors()[1].line, 3);
    EXPECT_FALSE(s.ok());
}

// Gives `line` over and over, for ever.
class EndlessStream : public std::streambuf {
   public:
    // `line` must not be empty: `underflow` returns its first character.
    explicit EndlessStream(std::string line) : line_(std::move(line)) {}

   protected:
    // Called when the buffer is used up. It points the buffer back to the start of the same text
    // and never reports the end, so a reader without limits of its own would not return.
    int_type underflow() override {
        setg(line_.data(), line_.data(), line_.data() + line_.size());
        return traits_type::to_int_type(line_[0]);
    }

   private:
    // The stream's buffer points into this string, so it has to stay unchanged while being read.
    std::string line_;
};

TEST(ScriptStream, AnEndlessStreamEndsAtTheBoundsNamingTheLine) {
    struct Case {
        const char* what;
        std::string repeated;
        const char* error;
    };
    const Case cases[] = {
        {"no line end", "y", "line 1: longer than the 10000 characters a line may have"},
        {"a long line after short ones", std::string(3, '\n') + std::string(20000, 'x'),
         "line 4: longer than the 10000 characters"},
        {"short lines without end", "wait 0\n", "the script is more than the 1 MB a script may have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the stream, which keeps just a pointer to it.
        EndlessStream endless(c.repeated);
        std::istream in(&endless);
        std::string text, error;
        EXPECT_FALSE(ReadScriptStream(in, 1024 * 1024, text, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // Holds after a failure too: the text gathered so far must stay within the limit, so
        // endless input cannot use up memory.
        EXPECT_LE(text.size(), 1024u * 1024u);
    }
    // A last line without a line end is accepted, and the text comes back unchanged.
    std::istringstream fine("wait 1\nframes 2");
    std::string text, error;
    ASSERT_TRUE(ReadScriptStream(fine, 1024, text, error)) << error;
    EXPECT_EQ(text, "wait 1\nframes 2");
}

}  // namespace
}  // namespace plumage
