// The game binary as a player or a modder starts it: what reaches the console, and how it ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/content/json.h"
#include "platform/store/prefs.h"
#include "support/engine_support.h"
#include "support/game_spawn.h"

namespace plumage {
namespace {

namespace fs = std::filesystem;

using testing::ReadAll;

// Runs the real game binary as a child process, with its saves, script and output in a temporary
// folder of its own. A test prepares that folder, calls Start, then Wait, and reads the exit
// status and the two output files. The members content, scriptArg and stdinFile can be changed
// before Start to point the game elsewhere.
class GameProcess : public ::testing::Test {
   public:
    // The folder is declared before dir and data because members are initialised in the order of
    // declaration and both are made from it.
    const testing::TempFolder folder{"plumage-game"};
    const fs::path& dir = folder.path();
    const fs::path data = dir / "data";
    void SetUp() override { fs::create_directories(data); }
    void TearDown() override {
        // Still positive only when a test gave up before Wait saw the end. The check matters: kill
        // with -1 would signal every process this user may signal. The waitpid afterwards collects
        // the killed child, so no zombie is left behind.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        // A failed assertion can leave a test while the store is open, so it is closed here as
        // well.
        Prefs::Close();
    }

    // Starts the game headless with `script` (written to DIR/script.txt unless that is a folder).
    void Start(const std::string& script, std::vector<std::string> extra = {}) {
        // The temporary stream closes at the end of this statement, so the script is complete
        // before the game starts. If script.txt is a folder, the open fails without an exception
        // and the folder stays as it is.
        std::ofstream(dir / "script.txt") << script;
        std::vector<std::string> args = {PLUMAGE_BINARY_DIR "/src/plumage",
                                         "--headless",
                                         "--seed",
                                         "1",
                                         "--data-dir",
                                         data.string(),
                                         "--content",
                                         content.string(),
                                         "--script",
                                         scriptArg.empty() ? (dir / "script.txt").string() : scriptArg};
        // The extra arguments come last, after the standard ones.
        args.insert(args.end(), extra.begin(), extra.end());
        pid_ = testing::SpawnWithFiles(args, stdinFile, dir / "out.txt", dir / "err.txt");
        // An assertion here ends only Start and not the test that called it.
        ASSERT_GT(pid_, 0);
    }
    // Waits up to `seconds` for the game to end; its raw wait status.
    int Wait(int seconds = 20) {
        // Polls every 10 ms, so 20 seconds are 2000 tries. With WNOHANG, waitpid returns 0 while
        // the game still runs, which keeps a hanging game from hanging the test.
        int status = 0;
        for (int i = 0; i < seconds * 100; ++i) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                // The process is gone and its number may be used again, so it is forgotten before
                // TearDown could signal it.
                pid_ = -1;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "the game did not end";
        // As a wait status -1 does not read as a normal exit, so the WIFEXITED checks of the
        // callers stop the test. pid_ is kept, and TearDown ends the game.
        return -1;
    }
    // Reads the whole output file afresh every 10 ms, for about 20 seconds. Running out of time
    // gives false and no failure, so the caller has to assert the result.
    bool WaitForOutput(const std::string& part) {
        for (int i = 0; i < 2000; ++i) {
            if (ReadAll(dir / "out.txt").find(part) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    std::string Err() const { return ReadAll(dir / "err.txt"); }

    fs::path content = PLUMAGE_BINARY_DIR "/content";
    std::string scriptArg;                // "-": the script comes from `stdinFile`
    std::string stdinFile = "/dev/null";  // what the game reads as standard input
    pid_t pid_ = -1;
};

TEST_F(GameProcess, StopSignalsQuitCleanlyAndKeepTheSavedGame) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        // Each signal starts from an empty folder, so a dressesUnlocked found later was saved in
        // this round.
        fs::remove_all(data);
        Prefs::Open(data);
        Prefs::SetInt("coins", 120);
        // Closed before the game starts, so that the game opens a finished store.
        Prefs::Close();
        Start(
            "until-scene HomeScene 5\n"
            "call Canvas MenuManager.LoadScene DressUp\n"
            "until-scene DressUp 2\n"
            "call Canvas DressUpManager.RewardAds true\n"
            "dump\n"
            "wait 3600\n"
            "expect coins 1\n");
        // The dump comes after the reward, so once its text is out, the change to be saved has
        // been made and the script has only its long wait ahead.
        ASSERT_TRUE(WaitForOutput("\"dressesUnlocked\"")) << Err();
        ::kill(pid_, signal);
        const int status = Wait();
        // Without the handler the game dies of the signal, its store never closed.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        // The shell's convention for an end by signal: SIGTERM is 15 and gives 143, SIGINT gives
        // 130 and SIGHUP 129. The game exits normally with that number.
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal) << "a script cut short has not passed";
        const std::string name = signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "SIGHUP";
        EXPECT_NE(Err().find("stopped by " + name + "; the game was saved"), std::string::npos) << Err();
        // SQLite removes this file when the last connection closes properly, so one left behind
        // would mean an abrupt end.
        EXPECT_FALSE(fs::exists(data / "prefs.sqlite-wal")) << "the store was closed, its journal merged";
        ASSERT_TRUE(Prefs::Open(data));
        // The coins were written before the game started and dressesUnlocked while it ran, so old
        // and new values both survive.
        EXPECT_EQ(Prefs::GetInt("coins"), 120);
        EXPECT_TRUE(Prefs::HasKey("dressesUnlocked"));
        Prefs::Close();
    }
}

TEST_F(GameProcess, ProblemsReachTheConsoleWithTheirFile) {
    // prepare damages the folder or redirects the fixture's members before the start. Each text in
    // err must turn up somewhere on stderr, in whatever order.
    struct Case {
        const char* what;
        std::function<void(GameProcess&)> prepare;
        std::string script;
        int exitStatus;
        std::vector<std::string> err;  // parts of stderr
    };
    // The damage is done to a copy in the temporary folder, so the build's own content stays whole
    // for the other cases and tests.
    auto copyContent = [](GameProcess& t) {
        fs::copy(t.content, t.dir / "content", fs::copy_options::recursive);
        t.content = t.dir / "content";
    };
    // Status 0 means the game coped, as with the damaged store it moves aside. Status 2 covers a
    // start that is impossible, an unreadable script and a command that fails. The store that is a
    // pipe gives 3: the script runs with the warning banner showing, but the game could not be
    // saved.
    const std::vector<Case> cases = {
        {"a damaged saved game",
         [](GameProcess& t) { std::ofstream(t.data / "prefs.sqlite") << std::string(3000, 'x'); },
         "until-scene HomeScene 5\n",
         0,
         {"prefs.sqlite is not a readable preferences database", "moved it to", "prefs.sqlite.corrupt-"}},
        {"a broken home scene",
         [copyContent](GameProcess& t) {
             // The copy has to come first because it also repoints content; the write below would
             // otherwise hit the build's file.
             copyContent(t);
             // Valid JSON with a number where a name belongs, so the message can point at the
             // exact place, roots[0].name.
             std::ofstream(t.content / "scenes/HomeScene.json") << R"({"roots": [{"name": 3}]})";
         },
         "until-scene HomeScene 5\n",
         2,
         {"Can't load scene: scenes/HomeScene.json: at roots[0].name: expected a text",
          "; the game cannot start"}},
        {"a home scene that is a pipe",
         [copyContent](GameProcess& t) {
             copyContent(t);
             // mkfifo fails on a name that is taken, so the copied scene makes room first.
             fs::remove(t.content / "scenes/HomeScene.json");
             // Opening a pipe without a writer for reading normally blocks. The game has to notice
             // what it is beforehand, or Wait would run out of time.
             ASSERT_EQ(::mkfifo((t.content / "scenes/HomeScene.json").c_str(), 0600), 0);
         },
         "until-scene HomeScene 5\n",
         2,
         {"scenes/HomeScene.json: cannot be read: is a pipe"}},
        {"a content folder that is not there",
         [](GameProcess& t) { t.content = t.dir / "no-such-content"; },
         "until-scene HomeScene 5\n",
         2,
         {"content folder", "no-such-content", "does not exist"}},
        {"a content folder that is a file",
         [](GameProcess& t) {
             // Uses the name that copyContent gives its folder, so the loop's clean-up removes
             // this one too.
             std::ofstream(t.dir / "content") << "x";
             t.content = t.dir / "content";
         },
         "until-scene HomeScene 5\n",
         2,
         {"content folder", "is not a folder"}},
        {"a script that is a folder",
         [](GameProcess& t) {
             fs::remove(t.dir / "script.txt");
             // Start will try to write the script here and fail, so the game is handed a folder as
             // its script.
             fs::create_directories(t.dir / "script.txt");
         },
         "",
         2,
         {"cannot read script", "script.txt: is a folder, not a file"}},
        {"a saved game that is a pipe",
         [](GameProcess& t) { ASSERT_EQ(::mkfifo((t.data / "prefs.sqlite").c_str(), 0600), 0); },
         "until-scene HomeScene 5\nwait 0.1\nexpect active Services/SaveProblem/Banner true\n"
         "call Canvas MenuManager.LoadScene DressUp\nuntil-scene DressUp 2\n"
         "expect active Services/SaveProblem/Banner true\n",
         3,
         {"prefs.sqlite (it is a pipe, not a file)", "plumage: the game could not be saved"}},
        {"a script from an endless stream",
         [](GameProcess& t) {
             t.scriptArg = "-";
             // An endless run of zero bytes without a line break: only the limit on the length of
             // a line ends the reading.
             t.stdinFile = "/dev/zero";
         },
         "",
         2,
         {"cannot read script from standard input: line 1: longer than the 10000 characters"}},
        {"a scene load of a scene that is not there",
         [](GameProcess&) {},
         "until-scene HomeScene 5\ncall Canvas MenuManager.LoadScene Nowhere\n",
         2,
         {"line 2: call Canvas MenuManager.LoadScene Nowhere: there is no scene \"Nowhere\""}},
        {"a scene load of a path",
         [](GameProcess&) {},
         "until-scene HomeScene 5\ncall Canvas MenuManager.LoadSceneWithComingTransition scenes/DressUp\n",
         2,
         {"line 2: call Canvas MenuManager.LoadSceneWithComingTransition scenes/DressUp: \"scenes/DressUp\" "
          "is "
          "a path"}},
        {"a scene load of an empty name",
         [](GameProcess&) {},
         "until-scene HomeScene 5\ncall Canvas MenuManager.LoadScene \"\"\n",
         2,
         {"line 2: call Canvas MenuManager.LoadScene \"\": MenuManager.LoadScene needs a scene name"}},
        {"a scene load without a name",
         [](GameProcess&) {},
         "until-scene HomeScene 5\ncall Canvas MenuManager.LoadScene\n",
         2,
         {"line 2: call Canvas MenuManager.LoadScene: MenuManager.LoadScene takes an argument (text)"}},
        {"a screenshot into a pipe",
         [](GameProcess& t) { ASSERT_EQ(::mkfifo((t.dir / "shot.png").c_str(), 0600), 0); },
         "until-scene HomeScene 5\nscreenshot SHOT\n",
         2,
         {"line 2: screenshot", "shot.png: is a pipe, not a file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes away what an earlier case left, which may be a file, a folder or a pipe of the
        // same name. A leftover pipe, for example, would make the next mkfifo fail.
        fs::remove_all(data);
        fs::create_directories(data);
        fs::remove_all(dir / "content");
        fs::remove_all(dir / "script.txt");
        fs::remove(dir / "shot.png");
        // An earlier prepare may have changed these three members, so they go back to their
        // defaults before the next one runs.
        content = PLUMAGE_BINARY_DIR "/content";
        scriptArg.clear();
        stdinFile = "/dev/null";
        c.prepare(*this);
        std::string script = c.script;
        // The temporary folder is known only at run time, so the script table carries a
        // placeholder for the path of the picture.
        if (const size_t at = script.find("SHOT"); at != std::string::npos)
            script.replace(at, 4, (dir / "shot.png").string());
        Start(script);
        const int status = Wait();
        // Stops at the first case that did not exit by itself, since its process may still be
        // running and Start would overwrite pid_.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.exitStatus) << Err();
        for (const std::string& part : c.err) EXPECT_NE(Err().find(part), std::string::npos) << Err();
    }
}

// She stands in every scene, her blink and breath bound to her (an animator track that does not bind is
// a content error on the console), and `print` of her body shows one weight per blend shape.
TEST_F(GameProcess, EverySceneShowsTheHeroineWithoutAContentError) {
    const std::string body =
        "Stage/ChickHolder/AnimationHolder/chick_dressUp/grp_CHICK_CTRL/grp_chickMesh/chick_body01";
    // HomeScene stands first because the game arrives there by itself; the rest are loaded from
    // the scene before them.
    const std::vector<std::string> scenes = {"HomeScene",         "MakeUpSalon",
                                             "HairSalon",         "DressUp",
                                             "HireStylist",       "LikeDislikeFashionStylistChoice",
                                             "PhotoShootingScene"};
    std::string script;
    for (const std::string& scene : scenes) {
        if (scene != "HomeScene")
            script += "call Canvas MenuManager.LoadSceneWithComingTransition " + scene + "\n";
        // One print per scene, in the order of the list, so line n of the output belongs to
        // scenes[n]. The short wait gives the scene's animators time to run and report tracks that
        // do not bind.
        script += "until-scene " + scene + " 5\nwait 0.3\nprint " + body + "\n";
    }
    // The contest shows photos, not her: it only has to load cleanly.
    script +=
        "call Canvas MenuManager.LoadSceneWithComingTransition Contest\nuntil-scene Contest 5\nwait 0.3\n";
    Start(script, {"--fps", "15"});  // a few frames a second tell as much, and keep a sanitized run short
    const int status = Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << Err();
    // Content errors do not change the exit status checked above, so the console text is searched
    // as well.
    EXPECT_EQ(Err().find("Error"), std::string::npos) << Err();
    std::istringstream out(ReadAll(dir / "out.txt"));
    size_t printed = 0;
    for (std::string line; std::getline(out, line); ++printed) {
        const Json j = Json::parse(line);
        EXPECT_EQ(j["activeInHierarchy"], true) << scenes[printed];
        // Stays false unless a SkinnedMeshRenderer with exactly two blend shape weights is among
        // the components.
        bool weights = false;
        for (const Json& c : j["components"])
            if (c["type"] == "SkinnedMeshRenderer") weights = c["fields"]["blendShapeWeights"].size() == 2;
        EXPECT_TRUE(weights) << scenes[printed] << ": " << line;
    }
    // The loop checks only the lines that exist, so a scene that printed nothing shows up here.
    EXPECT_EQ(printed, scenes.size());
}

// However the game starts and however often the splash comes round again, the long-lived services
// exist once: one "Services" tree, one music track started, and the surviving objects after the tenth
// tour of every scene are those after the first.
TEST_F(GameProcess, LongLivedServicesExistOnceOverTenToursOfEveryScene) {
    // One tour goes through seven scenes and comes back to HomeScene by way of the splash, so a
    // whole number of tours starts and ends in the same place.
    std::string tour;
    for (const char* scene : {"MakeUpSalon", "HairSalon", "DressUp", "HireStylist",
                              "LikeDislikeFashionStylistChoice", "PhotoShootingScene", "Contest"})
        tour += std::string("call Canvas MenuManager.LoadScene ") + scene + "\nuntil-scene " + scene +
                " 5\nframes 2\n";
    tour += "call Canvas MenuManager.LoadScene Splash\nuntil-scene Splash 1\nuntil-scene HomeScene 5\n";
    // toHome is the piece of script that brings this kind of start to HomeScene, where the first
    // tour begins.
    struct Case {
        std::vector<std::string> args;
        std::string toHome;
    };
    const Case cases[] = {
        {{}, "until-scene HomeScene 5\n"},
        {{"--scene", "Splash"}, "until-scene HomeScene 5\n"},
        {{"--scene", "DressUp"}, "call Canvas MenuManager.LoadScene HomeScene\nuntil-scene HomeScene 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "the splash" : c.args[1]);
        // The starts share no saved game, so what one of them stored cannot change the next.
        fs::remove_all(data);
        // The first tree and dump follow one tour, and nine more tours run before the second pair,
        // which makes ten in all.
        std::string script = c.toHome + tour + "tree\ndump\n";
        for (int i = 1; i < 10; ++i) script += tour;
        script += "tree\ndump\n";
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--fps", "15"});
        Start(script, args);
        const int status = Wait(300);  // ten tours of the real salons, slow under the sanitizers
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0) << Err();
        std::istringstream out(ReadAll(dir / "out.txt"));
        std::vector<Json> surviving;
        int music = 0;
        // The output mixes two kinds of line: tree prints an object with "surviving", dump one
        // with "sounds".
        for (std::string line; std::getline(out, line);) {
            const Json j = Json::parse(line);
            if (j.contains("surviving")) {
                int services = 0;
                for (const Json& root : j["surviving"]) services += root["name"] == "Services";
                // Nothing is stored yet when the first tree is read, which is how the message
                // knows whether this is tour 1 or 10.
                EXPECT_EQ(services, 1) << "after tour " << (surviving.empty() ? 1 : 10);
                surviving.push_back(j["surviving"]);
            } else {
                // A dump lists what was heard since the dump before it, so the two together cover
                // the run and their sum is the number of times the music started.
                for (const Json& sound : j["sounds"]) music += sound == "background";
            }
        }
        // Asserted because the comparison below reads both entries.
        ASSERT_EQ(surviving.size(), 2u);
        // Compares the whole trees, fields included, so a value that drifts from tour to tour
        // fails too. A failure prints only the sizes, as the trees are long.
        EXPECT_TRUE(surviving[0] == surviving[1])
            << "the surviving objects changed: " << surviving[0].dump().size() << " characters of tree, then "
            << surviving[1].dump().size();
        // Holds for all three starts, including the one in DressUp, which meets the splash only at
        // the end of the first tour.
        EXPECT_EQ(music, 1);
    }
}

}  // namespace
}  // namespace plumage
