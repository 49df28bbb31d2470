/*
 * Runs the sound manager and its settings panel inside a loaded scene and judges them mainly by
 * the clip names the null audio device reports as heard. The fixture registers types, resets the
 * shared objects and writes a scene with one wav file per clip. A test then sets the prefs it
 * needs and only afterwards calls Start, which enters the scene and drops what was heard during
 * launch. From there it plays operations or flips the panel's switches and compares sounds, prefs,
 * mute flags and images. Reading the heard sounds also empties the record, so each reading covers
 * the time since the one before.
 */
#include <set>
#include <utility>

#include "core/game_balance.h"
#include "core/sound_manager.h"
#include "core/sound_settings.h"
#include "core_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_types.h"
#include "platform/audio/null_audio_device.h"
#include "platform/base/random.h"
#include "platform/base/screen.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_types.h"
#include "support/wav_file.h"

namespace plumage::testing {
namespace {

// One source per sound, each on a direct child of the manager; "Silent" has no clip.
constexpr const char* kScene = R"({"roots": [
  {"name": "Sound", "components": [{"type": "SoundManager",
     "buttonClick": "@Sound/Click", "idleSound": "@Sound/Music", "kissSound": "@Sound/Kiss",
     "dressUpButtonClick": "@Sound/DressUp", "makeUpButtonClick": "@Sound/MakeUp",
     "phrases": ["@Sound/Hello", "@Sound/Wow"], "ActionCompletedSound": "@Sound/Done1",
     "cameraChangeButtonClick": "@Sound/CamChange", "cameraShot": "@Sound/Shot",
     "ActionCompletedSound2": "@Sound/Done2", "coinsSound": "@Sound/Coins", "failSound": "@Sound/Silent",
     "ActionCompletedSound3": "@Sound/Done3"}],
   "children": [
     {"name": "Click", "components": [{"type": "AudioSource", "clip": "clip:sfx/button_click"}]},
     {"name": "Music", "components": [{"type": "AudioSource", "clip": "clip:music/background", "loop": true}]},
     {"name": "Kiss", "components": [{"type": "AudioSource", "clip": "clip:sfx/kiss"}]},
     {"name": "DressUp", "components": [{"type": "AudioSource", "clip": "clip:sfx/dressup_click"}]},
     {"name": "MakeUp", "components": [{"type": "AudioSource", "clip": "clip:sfx/makeup_click"}]},
     {"name": "Hello", "components": [{"type": "AudioSource", "clip": "clip:voice/hello"}]},
     {"name": "Wow", "components": [{"type": "AudioSource", "clip": "clip:voice/wow"}]},
     {"name": "Done1", "components": [{"type": "AudioSource", "clip": "clip:sfx/complete1"}]},
     {"name": "CamChange", "components": [{"type": "AudioSource", "clip": "clip:sfx/camera_change"}]},
     {"name": "Shot", "components": [{"type": "AudioSource", "clip": "clip:sfx/camera_shutter"}]},
     {"name": "Done2", "components": [{"type": "AudioSource", "clip": "clip:sfx/complete2"}]},
     {"name": "Coins", "components": [{"type": "AudioSource", "clip": "clip:sfx/coins"}]},
     {"name": "Silent", "components": [{"type": "AudioSource"}]},
     {"name": "Done3", "components": [{"type": "AudioSource", "clip": "clip:sfx/complete3"}]}]},
  {"name": "Balance", "components": [{"type": "GameBalance", "startingCoins": 10}]},
  {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [
     {"name": "Panel", "rect": {}, "components": [{"type": "SoundSettings"}], "children": [
        {"name": "SoundOn", "rect": {}, "components": [{"type": "Image"}]}]},
     {"name": "MusicOnOff", "rect": {}, "components": [{"type": "Image"}]}]}
]})";

class Sound : public CoreTest {
   protected:
    void SetUp() override {
        CoreTest::SetUp();
        RegisterUiTypes();
        RegisterAudioTypes();
        // Both shared objects outlive a single test, so they are reset here and again in TearDown;
        // otherwise switches or coins from one test would leak into the next.
        SoundManager::ResetShared();
        GameBalance::ResetShared();
        // A known start value other than NeverSleep, so the first-run test can tell that launching
        // changed it.
        Screen::sleepTimeout = SleepTimeout::SystemSetting;
        Write("scenes/Home.json", kScene);
        // Short silent clips for every source of the scene; the test listens by clip name.
        const std::vector<unsigned char> wav = WavFile(1, 22050, 16, 2205 * 2);
        // The scene's "clip:sfx/kiss" is the file sounds/sfx/kiss.wav here, so a clip added to the
        // scene needs an entry in this list too. The device reports just the last part, "kiss".
        for (const char* clip :
             {"sfx/button_click", "music/background", "sfx/kiss", "sfx/dressup_click", "sfx/makeup_click",
              "voice/hello", "voice/wow", "sfx/complete1", "sfx/camera_change", "sfx/camera_shutter",
              "sfx/complete2", "sfx/coins", "sfx/complete3"})
            Write(std::string("sounds/") + clip + ".wav", std::string(wav.begin(), wav.end()));
    }
    void TearDown() override {
        CoreTest::TearDown();
        SoundManager::ResetShared();
        GameBalance::ResetShared();
    }
    // Prefs have to be written before this call, because the switches are expected to take their
    // values while the scene launches. Emptying the record afterwards keeps launch sounds, such as
    // the music that is already playing, out of the first Heard.
    static void Start() {
        EnterScene("Home");
        NullAudioDevice::Current()->TakeHeardSinceDump();
    }
    // The pointer is dereferenced unchecked, so call this after Start has put the scene's manager
    // in place.
    static SoundManager& Manager() { return *SoundManager::Instance(); }
    static SoundSettings& Panel() {
        return *World::Instance().FindPath("Canvas/Panel")->GetComponent<SoundSettings>();
    }
    // Reads the component's own enabled flag, not whether its object is active, since that flag is
    // what the switches are expected to change.
    static bool ImageOn(const char* path) {
        return World::Instance().FindPath(path)->GetComponent<Image>()->enabled();
    }
    static std::vector<std::string> Heard() { return NullAudioDevice::Current()->TakeHeardSinceDump(); }
    // Every play operation once, in the order of the table.
    static void PlayEverything() {
        SoundManager& m = Manager();
        // The braces deduce one common type, so an entry must be a member function with the same
        // signature as the rest. Play_RandomPhrase is not among them: its clip is drawn at random
        // and would not fit a fixed list of expected names.
        for (auto op : {&SoundManager::Play_ButtonClick, &SoundManager::Play_IdleMusic,
                        &SoundManager::Play_DressUpButtonClick, &SoundManager::Play_MakeUpButtonClick,
                        &SoundManager::Play_KissSound, &SoundManager::Play_ActionCompleted1Sound,
                        &SoundManager::Play_ActionCompleted2Sound, &SoundManager::Play_ActionCompleted3Sound,
                        &SoundManager::Play_CameraSound, &SoundManager::Play_CameraChangeSound,
                        &SoundManager::Play_FailSound, &SoundManager::Play_CoinsSound})
            (m.*op)();
    }
};

// Names must stand in the order PlayEverything makes its calls, because the vectors are compared
// element by element. Twelve calls give eleven names: the eleventh call, the fail sound, adds
// nothing, so "coins" from the twelfth call is the eleventh name.
const std::vector<std::string> kEverySound = {
    "button_click", "background", "dressup_click",  "makeup_click",  "kiss", "complete1",
    "complete2",    "complete3",  "camera_shutter", "camera_change", "coins"};  // the fail source has no clip

// No pref is written before Start, so both switches must fall back to 1. HasKey staying false
// shows that reading the default does not store it.
TEST_F(Sound, FirstRunHasBothSwitchesOnAndTheScreenAwake) {
    Start();
    EXPECT_EQ(SoundManager::musicOn, 1);
    EXPECT_EQ(SoundManager::soundOn, 1);
    EXPECT_EQ(Screen::sleepTimeout, SleepTimeout::NeverSleep);
    EXPECT_FALSE(Prefs::HasKey("SoundOn"));
    PlayEverything();
    EXPECT_EQ(Heard(), kEverySound);
}

// The music switch silences effects as well, although SoundOn is 1. A random phrase and a coin
// gain are tried on top of PlayEverything, as neither goes through that table.
TEST_F(Sound, MusicOffLeavesOnlyTheButtonClick) {
    Prefs::SetInt("SoundOn", 1);
    Prefs::SetInt("MusicOn", 0);
    Start();
    EXPECT_FALSE(World::Instance().FindPath("Sound/Music")->GetComponent<AudioSource>()->isPlaying());
    PlayEverything();
    Manager().Play_RandomPhrase();
    GameBalance::Instance()->AddCoins(5);
    EXPECT_EQ(Heard(), std::vector<std::string>{"button_click"});
}

TEST_F(Sound, SoundOffMutesEverySourceWhilePlaysStillRun) {
    Prefs::SetInt("SoundOn", 0);
    Prefs::SetInt("MusicOn", 1);
    Start();
    EXPECT_FALSE(ImageOn("Canvas/Panel/SoundOn"));
    auto* kiss = World::Instance().FindPath("Sound/Kiss")->GetComponent<AudioSource>();
    EXPECT_TRUE(kiss->mute);
    PlayEverything();
    // Sound off is expected to work through mute, not by skipping the play: the source counts as
    // playing while the device hears nothing.
    EXPECT_TRUE(kiss->isPlaying());
    EXPECT_TRUE(Heard().empty());
}

TEST_F(Sound, SwitchingSoundOnPlaysTheClickAndOffDoesNotAndBothKeysAreStored) {
    Start();
    Panel().SoundOnOff();
    // The click must not sound when switching off, but must when switching on. The second toggle
    // therefore has to unmute the sources before it plays the click, or the click would be lost.
    EXPECT_TRUE(Heard().empty());
    EXPECT_FALSE(ImageOn("Canvas/Panel/SoundOn"));
    // The fallback of -1 is neither 0 nor 1, so a missing key cannot pass for a stored switch.
    // Flipping one switch is expected to write both keys.
    EXPECT_EQ(Prefs::GetInt("SoundOn", -1), 0);
    EXPECT_EQ(Prefs::GetInt("MusicOn", -1), 1);
    Panel().SoundOnOff();
    EXPECT_EQ(Heard(), std::vector<std::string>{"button_click"});
    EXPECT_TRUE(ImageOn("Canvas/Panel/SoundOn"));
    EXPECT_FALSE(World::Instance().FindPath("Sound/Coins")->GetComponent<AudioSource>()->mute);
    EXPECT_EQ(Prefs::GetInt("SoundOn", -1), 1);
}

TEST_F(Sound, MusicToggleStopsAndRestartsTheMusicAndShowsTheOffMark) {
    Start();
    auto* music = World::Instance().FindPath("Sound/Music")->GetComponent<AudioSource>();
    EXPECT_TRUE(music->isPlaying());  // started at launch behind the music switch
    // This image works the opposite way to SoundOn: it is enabled while the music is off.
    EXPECT_FALSE(ImageOn("Canvas/MusicOnOff"));
    Panel().MusicOnOff();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(ImageOn("Canvas/MusicOnOff"));
    EXPECT_EQ(Prefs::GetInt("MusicOn", -1), 0);
    EXPECT_EQ(Prefs::GetInt("SoundOn", -1), 1);
    Panel().MusicOnOff();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(ImageOn("Canvas/MusicOnOff"));
    // Nothing was read since Start, so this covers both toggles: one restart of the music, and no
    // button click for either.
    EXPECT_EQ(Heard(), std::vector<std::string>{"background"});
}

TEST_F(Sound, TogglesSurviveARestartOfTheGame) {
    ASSERT_TRUE(Prefs::Open(dir));
    Start();
    Panel().MusicOnOff();
    Panel().SoundOnOff();
    // The restart runs in this order: the scene goes while the store is still open, then the store
    // is closed and the manager's shared state reset. The values checked below then have to come
    // from the reopened store.
    World::Instance().Reset();
    Prefs::Close();
    SoundManager::ResetShared();
    ASSERT_TRUE(Prefs::Open(dir));
    Start();
    EXPECT_EQ(SoundManager::musicOn, 0);
    EXPECT_EQ(SoundManager::soundOn, 0);
    EXPECT_TRUE(World::Instance().FindPath("Sound/Click")->GetComponent<AudioSource>()->mute);
    EXPECT_TRUE(ImageOn("Canvas/MusicOnOff"));
    Prefs::Close();
}

TEST_F(Sound, RandomPhraseDrawsFromTheWholeList) {
    Random::Seed(7);
    Start();
    std::set<std::string> said;
    // With two equally likely phrases, 40 draws would miss one of them with a chance of about 2 in
    // 2^40, and the fixed seed makes the draws repeatable.
    for (int i = 0; i < 40; ++i) {
        Manager().Play_RandomPhrase();
        for (auto& s : Heard()) said.insert(s);
    }
    EXPECT_EQ(said, (std::set<std::string>{"hello", "wow"}));
    // An empty list must be a silent no-op, as there is no position to draw.
    Manager().phrases.clear();
    Manager().Play_RandomPhrase();
    EXPECT_TRUE(Heard().empty());
}

}  // namespace
}  // namespace plumage::testing
