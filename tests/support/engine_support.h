#pragma once
// What every engine fixture and benchmark shares: the engine core back to a fresh start, and a
// private temporary folder (content, data) removed with its owner. Header only, no test framework.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/base/date_time.h"
#include "platform/base/log.h"
#include "platform/content/assets.h"
#include "platform/content/content.h"
#include "platform/content/object_loader.h"
#include "platform/content/scenes.h"
#include "platform/loop/frame_loop.h"
#include "platform/object/world.h"

namespace plumage::testing {

// No objects, scene or pending load; the clocks at zero; no log lines, loaded assets or
// templates. The folders above the core (input, event system, preferences) reset their own.
inline void ResetEngine() {
    World::Instance().Reset();
    Scenes::Reset();
    FrameLoop::Reset();
    Log::Clear();
    Assets::Clear();
    Templates::Clear();
    WallClock::Reset();
}

// `n` frames of the simulated 60 fps clock.
inline void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) FrameLoop::RunFrame(1.0f / 60.0f);
}

// Loads `scene` at once and runs its first frame, where its components start.
inline void EnterScene(const std::string& scene) {
    Scenes::Load(scene);
    Scenes::ApplyPending();
    Frames(1);
}

// The log's error lines, in order.
inline std::vector<std::string> LogErrors() {
    std::vector<std::string> out;
    for (const auto& l : Log::Lines())
        if (l.rfind("Error: ", 0) == 0) out.push_back(l);
    return out;
}

// The whole of a file, or nothing when it cannot be read.
inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A new folder under the system's temporary folder, unique to this run; removed with the object.
class TempFolder {
   public:
    explicit TempFolder(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder " + pattern);
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes `text` to the file at `relative`, making the folders on the way.
    void Write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) throw std::runtime_error("cannot write " + file.string());
    }

   private:
    std::filesystem::path path_;
};

// A temporary folder that is the content root from its making.
class TempContent : public TempFolder {
   public:
    explicit TempContent(const std::string& prefix) : TempFolder(prefix) { Content::SetRoot(path()); }
};

}  // namespace plumage::testing
