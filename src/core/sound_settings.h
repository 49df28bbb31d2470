#pragma once
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;

// The settings panel's two switches. Its child "SoundOn" shows the sound-on mark; a
// scene object "MusicOnOff" shows the music-off mark.
class SoundSettings : public Behaviour {
   public:
    static constexpr const char* kTypeName = "SoundSettings";
    static void Describe(Fields<SoundSettings>& f);

    void Start() override;
    void SoundOnOff();
    void MusicOnOff();

   private:
    void ShowSoundMark(bool on);
    void ShowMusicOffMark(bool on);
};

}  // namespace plumage
