#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/content/assets.h"

namespace plumage {

// A sound file known to be playable: its header was read and makes sense. The samples are decoded by
// the audio device that plays it, so the headless build never needs one.
struct AudioClip {
    static constexpr const char* kAssetKind = "clip";
    std::string name;  // file stem: "button_click"
    std::filesystem::path file;
    double length = 0;  // seconds
    int channels = 0;
    int frequency = 0;  // samples per second

    // Reads the header of a WAV (PCM or float) or Ogg Vorbis file. nullptr with `error` set (naming
    // the file as `display`) when the file is missing, unreadable or not a sound we can play.
    static std::shared_ptr<AudioClip> Read(const std::filesystem::path& file, std::string_view display,
                                           std::string& error);
};

// "clip:sfx/button_click" -> content/sounds/sfx/button_click.ogg (or .wav). A file that does not
// load logs an error naming it and gives nullptr: the source stays without a clip.
std::shared_ptr<AudioClip> LoadAudioClip(std::string_view path);

}  // namespace plumage
