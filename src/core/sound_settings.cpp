/*
 * Handles the settings panel's sound and music switches, keeping the static values in
 * SoundManager, the audible state and the on-screen marks in step. Start shows what is stored;
 * each toggle changes the switch, applies it to the live manager if there is one, and saves both
 * switches.
 */
#include "core/sound_settings.h"

#include "core/sound_manager.h"
#include "platform/base/log.h"
#include "platform/content/fields.h"
#include "platform/object/game_object.h"
#include "platform/object/world.h"
#include "platform/ui/image.h"

namespace plumage {
namespace {

void EnableImage(GameObject* go, bool on, const char* what) {
    Image* image = go ? go->GetComponent<Image>() : nullptr;
    if (!image) {
        Log::Error(std::string("SoundSettings: no image on \"") + what + "\"");
        return;
    }
    image->SetEnabled(on);
}

}  // namespace

void SoundSettings::Describe(Fields<SoundSettings>& f) {
    f.Operation("SoundOnOff", &SoundSettings::SoundOnOff);
    f.Operation("MusicOnOff", &SoundSettings::MusicOnOff);
}

// The sound mark is touched only when sound is off; otherwise it stays as authored. The music mark
// is set in both cases.
void SoundSettings::Start() {
    SoundManager::ReadSwitches();
    if (SoundManager::soundOn == 0) {
        ShowSoundMark(false);
        if (SoundManager* m = SoundManager::Instance()) m->MuteAllSounds();
    }
    // The panel opens showing the stored music switch, not the one it was authored with.
    ShowMusicOffMark(SoundManager::musicOn != 1);
}

// Turning on sets soundOn before the click, because Play_ButtonClick tests it, and unmutes first
// so that the click is heard as confirmation.
void SoundSettings::SoundOnOff() {
    SoundManager* m = SoundManager::Instance();
    if (SoundManager::soundOn == 1) {
        SoundManager::soundOn = 0;
        ShowSoundMark(false);
        if (m) m->MuteAllSounds();
    } else {
        if (m) m->UnmuteAllSounds();
        SoundManager::soundOn = 1;
        if (m) m->Play_ButtonClick();
        ShowSoundMark(true);
    }
    SoundManager::SaveSwitches();
}

// Stop_IdleMusic and Play_IdleMusic both act only while musicOn is 1, so the stop comes before the
// switch is cleared and the play after it is set.
void SoundSettings::MusicOnOff() {
    SoundManager* m = SoundManager::Instance();
    if (SoundManager::musicOn == 1) {
        if (m) m->Stop_IdleMusic();
        SoundManager::musicOn = 0;
        ShowMusicOffMark(true);
    } else {
        SoundManager::musicOn = 1;
        if (m) m->Play_IdleMusic();
        ShowMusicOffMark(false);
    }
    SoundManager::SaveSwitches();
}

void SoundSettings::ShowSoundMark(bool on) { EnableImage(gameObject().Find("SoundOn"), on, "SoundOn"); }

void SoundSettings::ShowMusicOffMark(bool on) { EnableImage(Find("MusicOnOff"), on, "MusicOnOff"); }

}  // namespace plumage
