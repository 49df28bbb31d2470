/*
 * Simulates playback by comparing each voice's start time and length with the unscaled clock, and
 * keeps a list of audible clip names. Two readers, TakeHeardSinceDump and TakeHeard, go through
 * that list independently, each with its own cursor.
 */
#include "platform/audio/null_audio_device.h"

#include <algorithm>

#include "platform/audio/audio_clip.h"
#include "platform/base/time.h"

namespace plumage {

AudioDevice::Voice NullAudioDevice::Play(const std::shared_ptr<AudioClip>& clip, bool loop, float gain) {
    if (!clip) return 0;
    // Finished voices are forgotten here, so the table stays as small as what plays.
    std::erase_if(voices_, [this](const auto& v) { return !IsPlaying(v.first); });
    const Voice voice = NextVoice();
    voices_[voice] = {Time::unscaledTime, clip->length, loop};
    if (gain > 0) heard_.push_back(clip->name);
    return voice;
}

void NullAudioDevice::Stop(Voice voice) { voices_.erase(voice); }

void NullAudioDevice::SetGain(Voice, float) {}

bool NullAudioDevice::IsPlaying(Voice voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    // A looping voice ends only through Stop.
    return it->second.loop || Time::unscaledTime - it->second.start < it->second.length;
}

size_t NullAudioDevice::playingCount() const {
    return size_t(
        std::count_if(voices_.begin(), voices_.end(), [this](const auto& v) { return IsPlaying(v.first); }));
}

std::vector<std::string> NullAudioDevice::TakeHeardSinceDump() {
    std::vector<std::string> out(heard_.begin() + std::ptrdiff_t(dumpCursor_), heard_.end());
    dumpCursor_ = heard_.size();
    Forget();
    return out;
}

// The window closes whether or not the name was found, so a second call does not see the same
// plays again.
bool NullAudioDevice::TakeHeard(const std::string& name) {
    const bool found =
        std::find(heard_.begin() + std::ptrdiff_t(expectCursor_), heard_.end(), name) != heard_.end();
    expectCursor_ = heard_.size();
    Forget();
    return found;
}

// Only names behind both cursors may go. With the cursors at 3 and 5, three names are erased and
// the cursors become 0 and 2, still pointing at the same unread names.
void NullAudioDevice::Forget() {
    const size_t done = std::min(dumpCursor_, expectCursor_);
    heard_.erase(heard_.begin(), heard_.begin() + std::ptrdiff_t(done));
    dumpCursor_ -= done;
    expectCursor_ -= done;
}

NullAudioDevice* NullAudioDevice::Current() {
    return dynamic_cast<NullAudioDevice*>(&AudioDevice::Current());
}

}  // namespace plumage
