// The SDL2_mixer device on SDL's dummy audio driver: mixes in real time, with nothing to hear.
#include "platform/backend/sdl/sdl_audio_device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/base/log.h"
#include "support/engine_support.h"

namespace plumage {
namespace {

// EXPECT is used because a gtest ASSERT cannot return from a function that yields a value; after a
// failed read the caller still receives the null clip.
std::shared_ptr<AudioClip> BuiltClip(const std::string& rel) {
    std::string error;
    auto clip = AudioClip::Read(std::string(PLUMAGE_BINARY_DIR) + "/content/sounds/" + rel, rel, error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

class SdlAudio_ : public ::testing::Test {
   protected:
    // The driver variable is set before Open because SDL reads it when audio starts. The log is
    // cleared a second time once the opening line has been checked, so a test that counts lines
    // sees only its own.
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Log::Clear();
        std::string error;
        device = SdlAudioDevice::Open(error);
        ASSERT_TRUE(device) << error;
        EXPECT_TRUE(Log::Contains("Audio device open (dummy)"));
        Log::Clear();
    }
    void TearDown() override {
        device.reset();
        unsetenv("SDL_AUDIODRIVER");
    }
    std::unique_ptr<SdlAudioDevice> device;
};

TEST_F(SdlAudio_, PlaysStopsAndKeepsTheMusicWhenEffectsRunOutOfChannels) {
    auto music = BuiltClip("music/background.ogg");
    auto click = BuiltClip("sfx/button_click.ogg");
    // The music loops, so it cannot run out by itself: if IsPlaying turns false before Stop, its
    // channel was taken.
    const AudioDevice::Voice tune = device->Play(music, true, 0.5f);
    ASSERT_NE(tune, 0u);
    EXPECT_TRUE(device->IsPlaying(tune));
    std::vector<AudioDevice::Voice> clicks;
    for (int i = 0; i < 40; ++i) clicks.push_back(device->Play(click, false, 1));
    EXPECT_TRUE(device->IsPlaying(tune))
        << "a burst of effects takes the oldest effect's channel, not the music's";
    EXPECT_FALSE(device->IsPlaying(clicks.front()));
    EXPECT_TRUE(device->IsPlaying(clicks.back()));
    // Zero gain mutes the voice but does not end it; only Stop does.
    device->SetGain(tune, 0);
    EXPECT_TRUE(device->IsPlaying(tune));
    device->Stop(tune);
    EXPECT_FALSE(device->IsPlaying(tune));
    // Stopping an ended voice again must do no harm, and 0, which Play returns on failure, never
    // counts as playing.
    device->Stop(tune);
    EXPECT_FALSE(device->IsPlaying(0));
}

TEST_F(SdlAudio_, AFileThatReadsButDoesNotDecodeIsNamedOnceAndPlaysNothing) {
    const std::string source = std::string(PLUMAGE_BINARY_DIR) + "/content/sounds/sfx/coins.ogg";
    std::ifstream in(source, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(bytes.size(), 400u);
    // Zeroes 280 bytes in place, leaving the length and the file's start as they were, so Read
    // still accepts the clip and the failure first shows on decoding. The size check above keeps
    // the range inside the buffer.
    std::fill(bytes.begin() + 120, bytes.begin() + 400, '\0');  // the codebooks, after the first page
    const testing::TempFolder folder("plumage-sdl-audio");
    const std::filesystem::path file = folder.path() / "broken.ogg";
    folder.Write("broken.ogg", std::string(bytes.begin(), bytes.end()));

    std::string error;
    auto clip = AudioClip::Read(file, "broken.ogg", error);
    ASSERT_TRUE(clip) << error;
    // Preload logs the one failure; both plays then return 0 without adding a line.
    device->Preload(clip);
    EXPECT_EQ(Log::Lines().size(), 1u) << "decoded ahead of the first play";
    EXPECT_EQ(device->Play(clip, false, 1), 0u);
    EXPECT_EQ(device->Play(clip, false, 1), 0u);
    ASSERT_EQ(Log::Lines().size(), 1u) << ::testing::PrintToString(Log::Lines());
    EXPECT_NE(Log::Lines()[0].find("Cannot decode sound " + file.string()), std::string::npos)
        << Log::Lines()[0];
}

// Uses no fixture, since SetUp would select the dummy driver and open a device.
TEST(SdlAudioOpen, NoAudioDeviceIsAnErrorNotACrash) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    EXPECT_EQ(SdlAudioDevice::Open(error), nullptr);
    EXPECT_NE(error.find("no audio device"), std::string::npos) << error;
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace plumage
