/*
 * Plays clips on SDL_mixer channels and hands out voice numbers, so callers never hold a channel
 * index. Play takes the decoded chunk from ChunkOf, gets a channel from FreeChannel and records
 * the new number in channelVoice_; the other voice calls search that table. Reusing a channel
 * overwrites its number, so calls with the old voice find nothing and do nothing. channelVoice_
 * and channelLoops_ are both indexed by mixer channel and must keep the same length.
 */
#include "platform/backend/sdl/sdl_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/base/log.h"

namespace plumage {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 24;  // enough for the music, a phrase and a burst of clicks

// Gain 0.5 gives 64 of the mixer's 128; values outside 0..1 are clamped.
int MixVolume(float gain) { return int(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        return nullptr;
    }
    // Each flag is set as soon as its step succeeds, so on an early return the destructor undoes
    // just what was started.
    d->audioStarted_ = true;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("no audio device: ") + Mix_GetError();
        return nullptr;
    }
    d->mixerOpen_ = true;
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Error(std::string("Audio: this SDL_mixer cannot decode Ogg files: ") + Mix_GetError());
    // The tables take the count the mixer really allocated, which may be lower than asked.
    const size_t channels = size_t(std::max(0, Mix_AllocateChannels(kChannels)));
    d->channelVoice_.assign(channels, 0);
    d->channelLoops_.assign(channels, false);
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Write(std::string("Audio device open (") + (driver ? driver : "?") + ")");
    return d;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (mixerOpen_) {
        // Channels stop before their samples are freed, and the chunks go while the mixer is still
        // open.
        Mix_HaltChannel(-1);
        for (auto& [key, d] : decoded_)
            if (d.chunk) Mix_FreeChunk(d.chunk);
        Mix_CloseAudio();
    }
    if (audioStarted_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (SDL_WasInit(0) == 0) SDL_Quit();  // the window may still need SDL
    }
}

Mix_Chunk* SdlAudioDevice::ChunkOf(const std::shared_ptr<AudioClip>& clip) {
    // The raw pointer is only a key and does not keep the clip alive; the weak_ptr tells whether
    // the entry still belongs to this clip.
    auto it = decoded_.find(clip.get());
    if (it != decoded_.end() && it->second.clip.lock() == clip) return it->second.chunk;
    if (it != decoded_.end()) {  // a clip freed since, its address taken by a new one
        if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
        decoded_.erase(it);
    }
    Mix_Chunk* chunk = Mix_LoadWAV(clip->file.string().c_str());
    if (!chunk) Log::Error("Cannot decode sound " + clip->file.string() + ": " + Mix_GetError());
    // A failed decode is stored too, so later plays skip the file.
    decoded_[clip.get()] = {clip, chunk};
    return chunk;
}

void SdlAudioDevice::Preload(const std::shared_ptr<AudioClip>& clip) {
    if (clip) ChunkOf(clip);
}

AudioDevice::Voice SdlAudioDevice::Play(const std::shared_ptr<AudioClip>& clip, bool loop, float gain) {
    if (!clip) return 0;
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk) return 0;
    const int channel = FreeChannel();
    if (channel < 0) return 0;
    // A channel keeps its last volume, so the gain is set before the sound starts.
    Mix_Volume(channel, MixVolume(gain));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Error("Cannot play sound " + clip->name + ": " + Mix_GetError());
        channelVoice_[size_t(channel)] = 0;
        return 0;
    }
    const Voice voice = NextVoice();
    channelVoice_[size_t(channel)] = voice;
    channelLoops_[size_t(channel)] = loop;
    return voice;
}

int SdlAudioDevice::FreeChannel() const {
    const int free = Mix_GroupAvailable(-1);
    if (free >= 0 && size_t(free) < channelVoice_.size()) return free;
    // All busy: the effect that started first gives way; music and other loops keep playing.
    int oldest = -1;
    // If the channels hold voices 7 (looping), 9 and 8, the one with 8 is taken; when all loop,
    // the result is -1 and Play returns 0.
    for (size_t c = 0; c < channelVoice_.size(); ++c)
        if (!channelLoops_[c] && (oldest < 0 || channelVoice_[c] < channelVoice_[size_t(oldest)]))
            oldest = int(c);
    return oldest;
}

int SdlAudioDevice::ChannelOf(Voice voice) const {
    // 0 marks an unused table entry, so searching for it would match an idle channel.
    if (voice == 0) return -1;
    auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
    return it == channelVoice_.end() ? -1 : int(it - channelVoice_.begin());
}

void SdlAudioDevice::Stop(Voice voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channelVoice_[size_t(channel)] = 0;
}

void SdlAudioDevice::SetGain(Voice voice, float gain) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, MixVolume(gain));
}

bool SdlAudioDevice::IsPlaying(Voice voice) const {
    const int channel = ChannelOf(voice);
    // A finished sound leaves its number in the table until the channel is reused, so the mixer is
    // asked as well.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace plumage
