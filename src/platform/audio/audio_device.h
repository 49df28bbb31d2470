#pragma once
#include <cstdint>
#include <memory>

namespace plumage {

struct AudioClip;

// Where audio sources play: the SDL mixer in the window, the null device headless. Voices are
// numbered across all devices, so a voice started on a device that was since replaced is simply
// unknown to the new one.
class AudioDevice {
   public:
    using Voice = uint64_t;  // 0 = nothing playing

    virtual ~AudioDevice() = default;

    // Starts `clip` from its beginning at `gain` (0..1; 0 plays silently). 0 when it cannot play.
    virtual Voice Play(const std::shared_ptr<AudioClip>& clip, bool loop, float gain) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void SetGain(Voice voice, float gain) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;
    // Gets `clip` ready ahead of its first play, so a long tune does not stall the frame it starts in.
    virtual void Preload(const std::shared_ptr<AudioClip>& /*clip*/) {}

    // The device sources play on; a null device until a backend installs its own.
    static AudioDevice& Current();
    // Installs `device` (nullptr: back to a fresh null device); returns the previous one.
    static std::unique_ptr<AudioDevice> Install(std::unique_ptr<AudioDevice> device);

   protected:
    static Voice NextVoice();
};

}  // namespace plumage
