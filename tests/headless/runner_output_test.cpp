/*
 * Checks what a headless script reports: JSON lines from print, tree, dump and locate, error text
 * that starts with the line number, and the screenshot file. The tests prepare objects or hooks,
 * pass a script to Play and compare its status, its output and the input events the frames
 * received. Many outputs and messages are compared exactly, so wording, key order and spacing are
 * part of what is held fixed. Status 1 stands for an unmet expectation, status 2 for a command
 * that could not be carried out.
 */
#include <sys/stat.h>

#include "platform/base/screen.h"
#include "platform/render/png.h"
#include "runner_fixture.h"

namespace plumage::testing {
namespace {

// Parsing throws on a line that is not complete JSON, so this also checks that an answer never
// spreads over several lines.
std::vector<Json> Lines(const std::string& out) {
    std::vector<Json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return lines;
}

// Keys come in the order Json iterates them. The expected lists are not alphabetical, so Json has
// to keep the order in which the keys were written.
std::vector<std::string> Keys(const Json& j) {
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    return keys;
}

TEST_F(RunnerTest, PrintShowsFlagsComponentsAndTheirDescribedFields) {
    // The call must work although Panel is inactive. Its Probe has no fields set in the scene, so
    // the counter goes from 0 to 7; the call prints nothing, which leaves one line.
    RunResult r = Play("call Canvas/Panel Probe.Add 7\nprint Canvas/Panel\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 1u);
    const Json& j = lines[0];
    EXPECT_EQ(Keys(j),
              (std::vector<std::string>{"name", "path", "active", "activeInHierarchy", "components"}));
    EXPECT_EQ(j["name"], "Panel");
    EXPECT_EQ(j["path"], "Canvas/Panel");
    EXPECT_EQ(j["active"], false);
    EXPECT_EQ(j["activeInHierarchy"], false);
    ASSERT_EQ(j["components"].size(), 2u);
    // The scene lists just a Probe for Panel; the Transform comes with the object and stands
    // first.
    EXPECT_EQ(j["components"][0]["type"], "Transform");
    EXPECT_EQ(j["components"][0]["fields"]["scale"], Json::parse("[1, 1, 1]"));
    const Json& probe = j["components"][1];
    EXPECT_EQ(probe["type"], "Probe");
    EXPECT_EQ(probe["enabled"], true);
    EXPECT_EQ(probe["fields"], Json::parse(R"({"counter": 7, "label": "", "speed": 1.5})"));
}

TEST_F(RunnerTest, PrintAddsWhatDrawingShows) {
    AddPlayButton()->interactable = false;
    RunResult r = Play("print Ui/Play\nprint Ui/Play/Label\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Keys(lines[0]),
              (std::vector<std::string>{"name", "path", "active", "activeInHierarchy", "components",
                                        "screenRect", "image", "interactable"}));
    // The rectangle is x, y, width and height, not two corners.
    EXPECT_EQ(lines[0]["screenRect"], Json::parse("[80, 180, 40, 40]"));
    EXPECT_TRUE(lines[0]["image"].is_null());  // a plain filled rectangle
    EXPECT_EQ(lines[0]["interactable"], false);
    EXPECT_EQ(lines[1]["text"], "Play");
}

TEST_F(RunnerTest, PrintOfAnUnknownPathIsAScriptError) {
    RunResult r = Play("print Canvas/Panel/Nope/Deeper");
    EXPECT_EQ(r.status, 2);
    // The message names the deepest object that was found and the first name that failed, so
    // "Deeper" is not mentioned on its own.
    EXPECT_EQ(r.err,
              "line 1: print Canvas/Panel/Nope/Deeper: no object at \"Canvas/Panel/Nope/Deeper\" "
              "(\"Canvas/Panel\" has no child \"Nope\")\n");
    EXPECT_EQ(r.out, "");
}

TEST_F(RunnerTest, TreeShowsTheActiveAndSurvivingRoots) {
    auto keep = std::make_unique<GameObject>("Music");
    keep->AddComponent<Probe>();
    DontDestroyOnLoad(World::Instance().activeScene().AddRoot(std::move(keep)));
    Destroy(At("Canvas/Button"));  // waiting for the frame end: already left out

    RunResult r = Play("tree\ntree Canvas/Panel\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u);
    const Json& all = lines[0];
    EXPECT_EQ(all["scene"], "Menu");
    // Canvas and Switcher remain. Music was added to the same scene, but DontDestroyOnLoad moves
    // it out of the roots and into "surviving".
    ASSERT_EQ(all["roots"].size(), 2u);
    const Json& canvas = all["roots"][0];
    EXPECT_EQ(Keys(canvas), (std::vector<std::string>{"name", "active", "components", "children"}));
    EXPECT_EQ(canvas["name"], "Canvas");
    EXPECT_EQ(canvas["components"], Json::parse(R"(["Transform", "Probe"])"));
    ASSERT_EQ(canvas["children"].size(), 1u);
    EXPECT_EQ(canvas["children"][0]["name"], "Panel");
    EXPECT_EQ(all["roots"][1]["components"], Json::parse(R"(["Transform", "SceneSwitcher"])"));
    ASSERT_EQ(all["surviving"].size(), 1u);
    EXPECT_EQ(all["surviving"][0]["name"], "Music");

    // Given a path, tree prints that node alone, without the scene wrapper. "active" is the
    // object's own flag: Inner shows true although its parent Panel is off.
    EXPECT_EQ(lines[1],
              Json::parse(R"({"name": "Panel", "active": false, "components": ["Transform", "Probe"],
        "children": [{"name": "Inner", "active": true, "components": ["Transform"], "children": []}]})"));
}

TEST_F(RunnerTest, PrintDataShowsTheAssetsFields) {
    RunResult r = Play("print data:palette\nprint data:palette\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], Json::parse(R"({"name": "palette", "path": "palette", "type": "TestPalette",
        "fields": {"colors": ["#ffccdd", "#ccffee"], "price": 40}})"));
    // The second print shows the one shared, loaded asset, changes included.
    Assets::Data<TestPalette>("palette")->price = 55;
    r = Play("print data:palette");
    EXPECT_EQ(Lines(r.out)[0]["fields"]["price"], 55);
}

// One asset has a field of the wrong type and the other has no file at all. Both must end as
// script errors that name the file, not as exceptions leaving Run.
TEST_F(RunnerTest, PrintDataOfABadOrMissingAssetIsAScriptError) {
    RunResult r = Play("print data:broken");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(Has(r.err, "line 1: print data:broken: data asset \"broken\": ")) << r.err;
    EXPECT_TRUE(Has(r.err, "data/broken.json")) << r.err;
    r = Play("print data:nothing");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(Has(r.err, "data/nothing.json")) << r.err;
}

TEST_F(RunnerTest, DumpIsOneLineWithTheStateAndWhatHappenedSinceTheLastDump) {
    Prefs::SetInt("Coins", 10);
    Prefs::SetFloat("Volume", 0.25f);
    Prefs::SetString("Name", "Ann");
    int soundCalls = 0;
    AutomationHooks hooks;
    hooks.gameState = [] { return Json{{"lastScene", "Splash"}, {"coins", 10}}; };
    // Answers with the click on the first call only, so the runner has to ask exactly once per
    // dump; a second question within one dump would lose the sound.
    hooks.soundsSinceLastDump = [&soundCalls] {
        return ++soundCalls == 1 ? Json::array({"click"}) : Json::array();
    };
    RunResult r = Play("frames 3\ndump\ncall Canvas Probe.Say \"second line\"\ndump\n", std::move(hooks));
    ASSERT_EQ(r.status, 0) << r.err;
    // Two dumps make two lines: neither `frames` nor `call` adds output of its own.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2);
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u);
    const Json& d = lines[0];
    EXPECT_EQ(Keys(d), (std::vector<std::string>{"t", "frame", "scene", "lastScene", "timeScale", "coins",
                                                 "itemsUsed", "prefs", "log", "sounds", "analytics"}));
    EXPECT_NEAR(d["t"].get<double>(), 3.0 / 60, 1e-5);
    EXPECT_EQ(d["frame"], 3);
    EXPECT_EQ(d["scene"], "Menu");
    EXPECT_EQ(d["lastScene"], "Splash");
    EXPECT_EQ(d["timeScale"], 1.0);
    EXPECT_EQ(d["coins"], 10);
    EXPECT_TRUE(d["itemsUsed"].is_null());  // the game state did not say
    // 0.25 is exact in binary, so the float pref compares equal to the parsed number.
    EXPECT_EQ(d["prefs"], Json::parse(R"({"Coins": 10, "Name": "Ann", "Volume": 0.25})"));
    // Json treats 10 and 10.0 as equal, so the integer kind needs a check of its own.
    EXPECT_TRUE(d["prefs"]["Coins"].is_number_integer());
    // Both lines were written while SetUp loaded the scene, before the runner existed: the first
    // dump reaches back to everything logged since the reset.
    EXPECT_EQ(d["log"], Json::parse(R"(["Probe awake on Canvas", "Scene loaded: Menu"])"));
    EXPECT_EQ(d["sounds"], Json::parse(R"(["click"])"));
    EXPECT_EQ(d["analytics"], Json::array());  // no hook

    // The first dump used up the earlier lines, so just the one written by Probe.Say is left.
    EXPECT_EQ(lines[1]["log"], Json::parse(R"(["second line"])"));
    EXPECT_EQ(lines[1]["sounds"], Json::array());
}

TEST_F(RunnerTest, DumpWithoutHooksShowsNullsAndEmptyLists) {
    RunResult r = Play("dump");
    ASSERT_EQ(r.status, 0) << r.err;
    const Json d = Lines(r.out).at(0);
    // d is const, so these lookups need the keys to be there: a value the build cannot tell is
    // written as null, while a missing list of sounds is written as an empty one.
    EXPECT_TRUE(d["lastScene"].is_null());
    EXPECT_TRUE(d["coins"].is_null());
    EXPECT_EQ(d["prefs"], Json::object());
    EXPECT_EQ(d["sounds"], Json::array());
}

// One row of the table: line serves both as the script and as its echo in the error, and message
// is the part that names what is needed.
struct MissingHook {
    const char* line;
    const char* message;
};

// A class of its own, because a test with parameters cannot share the plain RunnerTest suite; it
// keeps the same SetUp and Play.
class RunnerMissingHook : public RunnerTest, public ::testing::WithParamInterface<MissingHook> {};

TEST_P(RunnerMissingHook, IsAScriptErrorSayingWhatTheBuildLacks) {
    RunResult r = Play(GetParam().line);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, std::string("line 1: ") + GetParam().line + ": " + GetParam().message +
                         ", which this build does not have yet\n");
    // The command must be refused before a single frame has run.
    EXPECT_EQ(steps, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunnerMissingHook,
    ::testing::Values(MissingHook{"ads rewarded ready", "ads needs the simulated ad provider"},
                      MissingHook{"expect sound click", "expect sound needs the audio"},
                      MissingHook{"expect no-sound click", "expect no-sound needs the audio"},
                      MissingHook{"expect coins 3", "expect coins needs the game state"}));

TEST_F(RunnerTest, TapPressesForOneFrameThenReleasesAndClicksTheButton) {
    AddPlayButton();
    // A tap runs two frames by itself, one with the press and one with the release. A bare press
    // only queues its event, so it takes the `frames 1` after it to be seen.
    RunResult r = Play("tap Ui/Play\npress 5 6\nframes 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(events, (std::vector<std::string>{"press 100 200", "frame", "release 100 200", "frame",
                                                "press 5 6", "frame"}));
    // The scene gives the Canvas probe a counter of 2, and the one click adds 1.
    EXPECT_EQ(ProbeAt("Canvas")->counter, 2 + 1);  // the event system clicked the button once
}

TEST_F(RunnerTest, LocatePrintsWhereTapWouldPressAndPressesNothing) {
    AddPlayButton();
    RunResult r = Play("locate Ui/Play\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "{\"path\":\"Ui/Play\",\"x\":100.0,\"y\":200.0}\n");
    // Not even a "frame" entry: locate answers without running a frame.
    EXPECT_TRUE(events.empty());
}

TEST_F(RunnerTest, TapOnAnObjectOffScreenIsAScriptError) {
    AddPlayButton();
    for (const char* command : {"tap", "locate"}) {
        for (const char* path : {"Canvas/Panel", "Canvas"}) {  // inactive; a world object with no camera
            RunResult r = Play(std::string(command) + " " + path);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err, std::string("line 1: ") + command + " " + path + ": \"" + path +
                                 "\" is not on screen\n");
        }
    }
    // Four refused commands, and none of them ran a frame or sent a press.
    EXPECT_TRUE(events.empty());
}

TEST_F(RunnerTest, DragMovesOncePerFrameToTheOffset) {
    AddPlayButton();
    // At 60 fps, 0.05 s is 3 frames, so each move covers a third of the offset, (10, -20): from
    // (100, 200) to (110, 180), (120, 160) and (130, 140). The press has a frame of its own before
    // the moves and the release one after them, five in all.
    RunResult r = Play("drag Ui/Play 30 -60 0.05");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(events,
              (std::vector<std::string>{"press 100 200", "frame", "move 110 180", "frame", "move 120 160",
                                        "frame", "move 130 140", "frame", "release 130 140", "frame"}));
}

TEST_F(RunnerTest, HooksAnswerTheirCommandsAndReportTheirErrors) {
    AutomationHooks hooks;
    std::vector<std::string> calls;
    // Returning false makes the command a script error, and the text put in error ends the message
    // after the echoed line.
    hooks.ads = [&calls](const std::string& kind, const std::string& verb, std::string& error) {
        calls.push_back(kind + " " + verb);
        if (verb == "watch") {
            error = "no rewarded video is loaded";
            return false;
        }
        return true;
    };
    hooks.soundPlayed = [](const std::string& name) { return name == "click"; };
    hooks.gameState = [] { return Json{{"coins", 5}}; };
    // Play takes the hooks by value, so each script gets a copy and this set can be used again.
    // The copies still write to the same calls vector, which the lambda holds by reference.
    auto play = [&](const std::string& script) { return Play(script, hooks); };

    EXPECT_EQ(
        play("ads interstitial ready\nexpect sound click\nexpect no-sound tada\nexpect coins 5\n").status, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"interstitial ready"}));

    RunResult r = play("ads rewarded watch");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "line 1: ads rewarded watch: no rewarded video is loaded\n");
    // From here on the hooks do answer, but not as the script expects, so the status is 1 and the
    // report shows expected and actual on lines of their own.
    r = play("expect sound tada");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "line 1: expect sound tada\n  expected: tada played\n  actual:   not played\n");
    r = play("expect no-sound click");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "line 1: expect no-sound click\n  expected: click silent\n  actual:   played\n");
    r = play("expect coins 6");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "line 1: expect coins 6\n  expected: 6\n  actual:   5\n");
}

TEST_F(RunnerTest, ExpectTextReadsTheTextComponent) {
    AddPlayButton();
    EXPECT_EQ(Play("expect text Ui/Play/Label Play").status, 0);
    RunResult r = Play("expect text Ui/Play/Label \"Stop\"");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "line 1: expect text Ui/Play/Label \"Stop\"\n  expected: \"Stop\"\n  actual:   \"Play\"\n");
    // The text sits on the child Label, not on the button. An object without text is an unmet
    // expectation with status 1, not a script error, since the object itself exists.
    r = Play("expect text Ui/Play \"Stop\"");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Has(r.err, "actual:   (no text on \"Ui/Play\")")) << r.err;
}

TEST_F(RunnerTest, KeyBackReachesTheNextFrame) {
    // The key is only queued by its command; the frame after it is what delivers it.
    ASSERT_EQ(Play("key back\nframes 1\n").status, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"back", "frame"}));
}

TEST_F(RunnerTest, ScreenshotWritesTheLastFrameDrawn) {
    AddPlayButton();
    const std::filesystem::path shot = content / "shot.png";
    // A frame has to run first so that there is a drawn picture to save.
    RunResult r = Play("frames 1\nscreenshot " + shot.string() + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string error;
    // Reading the file back shows that it is a complete PNG; its size is compared with the screen,
    // its pixels are not looked at.
    std::optional<PixelImage> image = LoadPng(shot, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, Screen::width);
    EXPECT_EQ(image->height, Screen::height);

    const std::string bad = (content / "no" / "such" / "a.png").string();
    // This runner has drawn no frame, yet the error must still be about the missing folder, which
    // is not created on the way.
    r = Play("screenshot " + bad);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "line 1: screenshot " + bad + ": cannot write " + bad + ": the folder " +
                         (content / "no" / "such").string() + " does not exist\n");
}

// A pipe or a folder in the way is refused at once; neither is touched.
TEST_F(RunnerTest, ScreenshotOnlyReplacesARegularFile) {
    // The local folder hides the fixture's member of the same name; content still refers to the
    // fixture's folder.
    const std::filesystem::path pipe = content / "pipe.png", folder = content / "folder.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directories(folder / "inside");
    for (const auto& [target, kind] : {std::pair{pipe, "a pipe"}, std::pair{folder, "a folder"}}) {
        RunResult r = Play("frames 1\nscreenshot " + target.string() + "\n");  // a pipe would block here
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "line 2: screenshot " + target.string() + ": cannot write " + target.string() +
                             ": is " + kind + ", not a file\n");
    }
    // The pipe must still be a pipe and the folder must still hold its child, so the refusal may
    // not remove or rename over either of them.
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "inside"));
}

}  // namespace
}  // namespace plumage::testing
