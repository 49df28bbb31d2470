#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_device.h"

struct Mix_Chunk;

namespace plumage {

// SDL2_mixer's device: every voice on a mixer channel of its own, clips decoded on first play.
class SdlAudioDevice : public AudioDevice {
   public:
    // nullptr with `error` set when there is no audio device (CI, a machine without sound).
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    Voice Play(const std::shared_ptr<AudioClip>& clip, bool loop, float gain) override;
    void Stop(Voice voice) override;
    void SetGain(Voice voice, float gain) override;
    bool IsPlaying(Voice voice) const override;
    void Preload(const std::shared_ptr<AudioClip>& clip) override;

   private:
    struct Decoded {
        std::weak_ptr<AudioClip> clip;
        Mix_Chunk* chunk = nullptr;  // nullptr: the file did not decode (said once)
    };

    SdlAudioDevice() = default;
    // The decoded samples of `clip`, or nullptr.
    Mix_Chunk* ChunkOf(const std::shared_ptr<AudioClip>& clip);
    // A channel for a new voice, or -1.
    int FreeChannel() const;
    // The mixer channel that plays `voice`, or -1.
    int ChannelOf(Voice voice) const;

    bool audioStarted_ = false;
    bool mixerOpen_ = false;
    std::unordered_map<const AudioClip*, Decoded> decoded_;
    std::vector<Voice> channelVoice_;  // by mixer channel; voices are numbered in start order
    std::vector<bool> channelLoops_;
};

}  // namespace plumage
