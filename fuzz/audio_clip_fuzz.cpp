// Sound file headers (WAV, Ogg Vorbis): any file ends in a playable clip's facts or a reason.
#include <cmath>

#include "fuzz_support.h"
#include "platform/audio/audio_clip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace plumage;
    static const std::filesystem::path file = fuzz::Scratch() / "clip.ogg";
    fuzz::WriteFile(file, data, size);
    std::string error;
    const std::shared_ptr<AudioClip> clip = AudioClip::Read(file, "sounds/clip.ogg", error);
    if (!clip) {
        if (error.empty()) fuzz::Fault("a sound refused without a reason");
        return 0;
    }
    if (clip->channels < 1 || clip->frequency < 1 || !std::isfinite(clip->length) || clip->length < 0)
        fuzz::Fault("a clip of " + std::to_string(clip->channels) + " channels at " +
                    std::to_string(clip->frequency) + " Hz, " + std::to_string(clip->length) + " s");
    return 0;
}
