// `dump` and `expect sound` of the automation runner, through the game's hooks and the null device.
#include <gtest/gtest.h>

#include <sstream>

#include "app/automation_hooks.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_types.h"
#include "platform/content/content.h"
#include "platform/engine_fixture.h"

namespace plumage::testing {
namespace {

// Puts one audio source per clip into the world, each on an object named after its clip, so that
// scripts can play Sounds/coins and then ask for the sound coins.
class AutomationSound_ : public EngineTest {
   protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAudioTypes();
        AudioDevice::Install(nullptr);
        // The root has to be set before the clips below are fetched from it.
        Content::SetRoot(std::string(PLUMAGE_BINARY_DIR) + "/content");
        GameObject* sounds = AddRoot("Sounds");
        for (const char* name : {"button_click", "coins"}) {
            auto* child = sounds->AddChild(std::make_unique<GameObject>(name));
            child->AddComponent<AudioSource>()->clip = Assets::Get<AudioClip>(std::string("sfx/") + name);
        }
    }
    void TearDown() override {
        EngineTest::TearDown();
        AudioDevice::Install(nullptr);
    }
    // Both streams are emptied first, so a check after a run sees the text of that run alone. The
    // runner is new each time, while the world and its sources stay as the last script left them.
    int Run(const std::string& script) {
        out.str("");
        err.str("");
        AutomationRunner runner(GameAutomationHooks(), out, err);
        return runner.Run(script);
    }
    std::ostringstream out, err;
};

TEST_F(AutomationSound_, DumpListsWhatWasHeardAndExpectSoundChecksIt) {
    EXPECT_EQ(Run("frames 1\n"
                  "call Sounds/button_click AudioSource.Play\n"
                  "call Sounds/coins AudioSource.Play\n"
                  "frames 1\n"
                  "dump\n"
                  "dump\n"
                  "expect sound coins\n"),
              kAutomationOk)
        << err.str();
    // The dumps print one JSON line each, and the commands before them print nothing to this
    // stream.
    std::istringstream lines(out.str());
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_EQ(Json::parse(first)["sounds"], Json::parse(R"(["button_click", "coins"])"));
    // The first dump used up its list. The script's last line still finds coins, so dumps and
    // expects keep separate accounts of what was heard.
    EXPECT_EQ(Json::parse(second)["sounds"], Json::array());
}

TEST_F(AutomationSound_, ExpectSoundFailsForASoundNotHeardSinceTheLastExpect) {
    EXPECT_EQ(Run("call Sounds/button_click AudioSource.Play\n"
                  "expect sound button_click\n"
                  "expect sound button_click\n"),
              kAutomationExpectFailed);
    EXPECT_NE(err.str().find("line 3"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("button_click played"), std::string::npos) << err.str();

    GameObject* coins = World::Instance().FindPath("Sounds/coins");
    // Muting changes only the source, and the call itself still succeeds, so the failure comes
    // from the expect.
    coins->GetComponent<AudioSource>()->mute = true;
    EXPECT_EQ(Run("call Sounds/coins AudioSource.Play\nexpect sound coins\n"), kAutomationExpectFailed)
        << "a muted play is not heard";
}

TEST_F(AutomationSound_, ExpectNoSoundHoldsOnlyForASoundNotHeardSinceTheLastExpect) {
    EXPECT_EQ(Run("call Sounds/button_click AudioSource.Play\n"
                  "expect no-sound coins\n"
                  "expect no-sound button_click\n"),
              kAutomationOk)
        << err.str();  // the first check closed the window with the click in it
    // Here the play and the check fall into the same window, so the check must fail.
    EXPECT_EQ(Run("call Sounds/coins AudioSource.Play\nexpect no-sound coins\n"), kAutomationExpectFailed);
    EXPECT_NE(err.str().find("coins silent"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace plumage::testing
