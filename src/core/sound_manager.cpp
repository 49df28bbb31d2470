/*
 * Plays the game's effects, phrases and idle music through audio sources, subject to two static
 * switches that the settings panel also reads and changes. Start loads the stored switches, mutes
 * the child sources when sound is off, then starts the music. Most play calls go through
 * PlayEffect, which checks the music switch, while the ordinary button click checks the sound
 * switch. Muting is separate from both checks: it sets a flag on the sources, so a source can be
 * playing and still be silent.
 */
#include "core/sound_manager.h"

#include "platform/audio/audio_source.h"
#include "platform/base/random.h"
#include "platform/base/screen.h"
#include "platform/content/fields.h"
#include "platform/object/game_object.h"
#include "platform/object/world.h"
#include "platform/store/prefs.h"

namespace plumage {
namespace {

// The effects behind the music switch need a clip to play.
void PlayEffect(const Ref<AudioSource>& source) {
    if (SoundManager::musicOn == 1 && source && source->clip) source->Play();
}

}  // namespace

// Ties text names to members. The strings are independent of the C++ identifiers, so renaming a
// member here leaves its registered name as it was.
void SoundManager::Describe(Fields<SoundManager>& f) {
    f.Field("buttonClick", &SoundManager::buttonClick);
    f.Field("idleSound", &SoundManager::idleSound);
    f.Field("kissSound", &SoundManager::kissSound);
    f.Field("dressUpButtonClick", &SoundManager::dressUpButtonClick);
    f.Field("makeUpButtonClick", &SoundManager::makeUpButtonClick);
    f.Field("phrases", &SoundManager::phrases);
    f.Field("ActionCompletedSound", &SoundManager::ActionCompletedSound);
    f.Field("cameraChangeButtonClick", &SoundManager::cameraChangeButtonClick);
    f.Field("cameraShot", &SoundManager::cameraShot);
    f.Field("ActionCompletedSound2", &SoundManager::ActionCompletedSound2);
    f.Field("coinsSound", &SoundManager::coinsSound);
    f.Field("failSound", &SoundManager::failSound);
    f.Field("ActionCompletedSound3", &SoundManager::ActionCompletedSound3);
    f.Operation("Play_ButtonClick", &SoundManager::Play_ButtonClick);
    f.Operation("Play_IdleMusic", &SoundManager::Play_IdleMusic);
    f.Operation("Stop_IdleMusic", &SoundManager::Stop_IdleMusic);
    f.Operation("Play_DressUpButtonClick", &SoundManager::Play_DressUpButtonClick);
    f.Operation("Play_MakeUpButtonClick", &SoundManager::Play_MakeUpButtonClick);
    f.Operation("Play_KissSound", &SoundManager::Play_KissSound);
    f.Operation("Play_RandomPhrase", &SoundManager::Play_RandomPhrase);
    f.Operation("Play_ActionCompleted1Sound", &SoundManager::Play_ActionCompleted1Sound);
    f.Operation("Play_ActionCompleted2Sound", &SoundManager::Play_ActionCompleted2Sound);
    f.Operation("Play_ActionCompleted3Sound", &SoundManager::Play_ActionCompleted3Sound);
    f.Operation("Play_CameraSound", &SoundManager::Play_CameraSound);
    f.Operation("Play_CameraChangeSound", &SoundManager::Play_CameraChangeSound);
    f.Operation("Play_FailSound", &SoundManager::Play_FailSound);
    f.Operation("Play_CoinsSound", &SoundManager::Play_CoinsSound);
    f.Operation("MuteAllSounds", &SoundManager::MuteAllSounds);
    f.Operation("UnmuteAllSounds", &SoundManager::UnmuteAllSounds);
}

// The search runs only while the cached reference is empty, and a search that finds nothing is
// repeated on the next call. Callers must be ready for nullptr, as SoundSettings is.
SoundManager* SoundManager::Instance() {
    if (!instance_) instance_ = Ref<SoundManager>(FindObjectOfType<SoundManager>());
    return instance_.get();
}

// The switches have to be read first, because both the mute and the music start depend on them.
// With sound off and music on, the music source is still started, but muted, so a later unmute
// makes it heard without another Play.
void SoundManager::Start() {
    DontDestroyOnLoad(&gameObject());
    ReadSwitches();
    if (soundOn == 0) MuteAllSounds();
    Screen::sleepTimeout = SleepTimeout::NeverSleep;
    // The music source does not start by itself, so that a stored "music off" holds at launch.
    if (idleSound && !idleSound->isPlaying()) Play_IdleMusic();
}

void SoundManager::Play_ButtonClick() {
    if (soundOn == 1 && buttonClick) buttonClick->Play();
}

void SoundManager::Play_IdleMusic() {
    if (musicOn == 1 && idleSound) idleSound->Play();
}

// Does nothing once musicOn is 0, so whoever turns the music off must call this before clearing
// the switch, as SoundSettings::MusicOnOff does.
void SoundManager::Stop_IdleMusic() {
    if (musicOn == 1 && idleSound) idleSound->Stop();
}

void SoundManager::Play_DressUpButtonClick() { PlayEffect(dressUpButtonClick); }
void SoundManager::Play_MakeUpButtonClick() { PlayEffect(makeUpButtonClick); }
void SoundManager::Play_KissSound() { PlayEffect(kissSound); }
void SoundManager::Play_ActionCompleted1Sound() { PlayEffect(ActionCompletedSound); }
void SoundManager::Play_ActionCompleted2Sound() { PlayEffect(ActionCompletedSound2); }
void SoundManager::Play_ActionCompleted3Sound() { PlayEffect(ActionCompletedSound3); }
void SoundManager::Play_CameraSound() { PlayEffect(cameraShot); }
void SoundManager::Play_CameraChangeSound() { PlayEffect(cameraChangeButtonClick); }
void SoundManager::Play_FailSound() { PlayEffect(failSound); }
void SoundManager::Play_CoinsSound() { PlayEffect(coinsSound); }

// An empty list returns early, since the index drawn below needs at least one phrase to land on.
void SoundManager::Play_RandomPhrase() {
    if (phrases.empty()) return;
    PlayEffect(phrases[static_cast<size_t>(Random::Range(0, static_cast<int>(phrases.size())))]);
}

void SoundManager::MuteAllSounds() { SetMuteOfChildren(true); }
void SoundManager::UnmuteAllSounds() { SetMuteOfChildren(false); }

// Visits direct children only and takes one AudioSource from each; a source on a deeper object or
// on the manager's own object keeps its mute flag.
void SoundManager::SetMuteOfChildren(bool mute) {
    for (const auto& child : gameObject().children())
        if (AudioSource* s = child->GetComponent<AudioSource>()) s->mute = mute;
}

// "SoundOn" stands for both switches, since SaveSwitches writes them together. Without it the
// current values stay, which are 1 and 1 at program start; with it, a missing "MusicOn" counts as
// off.
void SoundManager::ReadSwitches() {
    if (!Prefs::HasKey("SoundOn")) return;
    musicOn = Prefs::GetInt("MusicOn", 0);
    soundOn = Prefs::GetInt("SoundOn", 0);
}

void SoundManager::SaveSwitches() {
    Prefs::SetInt("SoundOn", soundOn);
    Prefs::SetInt("MusicOn", musicOn);
    Prefs::Save();
}

// Dropping the cached manager makes the next Instance call search again. The stored preferences
// are not touched.
void SoundManager::ResetShared() {
    musicOn = 1;
    soundOn = 1;
    instance_ = nullptr;
}

}  // namespace plumage
