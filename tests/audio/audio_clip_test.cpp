/*
 * Writes small sound files into a private content folder, loads them through Assets and checks
 * either the clip's figures or the one log line that explains a refusal. Clips are asked for
 * without the "sounds/" folder and without an extension, so "sfx/tick" finds sounds/sfx/tick.wav.
 * A sound that cannot be used gives a null clip, which a source must bear quietly. The last test
 * leaves the private folder and loads the game's built sounds instead.
 */
#include "platform/audio/audio_clip.h"

#include "audio_fixture.h"

namespace plumage::testing {
namespace {

using Clip_ = AudioTest;

TEST_F(Clip_, WavAndOggGiveNameLengthAndLayout) {
    // A stereo frame of 16 bits takes 4 bytes, so a second takes 44100 * 4 = 176400 bytes and half
    // of that, 88200, lasts 0.5 s.
    WriteBytes("sounds/sfx/tick.wav", Wav(2, 44100, 16, 44100 * 4 / 2));  // half a second of stereo
    auto wav = Assets::Get<AudioClip>("sfx/tick");
    ASSERT_NE(wav, nullptr);
    EXPECT_EQ(wav->name, "tick");
    EXPECT_DOUBLE_EQ(wav->length, 0.5);
    EXPECT_EQ(wav->channels, 2);
    EXPECT_EQ(wav->frequency, 44100);

    WriteBytes("sounds/music/tune.ogg", BuiltSound("music/background.ogg"));
    auto ogg = Assets::Get<AudioClip>("music/tune");
    ASSERT_NE(ogg, nullptr);
    EXPECT_EQ(ogg->name, "tune");
    EXPECT_NEAR(ogg->length, 32.0, 0.01);
    EXPECT_EQ(ogg->channels, 1);
    EXPECT_EQ(ogg->frequency, 22050);
    EXPECT_EQ(Assets::Get<AudioClip>("music/tune"), ogg) << "loaded once and shared";
    EXPECT_TRUE(Log::Lines().empty()) << ::testing::PrintToString(Log::Lines());
}

TEST_F(Clip_, BrokenFilesAreRefusedWithALineNamingThem) {
    const std::vector<unsigned char> ogg = BuiltSound("sfx/coins.ogg");
    // The cases below cut pieces of 200 and 30 bytes from the front; a shorter file would send
    // those iterators past its end.
    ASSERT_GT(ogg.size(), 300u);
    std::vector<unsigned char> badFormat = Wav(1, 22050, 16, 100);
    // The channel count is stored low byte first from offset 22, so clearing this byte turns 1
    // into 0.
    badFormat[22] = 0;  // no channels
    std::vector<unsigned char> compressed = Wav(1, 22050, 16, 100);
    // Offset 20 holds the format tag, where 1 is plain PCM.
    compressed[20] = 2;  // ADPCM
    const std::string text = "not a sound at all";
    struct Case {
        const char* file;
        std::vector<unsigned char> bytes;
        const char* why;
    };
    // Each row breaks at a different stage of reading. An Ogg page header has 27 fixed bytes
    // before its segment table, so 30 bytes cannot hold the first page. The two WAV rows without
    // sound differ as well: `false` leaves the data chunk out, while a size of 0 writes an empty
    // one.
    const std::vector<Case> cases = {
        {"empty.ogg", {}, "neither an Ogg nor a WAV file"},
        {"text.wav", {text.begin(), text.end()}, "neither an Ogg nor a WAV file"},
        {"headers_only.ogg", {ogg.begin(), ogg.begin() + 200}, "holds no audio pages"},
        {"bad_first_page.ogg", {ogg.begin(), ogg.begin() + 30}, "first Ogg page is cut short"},
        {"no_data.wav", Wav(1, 22050, 16, 0, false), "has no sample data"},
        {"no_samples.wav", Wav(1, 22050, 16, 0), "holds no samples"},
        {"bad_format.wav", badFormat, "not sensible"},
        {"compressed.wav", compressed, "is not PCM or float"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each row must add exactly one line, so the count starts from nothing.
        Log::Clear();
        WriteBytes(std::string("sounds/") + c.file, c.bytes);
        const std::string stem = std::filesystem::path(c.file).stem().string();
        EXPECT_EQ(Assets::Get<AudioClip>(stem), nullptr);
        // Asserted rather than expected, because the next checks read Lines()[0].
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_NE(Log::Lines()[0].find(std::string("sounds/") + c.file), std::string::npos)
            << Log::Lines()[0];
        EXPECT_NE(Log::Lines()[0].find(c.why), std::string::npos) << Log::Lines()[0];
    }
    // A folder where the sound should be is said to be one, and never read.
    Log::Clear();
    // A directory that carries a sound's name, extension included.
    std::filesystem::create_directories(content.path() / "sounds/folder.ogg");
    EXPECT_EQ(Assets::Get<AudioClip>("folder"), nullptr);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].find("sounds/folder.ogg: is a folder"), std::string::npos) << Log::Lines()[0];
    Log::Clear();
    EXPECT_EQ(Assets::Get<AudioClip>("sfx/missing"), nullptr);
    EXPECT_TRUE(Log::Contains(
        "Error: Cannot load sound sounds/sfx/missing.ogg: no such file; the sound stays silent"))
        << ::testing::PrintToString(Log::Lines());
}

// The source is still built with its other fields when its clip is missing: loop and volume arrive
// as written. The error is logged while the object is being built, before any frame runs.
TEST_F(Clip_, AMissingClipLeavesTheSourceWithoutOneAndPlayingDoesNothing) {
    const Json j = Json::parse(R"({"name": "Music", "components": [
        {"type": "AudioSource", "clip": "clip:music/nowhere", "loop": true, "volume": 0.4, "playOnAwake": true}]})");
    ReadContext ctx("scenes/Test.json");
    GameObject* go = World::Instance().activeScene().AddRoot(ObjectLoader::Build(j, ctx));
    auto* source = go->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip, nullptr);
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
    EXPECT_TRUE(Log::Contains(
        "Error: Cannot load sound sounds/music/nowhere.ogg: no such file; the sound stays silent"));
    // Gives playOnAwake its chance first, so both the automatic start and the explicit Play are
    // shown to do nothing.
    Frames(2);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(device().heard().empty());
}

// The game's own sounds: every one the sound manager names loads, and the tune is long enough to loop.
TEST_F(Clip_, TheGamesSoundsAllLoad) {
    // Replaces the private folder set up by the fixture; from here on names are looked up in the
    // built content.
    Content::SetRoot(std::string(PLUMAGE_BINARY_DIR) + "/content");
    for (const char* name :
         {"button_click", "dressup_click", "makeup_click", "kiss", "complete1", "complete2", "complete3",
          "camera_shutter", "camera_change", "coins", "failure"}) {
        auto clip = Assets::Get<AudioClip>(std::string("sfx/") + name);
        ASSERT_NE(clip, nullptr) << name;
        // The lower limit catches a file that loads but holds next to nothing.
        EXPECT_GT(clip->length, 0.05) << name;
        EXPECT_LT(clip->length, 3.0) << name << " is an effect, not a tune";
    }
    auto music = Assets::Get<AudioClip>("music/background");
    ASSERT_NE(music, nullptr);
    EXPECT_GE(music->length, 30.0);
    // Counted because the loop would pass without checking anything if the folder were empty.
    int phrases = 0;
    for (const auto& e : std::filesystem::directory_iterator(Content::PathOf("sounds/voice"))) {
        auto clip = Assets::Get<AudioClip>("voice/" + e.path().stem().string());
        ASSERT_NE(clip, nullptr) << e.path();
        EXPECT_LT(clip->length, 3.0) << e.path() << " is meant to be a short phrase";
        ++phrases;
    }
    EXPECT_GE(phrases, 6);
    // Every clip above must also load without a single complaint in the log.
    EXPECT_TRUE(Log::Lines().empty()) << ::testing::PrintToString(Log::Lines());
}

}  // namespace
}  // namespace plumage::testing
