#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"

namespace plumage {

// The headless device: plays nothing, keeps the clock of each voice (in unscaled game time) and
// writes down the name of every clip that was heard, for automation and tests.
class NullAudioDevice : public AudioDevice {
   public:
    Voice Play(const std::shared_ptr<AudioClip>& clip, bool loop, float gain) override;
    void Stop(Voice voice) override;
    void SetGain(Voice voice, float gain) override;
    bool IsPlaying(Voice voice) const override;

    // Names heard since the previous call (`dump`).
    std::vector<std::string> TakeHeardSinceDump();
    // Whether `name` was heard since the previous call; each call starts a new window (`expect sound`).
    bool TakeHeard(const std::string& name);
    // Heard and not yet taken by both of the above.
    const std::vector<std::string>& heard() const { return heard_; }

    // Voices that still play.
    size_t playingCount() const;

    // The current device when it is a null device, else nullptr.
    static NullAudioDevice* Current();

   private:
    struct Playing {
        double start = 0;
        double length = 0;
        bool loop = false;
    };
    // Drops the names both readers have passed.
    void Forget();

    std::map<Voice, Playing> voices_;
    std::vector<std::string> heard_;
    size_t dumpCursor_ = 0;
    size_t expectCursor_ = 0;
};

}  // namespace plumage
