#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace plumage {

// A scene request that cannot be carried out; the current scene stays.
class SceneLoadError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
};

// Scenes by name. A load replaces the active scene at the end of the frame.
class Scenes {
   public:
    // Builds the named scene now (so a broken one fails here, leaving the current
    // scene) and switches to it at the end of the frame. Throws SceneLoadError.
    static void Load(std::string_view name);
    // Reads the file in the background; the switch happens in the first frame end
    // after it is ready. Throws SceneLoadError when the scene does not exist.
    static void LoadAsync(std::string_view name);
    static std::string ActiveName();
    static bool Exists(std::string_view name);
    static bool LoadPending();
    // Frame loop: the last step of a frame.
    static void ApplyPending();
    static void Reset();
    // Headless runs wait for a background load at the frame's end, so a script's
    // timing does not depend on the disk.
    static void SetWaitForBackgroundLoads(bool wait);
};

}  // namespace plumage
