/*
 * Keeps the current audio device in a function-local static that starts as a null device and is
 * never left empty, and numbers voices from one counter shared by all devices.
 */
#include "platform/audio/audio_device.h"

#include "platform/audio/null_audio_device.h"

namespace plumage {
namespace {

std::unique_ptr<AudioDevice>& Slot() {
    static std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>();
    return device;
}

}  // namespace

AudioDevice& AudioDevice::Current() { return *Slot(); }

std::unique_ptr<AudioDevice> AudioDevice::Install(std::unique_ptr<AudioDevice> device) {
    if (!device) device = std::make_unique<NullAudioDevice>();
    Slot().swap(device);
    return device;
}

// Counts from 1, because 0 means nothing is playing.
AudioDevice::Voice AudioDevice::NextVoice() {
    static Voice last = 0;
    return ++last;
}

}  // namespace plumage
