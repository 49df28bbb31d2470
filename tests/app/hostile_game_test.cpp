// The whole game against hostile content, stored values and stores: each case ends in a clear message
// and a game that plays on (or, for content it cannot play, a refusal to start), soon and within a
// bounded amount of memory. One process a case, timed and measured.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/prefs.h"
#include "support/engine_support.h"
#include "support/game_spawn.h"
#include "support/small_disk.h"

namespace plumage {
namespace {

namespace fs = std::filesystem;

#if defined(PLUMAGE_SANITIZED)
constexpr double kSlower = 4;  // a sanitized game runs and keeps this much more
#else
constexpr double kSlower = 1;
#endif
// Over a clean start of the same game: what handling the hostile input may cost.
constexpr double kExtraSeconds = 1.0 * kSlower;
// Kilobytes, to match what Linux reports in ru_maxrss: 262144 in a plain build and 1048576 in a
// sanitized one.
constexpr long kMemoryKb = static_cast<long>(256 * 1024 * kSlower);

using testing::ReadAll;

// Writes `bytes` in place of `file` without touching the file it was linked to.
void Replace(const fs::path& file, const std::string& bytes) {
    // Taking the error code keeps remove from throwing, so a file that does not exist yet is
    // simply created. Opening the old name for writing instead would truncate the data shared
    // through the hard link, and so spoil the built content for the other cases.
    std::error_code ec;
    fs::remove(file, ec);
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the caller goes on to start the game.
    std::ofstream(file, std::ios::binary) << bytes;
}

// Reads the whole file, lets `change` alter the bytes in memory and writes them to a fresh file
// through Replace. An ASSERT that fails inside `change` leaves only the lambda: the failure is
// recorded, and the bytes are still written back as they stand.
void Edit(const fs::path& file, const std::function<void(std::string&)>& change) {
    std::string bytes = ReadAll(file);
    change(bytes);
    Replace(file, bytes);
}

// Plays to the home scene and into the dress-up salon; `dump` shows the balance.
constexpr const char* kPlay =
    "until-scene HomeScene 10\nwait 0.6\ncall Canvas MenuManager.LoadScene DressUp\nuntil-scene DressUp 5\n"
    "wait 0.3\ndump\n";
// The dress-up salon does not load: the player stays home and goes to the hair salon instead.
constexpr const char* kPlayAround =
    "until-scene HomeScene 10\nwait 0.6\ncall Canvas MenuManager.LoadScene DressUp\nwait 0.5\n"
    "expect scene HomeScene\ncall Canvas MenuManager.LoadScene HairSalon\nuntil-scene HairSalon 5\nwait 0.3\n"
    "dump\n";

// Sets both the script and the exit status a case expects: Plays and PlaysAround want 0,
// PlaysUnsaved wants 3, and Refused wants 2 with "cannot start" on stderr. Only PlaysAround uses
// the script that goes on to the hair salon.
enum class End { Plays, PlaysAround, PlaysUnsaved, Refused };

// What one run of the game left behind, copied out of the files because the next run in the same
// folder overwrites them. A status still at -1 means that no process was started.
struct GameRun {
    int status = -1;     // exit status, or 128 + signal
    double seconds = 0;  // of processor time
    long maxRssKb = 0;
    std::string out, err, log;
};

struct Hostile {
    // A bare pointer, so the text must outlive the case: either a literal or a string kept in a
    // static vector. It becomes part of the test's name, where GoogleTest takes only letters,
    // digits and underscores.
    const char* name;
    End end;
    const char* message;  // a piece of what stderr or log.txt must say; "" when nothing need be said
    // Called after the clean run and before the hostile one. It may damage the content, the data
    // folder or both; the clean run has a data folder of its own but shares the content.
    std::function<void(const fs::path& content, const fs::path& data)> make;
    std::vector<std::string> args = {};
};

// GoogleTest builds a new fixture for each case, so damage done to one folder never reaches
// another case.
class HostileGame : public ::testing::TestWithParam<Hostile> {
   protected:
    // Declared first because the two paths below are built from it, and members are initialized in
    // the order of declaration.
    const testing::TempFolder folder{"plumage-hostile"};
    const fs::path content = folder.path() / "content";
    const fs::path data = folder.path() / "data";

    // Hard links cannot cross file systems, so the temporary folder has to be on the same one as
    // the build folder; otherwise the copy throws and the case fails here.
    void SetUp() override {
        // A copy of the content made of links: cases replace files, never write into them.
        fs::copy(PLUMAGE_BINARY_DIR "/content", content,
                 fs::copy_options::recursive | fs::copy_options::create_hard_links);
        fs::create_directories(data);
    }

    // Starts the game as a child process, polls until it ends and gathers its status, costs and
    // output. The script and output files have fixed names in the case's folder, so runs must
    // follow one another.
    GameRun Play(const fs::path& dataDir, const std::string& script, const std::vector<std::string>& extra) {
        std::ofstream(folder.path() / "script.txt") << script;
        // The seed is the same for both runs of a case, which keeps the clean run a fair measure
        // for the hostile one.
        std::vector<std::string> args = {PLUMAGE_BINARY_DIR "/src/plumage",
                                         "--headless",
                                         "--seed",
                                         "3",
                                         "--data-dir",
                                         dataDir.string(),
                                         "--content",
                                         content.string(),
                                         "--script",
                                         (folder.path() / "script.txt").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        GameRun run;
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid =
            testing::SpawnWithFiles(args, "/dev/null", folder.path() / "out.txt", folder.path() / "err.txt");
        // An EXPECT followed by a plain return, since the ASSERT macros work only in functions
        // that return void.
        EXPECT_GT(pid, 0);
        if (pid <= 0) return run;
        int status = 0;
        rusage usage{};
        while (true) {
            // With WNOHANG this gives 0 while the game still runs. wait4 also fills in the usage
            // of this one child, where getrusage would add up all the children waited for so far.
            const pid_t done = wait4(pid, &status, WNOHANG, &usage);
            if (done == pid) break;
            // Wall time is right for this limit: a game blocked on something, such as a pipe
            // nobody writes to, spends hardly any processor time and would never reach a limit on
            // that.
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) {
                ::kill(pid, SIGKILL);
                // Waits for the killed child so that no zombie stays behind. Its status then
                // becomes 128 + 9 = 137, which the test also counts as a crash.
                wait4(pid, &status, 0, &usage);
                ADD_FAILURE() << "the game did not end within 60 s";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Processor time, not the wall's: what the game spent, whatever else the machine runs.
        auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
        run.seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
        // Folds both kinds of ending into one number: an exit with 2 stays 2, while a segmentation
        // fault, signal 11, becomes 139. The test can then tell a crash by a status of 128 or
        // more.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.maxRssKb = usage.ru_maxrss;
        run.out = ReadAll(folder.path() / "out.txt");
        run.err = ReadAll(folder.path() / "err.txt");
        // The log is looked for in the data folder of this run, so the clean run's lines cannot
        // pass for the hostile run's message.
        run.log = ReadAll(dataDir / "log.txt");
        return run;
    }
};

// Runs the game twice, first clean and then on the hostile input, and compares the two. Time,
// output and memory are bounded relative to the clean run, so the limits follow the speed of the
// machine and the size of the content.
TEST_P(HostileGame, EndsInAMessageAndAPlayableGameSoonAndSmall) {
    const Hostile& c = GetParam();
    const char* script = c.end == End::PlaysAround ? kPlayAround : kPlay;
    // The same game, untouched, on a fresh folder: the measure of "soon".
    const fs::path cleanData = folder.path() / "clean";
    fs::create_directories(cleanData);
    // In the clean run the dress-up salon does load, so the line expecting the player to be still
    // at home has to go. kPlay has no such line and passes through unchanged.
    std::string cleanScript = script;
    const std::string stays = "expect scene HomeScene\n";
    if (const size_t at = cleanScript.find(stays); at != std::string::npos)
        cleanScript.erase(at, stays.size());
    const GameRun clean = Play(cleanData, cleanScript, {});
    // Fatal, because without a good clean run there is nothing to measure the hostile one against.
    ASSERT_EQ(clean.status, 0) << clean.err;

    // Has to follow the clean run: both runs read the same content folder, and damaging it earlier
    // would spoil the measure.
    c.make(content, data);
    const GameRun run = Play(data, script, c.args);
    SCOPED_TRACE("stderr: " + run.err.substr(0, 3000));
    // Fatal, and ahead of the other checks, so a crash or a timeout is reported as such and not as
    // a row of wrong statuses and missing messages.
    ASSERT_LT(run.status, 128) << "the game crashed";
    if (c.end == End::Refused) {
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("cannot start"), std::string::npos);
    } else {
        // Saving that failed is said in the status too.
        EXPECT_EQ(run.status, c.end == End::PlaysUnsaved ? 3 : 0);
        // The balance in the dump shows that the script was played to its end. The pattern takes a
        // minus sign so that a negative balance is found and then fails the check below, instead
        // of passing for a missing one.
        std::smatch coins;
        ASSERT_TRUE(std::regex_search(run.out, coins, std::regex("\"coins\":(-?[0-9]+)"))) << run.out;
        EXPECT_GE(std::stoll(coins[1]), 0);
    }
    // An empty message skips the check. Otherwise the text may be in either place, stderr or the
    // log.
    if (*c.message) {
        const bool said =
            run.err.find(c.message) != std::string::npos || run.log.find(c.message) != std::string::npos;
        EXPECT_TRUE(said) << "no \"" << c.message << "\" in stderr or log.txt:\n" << run.log.substr(0, 3000);
    }
    // Said in a few lines, not with the hostile input itself.
    EXPECT_LE(run.err.size() + run.log.size(), clean.err.size() + clean.log.size() + 64 * 1024);
    EXPECT_LE(run.seconds, clean.seconds + kExtraSeconds) << "a clean start took " << clean.seconds << " s";
    std::printf("hostile: %s: %.2f s of processor (clean %.2f), %ld kB (clean %ld), status %d\n", c.name,
                run.seconds, clean.seconds, run.maxRssKb, clean.maxRssKb, run.status);
    // The larger of two limits, in kB for a plain build. With a clean start at 100000 the fixed
    // 262144 holds, since 100000 + 65536 is less; with one at 300000 the limit rises to 365536.
    EXPECT_LE(run.maxRssKb, std::max(kMemoryKb, clean.maxRssKb + kMemoryKb / 4))
        << "a clean start kept " << clean.maxRssKb << " kB";
}

// {"name": "N", "children": [ ... ]} `levels` deep.
std::string Nested(int levels) {
    // Nested(2) gives {"name": "N", "children": [{"name": "N", "children": []}]}. The openings
    // come first and are then closed by as many endings, with no recursion here however many
    // levels are asked for.
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"name": "N", "children": [)";
    for (int i = 0; i < levels; ++i) s += "]}";
    return s;
}

// A child of the home scene's canvas, put first among its children.
void AddToHomeCanvas(const fs::path& content, const std::string& child) {
    Edit(content / "scenes/HomeScene.json", [&](std::string& s) {
        // Finds the first list of children in the file, so the canvas must be the first object
        // there that has one, written with exactly this spacing.
        const size_t at = s.find("\"children\": [");
        ASSERT_NE(at, std::string::npos);
        // 13 is the length of the text searched for, so the child lands right after the bracket.
        // The comma added behind it means that the list must already hold a child, or the result
        // would not be valid JSON.
        s.insert(at + 13, child + ",");
    });
}

// Replaces only the first place where `from` occurs. The text must match the scene file to the
// letter, spaces included; if it does not, the case fails and names the text it looked for.
void InScene(const fs::path& content, const char* scene, const std::string& from, const std::string& to) {
    Edit(content / "scenes" / (std::string(scene) + ".json"), [&](std::string& s) {
        const size_t at = s.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        s.replace(at, from.size(), to);
    });
}

// Every value of `"key":` up to the first of `ends` becomes `value`.
void ReplaceValues(std::string& s, const std::string& key, const char* ends, const std::string& value) {
    const std::string head = "\"" + key + "\":";
    // Each search starts behind the value just written, so the loop cannot find `key` inside its
    // own replacement and always moves forward.
    for (size_t at = s.find(head); at != std::string::npos;
         at = s.find(head, at + head.size() + value.size())) {
        const size_t from = at + head.size();
        // Starts one character into the value, and the ending character itself is kept. With ends
        // ",}" and the value 4294967295, `"count": 24,` becomes `"count":4294967295,`.
        const size_t to = s.find_first_of(ends, from + 1);
        if (to == std::string::npos) return;
        s.replace(from, to - from, value);
    }
}

// Builds a PNG of a few dozen bytes that declares any size but holds no picture data. At 1000000
// by 1000000 with four bytes a pixel, a decoder that believed the header would ask for about 4 TB.
std::string Png(uint32_t width, uint32_t height) {
    // Signature and a header chunk declaring the size; CRCs left wrong on purpose is another case.
    std::string s = "\x89PNG\r\n\x1a\n";
    // PNG stores its numbers with the highest byte first: 4097 becomes 00 00 10 01.
    auto be = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    // The length 5 is passed because the literal holds zero bytes, at the first of which a plain C
    // string would end. The bytes give 8 bits a channel and colour with alpha.
    std::string ihdr = "IHDR" + be(width) + be(height) + std::string("\x08\x06\x00\x00\x00", 5);
    // A chunk is its length, its type, its data and a checksum. The length counts only the data: 4
    // for the width, 4 for the height and 5 for the rest make 13. Four zero bytes fill the
    // checksum's place.
    s += be(13) + ihdr + be(0);
    s += be(0) + "IEND" + be(0);
    return s;
}

const fs::path kPicture = "art/scenes/title_logo.png";
const fs::path kMesh = "meshes/heroine/chick_eyebrows.gltf";

// Damage to what the first scene needs is expected to end in a refusal, and damage to the dress-up
// scene in a detour to the hair salon. For a broken picture, mesh, font or sound the game is
// expected to play on.
std::vector<Hostile> ContentCases() {
    std::vector<Hostile> v = {
        {"home_scene_truncated", End::Refused, "scenes/HomeScene.json",
         [](const fs::path& c, const fs::path&) {
             Edit(c / "scenes/HomeScene.json", [](std::string& s) { s.resize(s.size() / 2); });
         }},
        {"home_scene_syntax_error", End::Refused, "not valid JSON",
         [](const fs::path& c, const fs::path&) { InScene(c, "HomeScene", "\"roots\": [", "\"roots\" [,"); }},
        {"home_scene_10000_deep", End::Refused, "nested deeper than 1024 levels",
         [](const fs::path& c, const fs::path&) { AddToHomeCanvas(c, Nested(10000)); }},
        {"home_scene_wrong_type", End::Refused, "scenes/HomeScene.json",
         [](const fs::path& c, const fs::path&) {
             InScene(c, "HomeScene", "\"firstStartReward\": 200", "\"firstStartReward\": \"lots\"");
         }},
        {"home_scene_missing_reference", End::Refused, "Canvas/Nowhere",
         [](const fs::path& c, const fs::path&) {
             InScene(c, "HomeScene", "\"namePopUp\": \"@Canvas/PopUps/PopUpName\"",
                     "\"namePopUp\": \"@Canvas/Nowhere\"");
         }},
        {"home_scene_missing_template", End::Refused, "scenes/Nowhere",
         [](const fs::path& c, const fs::path&) {
             InScene(c, "HomeScene", "\"template\": \"scenes/Stage\"", "\"template\": \"scenes/Nowhere\"");
         }},
        {"home_scene_template_cycle", End::Refused, "cycle",
         [](const fs::path& c, const fs::path&) {
             // The shortest cycle, a template that holds itself. The dress-up case further down
             // makes one of two templates that name each other, which a check against the direct
             // parent alone would miss.
             Replace(c / "templates/Loop.json", R"({"name": "L", "children": [{"template": "Loop"}]})");
             AddToHomeCanvas(c, R"({"template": "Loop"})");
         }},
        {"home_scene_huge_string", End::Plays, "",
         [](const fs::path& c, const fs::path&) {
             // One word of 3 MB without a space, so wrapping finds no place to break it. It stays
             // under the 4 MB limit for a file that the next case goes over.
             AddToHomeCanvas(c,
                             R"({"name": "Huge", "rect": {"size": [500, 200]}, "components": [{"type": "Text",
                 "text": ")" + std::string(3 * 1024 * 1024, 'W') +
                                 R"(", "fontSize": 24, "wrap": true}]})");
         }},
        {"home_scene_past_4_mb", End::Refused, "more than the 4 MB",
         [](const fs::path& c, const fs::path&) {
             // Spaces after the end leave the JSON valid, so only the size can be the reason to
             // refuse it.
             Edit(c / "scenes/HomeScene.json",
                  [](std::string& s) { s += std::string(4 * 1024 * 1024, ' '); });
         }},
        {"services_template_broken", End::Refused, "templates/services/Services.json",
         [](const fs::path& c, const fs::path&) {
             Edit(c / "templates/services/Services.json", [](std::string& s) { s.resize(s.size() / 3); });
         }},
        {"salon_scene_syntax_error", End::PlaysAround, "scenes/DressUp.json",
         [](const fs::path& c, const fs::path&) { InScene(c, "DressUp", "\"roots\": [", "\"roots\": [}"); }},
        {"salon_scene_truncated", End::PlaysAround, "scenes/DressUp.json",
         [](const fs::path& c, const fs::path&) {
             Edit(c / "scenes/DressUp.json", [](std::string& s) { s.resize(s.size() * 2 / 3); });
         }},
        {"salon_scene_10000_deep", End::PlaysAround, "nested deeper than 1024 levels",
         [](const fs::path& c, const fs::path&) {
             InScene(c, "DressUp", "\"roots\": [", "\"roots\": [" + Nested(10000) + ",");
         }},
        {"salon_scene_template_cycle", End::PlaysAround, "cycle",
         [](const fs::path& c, const fs::path&) {
             Replace(c / "templates/A.json", R"({"name": "A", "children": [{"template": "B"}]})");
             Replace(c / "templates/B.json", R"({"name": "B", "children": [{"template": "A"}]})");
             InScene(c, "DressUp", "\"roots\": [", "\"roots\": [{\"template\": \"A\"},");
         }},
        {"picture_of_absurd_size", End::Plays, "title_logo",
         [](const fs::path& c, const fs::path&) { Replace(c / kPicture, Png(1000000, 1000000)); }},
        {"picture_of_4097_sides", End::Plays, "title_logo",
         [](const fs::path& c, const fs::path&) { Replace(c / kPicture, Png(4097, 4097)); }},
        {"picture_truncated", End::Plays, "title_logo",
         [](const fs::path& c, const fs::path&) {
             Edit(c / kPicture, [](std::string& s) { s.resize(s.size() / 2); });
         }},
        {"picture_empty", End::Plays, "title_logo",
         [](const fs::path& c, const fs::path&) { Replace(c / kPicture, ""); }},
        {"mesh_truncated", End::Plays, "chick_eyebrows",
         [](const fs::path& c, const fs::path&) {
             Edit(c / kMesh, [](std::string& s) { s.resize(s.size() / 2); });
         }},
        {"mesh_count_at_extremes", End::Plays, "chick_eyebrows",
         [](const fs::path& c, const fs::path&) {
             // 4294967295 is the largest 32-bit unsigned number: adding one to it, or multiplying
             // it by an element's size, wraps around in 32 bits.
             Edit(c / kMesh, [](std::string& s) { ReplaceValues(s, "count", ",}", "4294967295"); });
         }},
        {"mesh_buffer_outside_its_folder", End::Plays, "chick_eyebrows",
         [](const fs::path& c, const fs::path&) {
             Edit(c / kMesh,
                  [](std::string& s) { ReplaceValues(s, "uri", ",}", "\"../../../../etc/passwd\""); });
         }},
        {"mesh_numbers_not_finite", End::Plays, "",
         [](const fs::path& c, const fs::path&) {
             Edit(c / kMesh, [](std::string& s) {
                 // Ending only at "}" replaces everything from the value of "min" to the end of
                 // its object, so the new text brings its own "max". -1e309 and 1e400 are too
                 // large for a double, and 1e39 fits a double but not a float.
                 ReplaceValues(s, "min", "}", "[-1e309, -1e30, 1e400],\"max\":[1e39, 0, -0]");
             });
         }},
        {"particles_at_their_extremes", End::Plays, "",
         [](const fs::path& c, const fs::path&) {
             // 3e38 is just under the largest float, about 3.4e38, so each value is finite by
             // itself while doubling or adding them overflows. The case after this one goes past
             // the accepted bounds and expects a refusal.
             AddToHomeCanvas(c, R"({"name": "Storm", "rect": {"size": [576, 1024]}, "components": [
                 {"type": "ParticleSystem", "sprite": "sprite:fx/heart", "burstCount": 1000, "speedMin": -10000,
                  "speedMax": 10000, "direction": 3e38, "spread": 3e38, "gravity": 3e38, "lifetimeMin": 60,
                  "lifetimeMax": 60, "radius": 3e38, "startSize": 1024, "endSize": -1024, "spin": 3e38,
                  "rotationRange": 3e38, "looping": true, "duration": 0, "playOnAwake": true}]})");
         }},
        {"particles_past_their_bounds", End::Refused, "outside",
         [](const fs::path& c, const fs::path&) {
             AddToHomeCanvas(c, R"({"name": "Storm", "rect": {}, "components": [
                 {"type": "ParticleSystem", "burstCount": 1000000000, "playOnAwake": true}]})");
         }},
        {"text_at_its_extremes", End::Plays, "",
         [](const fs::path& c, const fs::path&) {
             AddToHomeCanvas(c,
                             R"({"name": "Big", "rect": {"size": [576, 1024]}, "components": [{"type": "Text",
                 "text": ")" + std::string(200000, 'M') +
                                 R"(", "fontSize": 512, "lineSpacing": 3e38, "wrap": true}]})");
             // Goes in ahead of the first text, in the same scene. Its box is narrower than any
             // letter, and the line spacing is hugely negative, the opposite of the first one's.
             AddToHomeCanvas(
                 c, R"({"name": "Tiny", "rect": {"size": [0.001, 1e30]}, "components": [{"type": "Text",
                 "text": "a\nb\nc", "fontSize": 1, "lineSpacing": -3e38, "wrap": true}]})");
         }},
        {"text_size_past_its_bounds", End::Refused, "fontSize",
         [](const fs::path& c, const fs::path&) {
             AddToHomeCanvas(c, R"({"name": "Big", "rect": {}, "components": [{"type": "Text", "text": "x",
                 "fontSize": 1000000}]})");
         }},
        {"font_truncated", End::Plays, "ui_bold",
         [](const fs::path& c, const fs::path&) {
             Edit(c / "fonts/ui_bold.ttf", [](std::string& s) { s.resize(s.size() / 5); });
         }},
        {"music_truncated", End::Plays, "",
         [](const fs::path& c, const fs::path&) {
             Edit(c / "sounds/music/background.ogg", [](std::string& s) { s.resize(s.size() / 7); });
         }},
        {"rival_names_of_one_megabyte_line", End::Plays, "",
         [](const fs::path& c, const fs::path&) {
             // Goes by the name without its extension. The new text is one line of 1048576
             // letters, followed by a line of bare separators and one with a control character.
             for (const auto& e : fs::directory_iterator(c / "texts"))
                 if (e.path().stem() == "imena")
                     Replace(e.path(), std::string(1024 * 1024, 'x') + "\n:|\n\x01\n");
         }},
    };
    return v;
}

// Every stored key of the game, each with values it must survive.
std::vector<Hostile> StoredValueCases() {
    struct Key {
        const char* key;
        bool text;
    };
    const Key keys[] = {{"CurrentCoins", false},  {"dressesUnlocked", true}, {"hairUnlocked", true},
                        {"MusicOn", false},       {"SoundOn", false},        {"DailyRewardClaimed", true},
                        {"PlayerName", true},     {"alreadyRated", false},   {"appStartedNumber", false},
                        {"RateNoThanks", true},   {"Filter3", true},         {"Filter4", true},
                        {"GlobalRankings", true}, {"TimeInit", true},        {"removeAds", false}};
    struct Value {
        const char* name;
        std::function<void(const std::string& key)> store;
    };
    // The lambda that uses this captures it by copy, because the cases run long after this
    // function has returned.
    const std::string mega(1024 * 1024, '7');
    const Value values[] = {
        {"wrong_type",
         [](const std::string& k) {
             // Stores the opposite of what the key normally holds: text for the keys listed here
             // and a number for the rest.
             if (k == "CurrentCoins" || k == "MusicOn" || k == "SoundOn" || k == "alreadyRated" ||
                 k == "appStartedNumber" || k == "removeAds")
                 Prefs::SetString(k, "lots");
             else
                 Prefs::SetInt(k, 12);
         }},
        {"negative", [](const std::string& k) { Prefs::SetInt(k, INT_MIN); }},
        {"negative_text", [](const std::string& k) { Prefs::SetString(k, "-1,-5,-2147483649,"); }},
        {"ten_to_the_30", [](const std::string& k) { Prefs::SetFloat(k, 1e30f); }},
        {"ten_to_the_30_text", [](const std::string& k) { Prefs::SetString(k, "1e30"); }},
        {"one_megabyte", [mega](const std::string& k) { Prefs::SetString(k, mega + ":|,\x01"); }},
    };
    std::vector<Hostile> v;
    static std::vector<std::string> names;  // the cases keep pointers into these
    // Room for all the names is reserved up front because growing the vector would move the
    // strings and leave the pointers in earlier cases dangling. A new key or value is counted by
    // itself, but the function is to be called only once.
    names.reserve(std::size(keys) * std::size(values));
    for (const Key& k : keys)
        for (const Value& val : values) {
            names.push_back(std::string("stored_") + k.key + "_" + val.name);
            const std::string key = k.key;
            auto store = val.store;
            v.push_back(
                {names.back().c_str(), End::Plays, "", [key, store](const fs::path&, const fs::path& data) {
                     // The test process writes the value through the game's own Prefs code. The
                     // store is closed again before the game starts, so the two never have it open
                     // together.
                     ASSERT_TRUE(Prefs::Open(data));
                     store(key);
                     ASSERT_TRUE(Prefs::Close());
                 }});
        }
    return v;
}

// A store saved by the game, then damaged.
std::string SavedStore(const fs::path& data) {
    EXPECT_TRUE(Prefs::Open(data));
    Prefs::SetInt("CurrentCoins", 900);
    Prefs::SetString("GlobalRankings", "Lucy:120|Player:4|");
    // 200 values of 100 bytes are about 20000 bytes, enough to spread over several pages of 4096
    // and give the page cases something to damage.
    for (int i = 0; i < 200; ++i) Prefs::SetString("filler" + std::to_string(i), std::string(100, 'f'));
    EXPECT_TRUE(Prefs::Close());
    return ReadAll(data / "prefs.sqlite");
}

std::vector<Hostile> StoreCases() {
    std::vector<Hostile> v = {
        {"store_truncated", End::Plays, "moved it to",
         [](const fs::path&, const fs::path& d) {
             std::string s = SavedStore(d);
             // The extra 17 bytes put the cut inside a page: half of a file made of whole pages is
             // a multiple of 256, and 17 more is never a page boundary.
             s.resize(s.size() / 2 + 17);
             Replace(d / "prefs.sqlite", s);
         }},
        {"store_newer_write_version", End::Plays, "",
         [](const fs::path&, const fs::path& d) {
             std::string s = SavedStore(d);
             // Bytes 18 and 19 of an SQLite file hold its write and read versions, for which
             // SQLite uses 1 and 2. A 3 therefore claims a format newer than either.
             s[18] = 3;
             s[19] = 3;
             Replace(d / "prefs.sqlite", s);
         }},
        {"store_wrong_table_shape", End::Plays, "moved it to",
         [](const fs::path&, const fs::path& d) {
             // The file is a valid database and only its table has other columns, so the trouble
             // shows when the table is used and not when the file is opened.
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open((d / "prefs.sqlite").c_str(), &db), SQLITE_OK);
             EXPECT_EQ(sqlite3_exec(db,
                                    "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES "
                                    "('CurrentCoins', x'00ff')",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
         }},
        {"store_empty", End::Plays, "moved it to",
         [](const fs::path&, const fs::path& d) { Replace(d / "prefs.sqlite", ""); }},
        {"store_is_a_folder", End::PlaysUnsaved, "prefs.sqlite",
         [](const fs::path&, const fs::path& d) { fs::create_directories(d / "prefs.sqlite" / "x"); }},
        {"store_is_a_pipe", End::PlaysUnsaved, "prefs.sqlite",
         [](const fs::path&, const fs::path& d) {
             // Opening a pipe to read blocks until somebody opens it to write, and here nobody
             // does. A game that hangs on it is ended by the limit in Play.
             ASSERT_EQ(::mkfifo((d / "prefs.sqlite").c_str(), 0600), 0);
         }},
        {"store_is_a_link_to_nothing", End::PlaysUnsaved, "prefs.sqlite",
         [](const fs::path&, const fs::path& d) { fs::create_symlink(d / "nowhere", d / "prefs.sqlite"); }},
    };
    // Bit flips in the header (the page size, the versions, the reserved bytes, the page count, the
    // schema cookie and format, the text encoding) and on the pages after it.
    static std::vector<std::string> names;
    // Offsets into the file. The header is 100 bytes long, so 100 and 105 already lie in the first
    // page's own tree header.
    const int header[] = {0,  16, 17, 18, 20, 21, 24, 28, 32,  40, 44,
                          48, 52, 56, 60, 64, 92, 96, 99, 100, 105};
    names.reserve(std::size(header) + 8);
    for (int at : header) {
        names.push_back("store_header_byte_" + std::to_string(at) + "_flipped");
        v.push_back({names.back().c_str(), End::Plays, "", [at](const fs::path&, const fs::path& d) {
                         std::string s = SavedStore(d);
                         // XOR with a value other than zero always changes the byte: the first
                         // one, 'S' or 0x53, becomes 0x09, and the file no longer starts with
                         // SQLite's signature.
                         s[static_cast<size_t>(at)] = static_cast<char>(s[static_cast<size_t>(at)] ^ 0x5a);
                         Replace(d / "prefs.sqlite", s);
                     }});
    }
    for (int page = 1; page <= 8; ++page) {
        names.push_back("store_page_" + std::to_string(page) + "_flipped");
        v.push_back({names.back().c_str(), End::Plays, "", [page](const fs::path&, const fs::path& d) {
                         std::string s = SavedStore(d);
                         // Pages are counted from zero here, so page 1 starts at byte 4096 and the
                         // first page is left to the header cases.
                         const size_t start = static_cast<size_t>(page) * 4096;
                         // A store with fewer pages stays as it was saved, and the case then
                         // checks that the game plays on with an undamaged one.
                         if (start >= s.size()) return;
                         // Touches 43 bytes of a full page, one bit in each. As 97 leaves 1 when
                         // divided by 8, the bit moves up by one each time: bit 0 at 4096, bit 1
                         // at 4193, bit 2 at 4290.
                         for (size_t i = start; i < std::min(s.size(), start + 4096); i += 97)
                             s[i] = static_cast<char>(s[i] ^ (1 << (i % 8)));
                         Replace(d / "prefs.sqlite", s);
                     }});
    }
    return v;
}

// GoogleTest finds this by the type of its argument, so it must stay in the namespace of Hostile.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const Hostile& c, std::ostream* os) { *os << c.name; }

std::string CaseName(const ::testing::TestParamInfo<Hostile>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Content, HostileGame, ::testing::ValuesIn(ContentCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(StoredValues, HostileGame, ::testing::ValuesIn(StoredValueCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Stores, HostileGame, ::testing::ValuesIn(StoreCases()), CaseName);

// A disk with no room left: the game plays on, says that progress is not saved and ends with 3.
TEST(HostileDisk, AFullDiskPlaysOnAndSaysSo) {
    testing::SmallDisk disk(256 * 1024);
    if (!disk.ok()) GTEST_SKIP() << "needs root to mount a small tmpfs";
    // The script and the output go to an ordinary folder, since the full disk could not take them.
    const testing::TempFolder folder("plumage-hostile-disk");
    std::ofstream(folder.path() / "script.txt") << kPlay;
    // Made before the disk is filled, because a new folder might find no room afterwards.
    fs::create_directories(disk.path() / "data");
    disk.Fill();
    const std::string cmd =
        std::string(PLUMAGE_BINARY_DIR "/src/plumage --headless --seed 3 --content " PLUMAGE_BINARY_DIR
                                       "/content --data-dir ") +
        (disk.path() / "data").string() + " --script " + (folder.path() / "script.txt").string() + " >" +
        (folder.path() / "out.txt").string() + " 2>" + (folder.path() / "err.txt").string();
    // The shell hands on the game's exit status, packed as waitpid would give it, hence the macros
    // below.
    const int status = std::system(cmd.c_str());
    const std::string err = ReadAll(folder.path() / "err.txt");
    ASSERT_TRUE(WIFEXITED(status)) << err;
    EXPECT_EQ(WEXITSTATUS(status), 3) << err;
    // Shows that the game reached the salon with nothing saved, and did not merely end with the
    // right status.
    EXPECT_NE(ReadAll(folder.path() / "out.txt").find("\"scene\":\"DressUp\""), std::string::npos) << err;
    EXPECT_NE(err.find("could not be saved"), std::string::npos) << err;
}

}  // namespace
}  // namespace plumage
