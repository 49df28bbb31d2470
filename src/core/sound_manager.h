#pragma once
#include <cstdint>
#include <vector>

#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;
class AudioSource;

// The one owner of the game's sounds, each an audio source on a direct child of its
// object. The sound switch gates only the ordinary button click (and mutes every
// source); the music switch gates the music and every other effect.
class SoundManager : public Behaviour {
   public:
    static constexpr const char* kTypeName = "SoundManager";
    static void Describe(Fields<SoundManager>& f);

    inline static int32_t musicOn = 1;  // 1 on, 0 off
    inline static int32_t soundOn = 1;  // 1 on, 0 off

    // The live manager: the cached one, else the first found among the loaded objects (may be nullptr).
    static SoundManager* Instance();

    Ref<AudioSource> buttonClick;
    Ref<AudioSource> idleSound;
    Ref<AudioSource> kissSound;
    Ref<AudioSource> dressUpButtonClick;
    Ref<AudioSource> makeUpButtonClick;
    std::vector<Ref<AudioSource>> phrases;
    Ref<AudioSource> ActionCompletedSound;
    Ref<AudioSource> cameraChangeButtonClick;
    Ref<AudioSource> cameraShot;
    Ref<AudioSource> ActionCompletedSound2;
    Ref<AudioSource> coinsSound;
    Ref<AudioSource> failSound;
    Ref<AudioSource> ActionCompletedSound3;

    void Start() override;

    void Play_ButtonClick();
    void Play_IdleMusic();
    void Stop_IdleMusic();
    void Play_DressUpButtonClick();
    void Play_MakeUpButtonClick();
    void Play_KissSound();
    void Play_RandomPhrase();
    void Play_ActionCompleted1Sound();
    void Play_ActionCompleted2Sound();
    void Play_ActionCompleted3Sound();
    void Play_CameraSound();
    void Play_CameraChangeSound();
    void Play_FailSound();
    void Play_CoinsSound();

    void MuteAllSounds();
    void UnmuteAllSounds();

    // Reads both switches when "SoundOn" is stored; SoundSettings reads them the same way.
    static void ReadSwitches();
    // Stores both switches together and saves.
    static void SaveSwitches();
    // Back to program start (tests).
    static void ResetShared();

   private:
    void SetMuteOfChildren(bool mute);
    inline static Ref<SoundManager> instance_;
};

}  // namespace plumage
