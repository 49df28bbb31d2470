#pragma once
// Stand-in for the audio library: plays are recorded, nothing is heard. The audio
// branch replaces this header with the real one.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/content/fields.h"
#include "platform/object/component.h"

namespace plumage {

// Audible plays by clip name, in order, since the program started.
struct AudioPlays {
    static std::vector<std::string>& Heard() {
        static std::vector<std::string> heard;
        return heard;
    }
};

class AudioSource : public Behaviour {
   public:
    const char* TypeName() const override { return "AudioSource"; }
    static void Describe(Fields<AudioSource>& f) {
        f.Field("clip", &AudioSource::clip);
        f.Field("loop", &AudioSource::loop);
        f.Field("volume", &AudioSource::volume);
        f.Field("mute", &AudioSource::mute);
        f.Field("playOnAwake", &AudioSource::playOnAwake);
        f.Operation("Play", &AudioSource::Play);
        f.Operation("Stop", &AudioSource::Stop);
    }

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1;
    bool mute = false;
    bool playOnAwake = false;

    void Start() override {
        if (playOnAwake) Play();
    }
    // From the start; a muted source plays silently.
    void Play() {
        if (!clip) return;
        playing_ = true;
        if (!mute) AudioPlays::Heard().push_back(clip->name);
    }
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }

   private:
    bool playing_ = false;
};

inline void RegisterAudioTypes() { TypeRegistry::Instance().Component<AudioSource>(); }

}  // namespace plumage
