// The bought filter across a restart of the game: two runs of the binary on one data folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/store/prefs.h"
#include "support/engine_support.h"

namespace plumage {
namespace {

namespace fs = std::filesystem;

// To the filter menu of the second photo.
constexpr const char* kToFilters =
    "until-scene PhotoShootingScene 5\n"
    "wait 0.6\n"
    "tap Canvas/AnimationHolder/BottomUI/Shutter\nwait 0.3\n"
    "tap Canvas/AnimationHolder/BottomUI/Shutter\nwait 0.3\n"
    "tap Canvas/AnimationHolder/BottomUI/Shutter\nwait 0.3\n"
    "tap Canvas/AnimationHolder/BottomUI/Shutter\nwait 0.6\n"
    "tap Canvas/AnimationHolder/Pictures/Picture2\n"
    "wait 1.0\n"
    "expect active Canvas/AnimationHolder/Filters true\n";

// The temporary folder lasts for one test, so two calls of Run within it share the data folder,
// and the second acts as a restart.
class PhotoRestart : public ::testing::Test {
   protected:
    const testing::TempFolder folder{"plumage-photo"};
    // Built from `folder`, which must therefore stay declared above it.
    const fs::path data = folder.path() / "data";

    // Runs the game on `script` starting at the photo shoot; its exit status and what it printed.
    int Run(const std::string& script, std::string& out) {
        const fs::path file = folder.path() / "script.txt", log = folder.path() / "out.txt";
        // The unnamed stream closes at the end of this statement, so the script is fully written
        // before the game starts.
        std::ofstream(file) << script;
        const std::string cmd = std::string(PLUMAGE_BINARY_DIR "/src/plumage") +
                                " --headless --seed 1 --scene PhotoShootingScene --data-dir " +
                                data.string() + " --content " PLUMAGE_BINARY_DIR "/content --script " +
                                file.string() + " > " + log.string() + " 2>&1";
        // The shell sends both output streams to the log, which each run overwrites, so `out`
        // holds just the latest run.
        const int status = std::system(cmd.c_str());
        std::ifstream in(log);
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The raw status is encoded, for example 256 for exit code 1 on Linux, so it has to be
        // unpacked. An abnormal end gives -1, which cannot pass for success.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(PhotoRestart, FilterThreeBoughtAtExactlyItsPriceIsNeverOfferedAgain) {
    fs::create_directories(data);
    // The purse is filled in this process and the store closed before the game opens the same
    // folder.
    Prefs::Open(data);
    // Exactly the price: a purchase check that wanted more than 200 would refuse, and a correct
    // one leaves 0.
    Prefs::SetInt("CurrentCoins", 200);
    Prefs::Close();
    std::string out;
    // Fatal on failure, because the second run only means something once the purchase went
    // through. That run starts with 0 coins, so it must rely on the stored Filter3 value to use
    // the filter without a question.
    ASSERT_EQ(Run(std::string(kToFilters) +
                      "expect active Canvas/AnimationHolder/Filters/Filter3/Lock true\n"
                      "tap Canvas/AnimationHolder/Filters/Filter3\n"
                      "wait 0.4\n"
                      "expect text Canvas/PopUps/PopUpDialog/AnimationHolder/Body/Content/Text "
                      "\"Spend 200 coins to use this filter?\"\n"
                      "tap Canvas/PopUps/PopUpDialog/AnimationHolder/Body/ButtonYes\n"
                      "expect coins 0\n"
                      "expect pref Filter3 AAA\n"
                      "wait 0.5\n",
                  out),
              0)
        << out;
    // The next start: no lock, no question, nothing charged, and the filter is used.
    ASSERT_EQ(
        Run(std::string(kToFilters) + "expect active Canvas/AnimationHolder/Filters/Filter3/Lock false\n"
                                      "tap Canvas/AnimationHolder/Filters/Filter3\n"
                                      "wait 0.4\n"
                                      "expect active Canvas/PopUps/PopUpDialog false\n"
                                      "expect coins 0\n"
                                      "expect pref Filter3 AAA\n",
            out),
        0)
        << out;
}

}  // namespace
}  // namespace plumage
