#pragma once
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_types.h"
#include "platform/audio/null_audio_device.h"
#include "platform/content/content.h"
#include "platform/engine_fixture.h"
#include "support/engine_support.h"
#include "support/wav_file.h"

namespace plumage::testing {

// A content folder of its own, and a fresh null device.
class AudioTest : public EngineTest {
   protected:
    TempContent content{"plumage-audio"};
    const std::filesystem::path& dir = content.path();

    void SetUp() override {
        EngineTest::SetUp();
        RegisterAudioTypes();
        AudioDevice::Install(nullptr);
        std::filesystem::create_directories(dir / "sounds");
    }
    void TearDown() override {
        EngineTest::TearDown();
        AudioDevice::Install(nullptr);
    }

    NullAudioDevice& device() { return *NullAudioDevice::Current(); }

    void WriteBytes(const std::string& rel, const std::vector<unsigned char>& bytes) {
        content.Write(rel, std::string(bytes.begin(), bytes.end()));
    }

    static std::vector<unsigned char> Wav(int channels, int rate, int bits, uint32_t dataBytes,
                                          bool withData = true) {
        return WavFile(channels, rate, bits, dataBytes, withData);
    }

    // A sound of the game's own content, as built.
    static std::vector<unsigned char> BuiltSound(const std::string& rel) {
        std::ifstream in(std::string(PLUMAGE_BINARY_DIR) + "/content/sounds/" + rel, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A source on a new root object with a clip of `seconds` (a 22050 Hz mono WAV named `name`).
    AudioSource* Source(const std::string& name, double seconds) {
        WriteBytes("sounds/" + name + ".wav", Wav(1, 22050, 16, uint32_t(seconds * 22050) * 2));
        auto* source = AddRoot(name)->AddComponent<AudioSource>();
        source->clip = Assets::Get<AudioClip>(name);
        return source;
    }
};

}  // namespace plumage::testing
