/*
 * Plays short generated WAVs through AudioSource on the null audio device, which records the names
 * of sounds that could be heard and counts the voices still playing. Time moves only through
 * Frames, so lengths are checked by counting frames. isPlaying() and heard() answer different
 * questions: a muted or zero-level voice plays without being heard, and a looping one is heard
 * once however often it comes round.
 */
#include "platform/audio/audio_source.h"

#include "audio_fixture.h"

namespace plumage::testing {
namespace {

using Source_ = AudioTest;
using Names = std::vector<std::string>;

// 60 frames a second: a 0.5 s clip ends within 31 frames.
TEST_F(Source_, PlaysFromTheStartUntilTheClipEndsAndRestartsWhenPlayedAgain) {
    AudioSource* s = Source("pop", 0.5);
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // Without the restart the clip would end after 30 frames, so still playing 20 + 20 = 40 frames
    // in proves that the second Play began again. The 11 frames that follow bring the new run to
    // 31, just past its end.
    Frames(20);
    s->Play();  // from the start again: another 0.5 s
    Frames(20);
    EXPECT_TRUE(s->isPlaying());
    Frames(11);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(device().heard(), (Names{"pop", "pop"}));
}

TEST_F(Source_, StopEndsItAndLoopKeepsItGoing) {
    AudioSource* once = Source("chime", 0.2);
    AudioSource* tune = Source("tune", 0.2);
    tune->loop = true;
    once->Play();
    tune->Play();
    // One second, five times the length of either clip: the first has long ended and the looping
    // one has come round several times, yet it is listed once.
    Frames(60);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(tune->isPlaying());
    tune->Stop();
    EXPECT_FALSE(tune->isPlaying());
    tune->Stop();  // twice is harmless
    EXPECT_EQ(device().heard(), (Names{"chime", "tune"}));
}

// Mute is looked at when Play is called: a play that starts muted is never listed, even if the
// sound is turned on while it lasts.
TEST_F(Source_, AMutedSourcePlaysSilently) {
    AudioSource* s = Source("kiss", 0.5);
    s->mute = true;
    s->Play();
    EXPECT_TRUE(s->isPlaying()) << "muted still counts as playing";
    EXPECT_TRUE(device().heard().empty());
    s->mute = false;
    Frames(1);  // unmuting a voice that plays is not a new play
    EXPECT_TRUE(device().heard().empty());
    s->Play();
    EXPECT_EQ(device().heard(), (Names{"kiss"}));
}

// Neither case is an error, so the log has to stay empty as well.
TEST_F(Source_, NoClipOrADisabledSourcePlaysNothingAndSaysNothing) {
    AudioSource* empty = AddRoot("Empty")->AddComponent<AudioSource>();
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());
    AudioSource* off = Source("off", 0.5);
    off->SetEnabled(false);
    off->Play();
    EXPECT_FALSE(off->isPlaying());
    EXPECT_TRUE(device().heard().empty());
    EXPECT_TRUE(Log::Lines().empty()) << ::testing::PrintToString(Log::Lines());
}

TEST_F(Source_, DisablingOrDestroyingAPlayingSourceStopsIt) {
    // Five seconds, so that neither clip can end by itself during the test and pass for one that
    // was stopped.
    AudioSource* a = Source("a", 5);
    AudioSource* b = Source("b", 5);
    a->Play();
    b->Play();
    ASSERT_EQ(device().playingCount(), 2u);
    // Switching the object off silences it at once, with no frame in between.
    a->gameObject().SetActive(false);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(device().playingCount(), 1u);
    // The voice is counted after the next frame. `b` is not touched again, since its object is
    // being destroyed.
    World::Instance().Destroy(&b->gameObject());
    Frames(1);
    EXPECT_EQ(device().playingCount(), 0u);
}

// The flag is set after the component was added and still counts, because the start waits for the
// first frame.
TEST_F(Source_, PlayOnAwakeStartsWithTheSourcesFirstFrameAndOnlyThen) {
    AudioSource* music = Source("music", 1);
    music->playOnAwake = true;
    AudioSource* click = Source("click", 1);
    EXPECT_TRUE(device().heard().empty()) << "nothing before the first frame";
    Frames(1);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(click->isPlaying());
    // Two seconds for a clip of one: it has ended by now, and must not have been started again.
    Frames(120);
    EXPECT_EQ(device().heard(), (Names{"music"}));
}

TEST_F(Source_, ContentFieldsAndVolumeOutsideZeroToOne) {
    WriteBytes("sounds/sfx/ding.wav", Wav(1, 22050, 16, 2000));
    const Json j = Json::parse(R"({"name": "Ding", "components": [
        {"type": "AudioSource", "clip": "clip:sfx/ding", "volume": 7, "mute": false, "playOnAwake": true}]})");
    ReadContext ctx("scenes/Test.json");
    GameObject* go = World::Instance().activeScene().AddRoot(ObjectLoader::Build(j, ctx));
    auto* s = go->GetComponent<AudioSource>();
    ASSERT_NE(s->clip, nullptr);
    EXPECT_EQ(s->clip->name, "ding");
    Frames(1);
    EXPECT_EQ(device().heard(), (Names{"ding"})) << "a loud volume is heard, at most at full level";
    // A level below zero behaves like mute: the voice plays, but no second "ding" is listed.
    s->volume = -1;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(device().heard(), (Names{"ding"})) << "below zero is silence";
}

// `dump` takes what was heard since the last dump; `expect sound` looks at what was heard since the
// last expect. Each reader keeps its own place.
TEST_F(Source_, TheNullDeviceKeepsOnePlaceForDumpAndOneForExpect) {
    // Both readers walk the same list of names. The dump takes a and b, then TakeHeard("b") finds
    // b and moves its own place past both.
    AudioSource* a = Source("a", 0.1);
    AudioSource* b = Source("b", 0.1);
    a->Play();
    b->Play();
    EXPECT_EQ(device().TakeHeardSinceDump(), (Names{"a", "b"}));
    EXPECT_TRUE(device().TakeHeardSinceDump().empty());
    EXPECT_TRUE(device().TakeHeard("b"));
    EXPECT_FALSE(device().TakeHeard("b")) << "a new window after each expect";
    a->Play();
    // A search that fails still moves the place on, so this "a" is behind the expect reader
    // although the dump has not taken it.
    EXPECT_FALSE(device().TakeHeard("b"));
    a->Play();
    // The dump had seen neither of the last two plays, so it gets both. One name remains in
    // heard(), the play that the expect reader has yet to pass.
    EXPECT_EQ(device().TakeHeardSinceDump(), (Names{"a", "a"}));
    EXPECT_EQ(device().heard(), (Names{"a"})) << "the expect reader has not seen the last one yet";
    EXPECT_TRUE(device().TakeHeard("a"));
    EXPECT_TRUE(device().heard().empty()) << "names both readers passed are forgotten";
}

}  // namespace
}  // namespace plumage::testing
