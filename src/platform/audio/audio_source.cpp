/*
 * Plays one clip at a time on the current audio device. Play stores the voice it gets, Update
 * passes gain changes on to it, and Stop, also run on disable and destroy, gives it up.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/content/fields.h"

namespace plumage {

void AudioSource::Describe(Fields<AudioSource>& f) {
    f.Field("clip", &AudioSource::clip);
    f.Field("loop", &AudioSource::loop);
    f.Field("volume", &AudioSource::volume);
    f.Field("mute", &AudioSource::mute);
    f.Field("playOnAwake", &AudioSource::playOnAwake);
    f.Operation("Play", &AudioSource::Play);
    f.Operation("Stop", &AudioSource::Stop);
}

float AudioSource::Gain() const {
    // A NaN volume would pass through the clamp and differ from appliedGain_ in every Update; a
    // volume of 1.5 simply becomes 1.
    if (mute || !std::isfinite(volume)) return 0;
    return std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::Play() {
    // Without this the earlier voice would play on with nothing left to stop it.
    Stop();
    if (!clip || !isActiveAndEnabled()) return;
    appliedGain_ = Gain();
    voice_ = AudioDevice::Current().Play(clip, loop, appliedGain_);
}

void AudioSource::Stop() {
    if (voice_ != 0) AudioDevice::Current().Stop(voice_);
    voice_ = 0;
}

// voice_ stays set after a clip has run out, so the device has to be asked.
bool AudioSource::isPlaying() const { return voice_ != 0 && AudioDevice::Current().IsPlaying(voice_); }

void AudioSource::Start() {
    if (clip) AudioDevice::Current().Preload(clip);
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    if (voice_ == 0) return;
    const float gain = Gain();
    if (gain != appliedGain_) {
        AudioDevice::Current().SetGain(voice_, gain);
        appliedGain_ = gain;
    }
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace plumage
