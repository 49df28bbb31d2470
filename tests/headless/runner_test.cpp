#include "runner_fixture.h"

namespace plumage::testing {
namespace {

struct FrameCase {
    const char* script;
    float fps;
    int frames;
};

class RunnerFrames : public RunnerTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(RunnerFrames, WaitAndFramesAdvanceTheGameAtTheScriptsRate) {
    const FrameCase& fc = GetParam();
    RunResult r = Play(fc.script, {}, fc.fps);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(steps, fc.frames) << fc.script;
    EXPECT_EQ(Time::frameCount, fc.frames);
    // With `wait 0` no frame runs, so there is no frame length to check.
    if (steps > 0) {
        EXPECT_FLOAT_EQ(lastDt, 1.0f / fc.fps);
    }
}

// Frames are seconds times rate: 0.5 s at 30 is 15. 0.001 s at 60 is 0.06, which would round to 0
// but is raised to 1. 0.1 s at 60 is 6, and `frames 2` makes 8; the comment line adds nothing.
INSTANTIATE_TEST_SUITE_P(Table, RunnerFrames,
                         ::testing::Values(FrameCase{"wait 1", 60, 60}, FrameCase{"wait 0.5", 30, 15},
                                           FrameCase{"wait 0.001", 60,
                                                     1},  // a positive wait is a frame at least
                                           FrameCase{"wait 0", 60, 0}, FrameCase{"frames 7", 60, 7},
                                           FrameCase{"wait 0.1\nframes 2\n# done\n", 60, 8},
                                           FrameCase{"wait 0.025", 60, 2}));  // 1.5 frames rounds to 2

TEST_F(RunnerTest, UntilSceneRunsFramesUntilTheSceneIsActive) {
    At("Switcher")->GetComponent<SceneSwitcher>()->sceneToLoad = "Next";
    At("Switcher")->GetComponent<SceneSwitcher>()->delay = 0.5f;
    // The last line asks for a scene that is already active, so it must return without waiting;
    // the upper bound on `steps` would catch extra frames.
    RunResult r = Play("until-scene Next\nexpect scene Next\nuntil-scene Next\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // The switch is asked for after 0.5 s of updates and takes effect at that frame's end.
    EXPECT_GE(steps, 30);
    // 0.5 s at 60 frames a second is 30 frames. One more is allowed because 1/60 is not exact in
    // binary, so the summed time may fall just short of 0.5.
    EXPECT_LE(steps, 31);
    EXPECT_NE(At("NextRoot"), nullptr);
}

TEST_F(RunnerTest, UntilSceneTimesOutWithStatus2) {
    RunResult r = Play("frames 1\nuntil-scene Next 0.25\nframes 100\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(steps, 1 + 15);  // the later line did not run
    EXPECT_TRUE(Has(r.err, "line 2: until-scene Next 0.25: scene \"Next\" was not reached within 0.25 s"))
        << r.err;
    EXPECT_TRUE(Has(r.err, "the active scene is \"Menu\"")) << r.err;
}

// The same `call` syntax passes a number, nothing, quoted text, a truth value and an object, the
// last written as `@` and its path.
TEST_F(RunnerTest, CallRunsOperationsWithTheirArgumentConverted) {
    RunResult r = Play(
        "call Canvas Probe.Add 3\n"
        "call Canvas Probe.Bump\n"
        "call Canvas Probe.SetLabel \"two words\"\n"
        "call Canvas Probe.Toggle true\n"
        "call Canvas Probe.Aim @Canvas/Panel/Inner\n");
    ASSERT_EQ(r.status, 0) << r.err;
    Probe* p = ProbeAt("Canvas");
    // The counter starts at 2; `Add 3` makes it 5 and `Bump` 6.
    EXPECT_EQ(p->counter, 2 + 3 + 1);
    EXPECT_EQ(p->label, "two words");
    EXPECT_TRUE(p->on);
    // Compares pointers: the operation must receive the scene's own object.
    EXPECT_EQ(p->aimed, At("Canvas/Panel/Inner"));
    EXPECT_EQ(steps, 0);  // a call runs no frame
}

struct BadCall {
    const char* line;
    const char* message;
};

class RunnerBadCall : public RunnerTest, public ::testing::WithParamInterface<BadCall> {};

TEST_P(RunnerBadCall, IsAScriptErrorNamingTheLine) {
    // The good line before shows that errors carry the script's line number, and the one after
    // shows that nothing runs past the error.
    RunResult r = Play(std::string("frames 1\n") + GetParam().line + "\nframes 5\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(Has(r.err, std::string("line 2: ") + GetParam().line + ": ")) << r.err;
    EXPECT_TRUE(Has(r.err, GetParam().message)) << r.err;
}

// The rows fail at different stages: finding the object, the component type, the operation, the
// component on that object, then converting the argument. `Missing` is no known type, while
// `Probe` is known but absent from the button. In the last row the call itself goes through and
// the operation fails inside the game, which is still status 2.
INSTANTIATE_TEST_SUITE_P(
    Table, RunnerBadCall,
    ::testing::Values(BadCall{"call Canvas/Nope Probe.Bump",
                              "no object at \"Canvas/Nope\" (\"Canvas\" has no child \"Nope\")"},
                      BadCall{"call Nowhere Probe.Bump", "no object at \"Nowhere\""},
                      BadCall{"call Canvas Missing.Bump", "unknown component type \"Missing\""},
                      BadCall{"call Canvas Probe.Explode", "Probe has no operation \"Explode\""},
                      BadCall{"call Canvas/Button Probe.Bump", "\"Canvas/Button\" has no Probe"},
                      BadCall{"call Canvas Probe.Add many", "the operation takes a number"},
                      BadCall{"call Canvas Probe.Toggle maybe", "the operation takes true or false"},
                      BadCall{"call Canvas Probe.Aim @Canvas/Gone", "no object at \"@Canvas/Gone\""},
                      BadCall{"call Canvas Probe.Bump 3", "Probe.Bump takes no argument"},
                      BadCall{"call Canvas Probe.Add", "Probe.Add takes an argument (int)"},
                      BadCall{"call Canvas Probe.SetLabel", "Probe.SetLabel takes an argument (text)"},
                      BadCall{"call Canvas Probe.Go Nowhere",
                              "the game failed: Scene 'Nowhere' couldn't be loaded"}));

struct ExpectCase {
    const char* line;
    int status;
    // Looked for one by one, so their order and the text between them are not checked.
    std::vector<std::string> err;  // parts of the report
};

class RunnerExpect : public RunnerTest, public ::testing::WithParamInterface<ExpectCase> {
   protected:
    void SetUp() override {
        RunnerTest::SetUp();
        // Stored before the script plays, one preference of each type, so that the `pref` checks
        // have an int, a float and a text to compare.
        Prefs::SetInt("Coins", 10);
        Prefs::SetFloat("Volume", 0.5f);
        Prefs::SetString("Name", "Ann Lee");
    }
};

TEST_P(RunnerExpect, HoldsOrReportsExpectedAndActual) {
    const ExpectCase& ec = GetParam();
    RunResult r = Play(std::string("frames 1\n") + ec.line + "\nframes 5\n");
    EXPECT_EQ(r.status, ec.status) << ec.line << "\n" << r.err;
    // 1 + 5 frames when the expectation holds, 1 when it stops the script.
    EXPECT_EQ(steps, ec.status == 0 ? 6 : 1);  // stops at the first failure
    if (ec.status != 0) {
        EXPECT_TRUE(Has(r.err, std::string("line 2: ") + ec.line)) << r.err;
    } else {
        // An expectation that holds must print nothing to the error output.
        EXPECT_EQ(r.err, "");
    }
    for (const std::string& part : ec.err)
        EXPECT_TRUE(Has(r.err, part)) << "missing: " << part << "\n" << r.err;
}

// `expect active` asks for the effective state: `Inner` has its own flag on but counts as inactive
// under an inactive parent. A missing object is status 2, since there is no state to compare,
// while a missing preference is an ordinary failure with status 1. `expect log` wants the whole
// line: "Probe awake" fails although "Probe awake on Canvas" was logged.
INSTANTIATE_TEST_SUITE_P(
    Table, RunnerExpect,
    ::testing::Values(
        ExpectCase{"expect scene Menu", 0, {}},
        ExpectCase{"expect scene Next", 1, {"  expected: Next\n", "  actual:   Menu\n"}},
        ExpectCase{"expect active Canvas/Panel false", 0, {}},
        ExpectCase{"expect active Canvas/Button true", 0, {}},
        ExpectCase{"expect active Canvas/Panel/Inner true",
                   1,
                   {"expected: true", "actual:   false (its own flag is on; a parent is inactive)"}},
        ExpectCase{"expect active Canvas/Nope true", 2, {"no object at \"Canvas/Nope\""}},
        ExpectCase{"expect pref Coins 10", 0, {}}, ExpectCase{"expect pref Volume 0.5", 0, {}},
        ExpectCase{"expect pref Name \"Ann Lee\"", 0, {}},
        ExpectCase{"expect pref Coins 12", 1, {"expected: \"12\"", "actual:   \"10\" (int)"}},
        ExpectCase{"expect pref Gems 1", 1, {"actual:   (no key \"Gems\")"}},
        ExpectCase{"expect no-pref Gems", 0, {}},
        ExpectCase{"expect no-pref Coins", 1, {"expected: no key \"Coins\"", "actual:   int \"10\""}},
        ExpectCase{"expect log \"Probe awake on Canvas\"", 0, {}},
        ExpectCase{"expect log \"Probe awake\"", 1, {"expected: \"Probe awake\"", "log lines; the last:"}}));

TEST_F(RunnerTest, ParseErrorsRunNothing) {
    RunResult r = Play("frames 3\nwiat 1\nexpect\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(steps, 0);
    // Both errors are reported, in line order. The text is compared whole, so adding a check to
    // the list of `expect` changes this string.
    EXPECT_EQ(r.err,
              "line 2: unknown command \"wiat\"\nline 3: expect: expect needs what to check: scene, active, "
              "text, pref, no-pref, log, sound, no-sound, coins, hit or painted\n");
}

TEST_F(RunnerTest, QuitStopsWithTheStatusSoFar) {
    // The last line would fail with status 1 if `quit` did not end the script before it.
    RunResult r = Play("frames 2\nquit\nexpect scene Nowhere\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(steps, 2);
    // A script without commands succeeds.
    EXPECT_EQ(Play("").status, 0);
}

TEST_F(RunnerTest, AFrameThatThrowsIsAScriptError) {
    // Throws from inside the first frame; the runner has to catch it and turn it into a report for
    // the line being run.
    FrameLoop::Hooks().render = [] { throw std::runtime_error("texture atlas is corrupt"); };
    RunResult r = Play("wait 1\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "line 1: wait 1: the game failed: texture atlas is corrupt\n");
}

TEST_F(RunnerTest, RefusesAFrameRateThatIsNotPositive) {
    // A rate of 0 has no frame length, as 1 / 0 is not finite, so it is refused before a frame
    // runs.
    RunResult r = Play("frames 1", {}, 0);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(Has(r.err, "frame rate")) << r.err;
}

TEST_F(RunnerTest, ClockSetsAndMovesTheWallClock) {
    const TimePoint start = *ParseAutomationDateTime("2024-03-01T10:00:00");
    ASSERT_EQ(Play("clock 2024-03-01T10:00:00").status, 0);
    // The clock keeps running from the set time; a test takes well under a minute.
    auto since = [&] {
        return std::chrono::duration_cast<std::chrono::seconds>(WallClock::Now() - start).count();
    };
    EXPECT_LT(since(), 60);
    EXPECT_GE(since(), 0);
    ASSERT_EQ(Play("clock +1.5").status, 0);
    // 1.5 hours are 5400 s. The shift adds to the time set by the earlier `Play`, so the clock
    // setting has to outlast a single script.
    EXPECT_GE(since(), 5400);
    EXPECT_LT(since(), 5400 + 60);
    ASSERT_EQ(Play("clock -2").status, 0);
    // Two hours back are 7200 s, which leaves the clock 1800 s before the start. Shifts add up
    // rather than replace one another.
    EXPECT_GE(since(), 5400 - 7200);
    EXPECT_LT(since(), 5400 - 7200 + 60);
}

}  // namespace
}  // namespace plumage::testing
