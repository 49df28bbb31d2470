#pragma once
// Stand-in for the audio library: a clip knows its name and nothing is decoded.
// The audio branch replaces this header with the real one.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/content/assets.h"

namespace plumage {

class AudioClip {
   public:
    std::string name;  // file stem
    float length = 0;  // seconds
};

// "clip:sfx/button_click" -> content/sounds/sfx/button_click.ogg (or .wav)
template <>
struct AssetLoader<AudioClip> {
    static constexpr const char* kind = "clip";
    static std::shared_ptr<AudioClip> Load(std::string_view path) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = std::filesystem::path(path).stem().string();
        return clip;
    }
};

}  // namespace plumage
