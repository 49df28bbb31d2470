#pragma once
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;

// One sound of the scene: a clip with its volume, loop and mute switches, played on the current
// audio device. A muted source still plays (and counts as playing), only silently.
class AudioSource : public Behaviour {
   public:
    static constexpr const char* kTypeName = "AudioSource";
    static void Describe(Fields<AudioSource>& f);

    std::shared_ptr<AudioClip> clip;  // nullptr: nothing to play
    bool loop = false;
    float volume = 1;  // 0..1
    bool mute = false;
    bool playOnAwake = false;  // plays when the source starts

    // From the beginning, restarting when it already plays; nothing without a clip or while the
    // source is disabled.
    void Play();
    void Stop();
    bool isPlaying() const;

    // Gets the clip decoded in the source's first frame (not when it first plays); plays it if playOnAwake.
    void Start() override;
    // Carries changes of volume and mute to the voice that plays.
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

   private:
    float Gain() const;

    AudioDevice::Voice voice_ = 0;
    float appliedGain_ = 0;
};

}  // namespace plumage
