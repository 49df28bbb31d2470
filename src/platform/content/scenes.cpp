/*
 * Holds a requested scene until ApplyPending installs it in the World, so a request alone does not
 * change the active scene. Load builds the scene at once, whereas LoadAsync only fetches the
 * document and leaves building to ApplyPending. Both routes share the one SceneState.
 */
#include "platform/content/scenes.h"

#include <filesystem>
#include <future>
#include <memory>

#include "platform/base/log.h"
#include "platform/content/content.h"
#include "platform/content/document_cache.h"
#include "platform/content/object_loader.h"
#include "platform/object/world.h"

namespace plumage {
namespace {

// `pending` is a built scene and takes precedence; `asyncDoc` is valid from LoadAsync until its
// document is used or dropped, and `asyncName` belongs to it.
struct SceneState {
    std::unique_ptr<Scene> pending;
    std::string asyncName;
    std::future<std::shared_ptr<const Json>> asyncDoc;
    bool waitForAsync = false;
};

SceneState& SceneTable() {
    static SceneState s;
    return s;
}

// Without throwing: a name too long for the file system simply is no scene.
bool FileExists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}

// Why `name` is not one of the game's scenes; empty when it is one.
std::string NameProblem(std::string_view name) {
    if (name.empty()) return "Level name to set";
    if (!Content::IsSafeRelative(name) || !FileExists(ObjectLoader::ScenePath(std::string(name))))
        return "Scene '" + std::string(name) +
               "' couldn't be loaded because it is not among the game's scenes";
    return {};
}

void CheckName(std::string_view name) {
    if (std::string problem = NameProblem(name); !problem.empty()) throw SceneLoadError(problem);
}

}  // namespace

bool Scenes::Exists(std::string_view name) { return NameProblem(name).empty(); }

void Scenes::Load(std::string_view name) {
    CheckName(name);
    try {
        SceneTable().pending = ObjectLoader::LoadScene(std::string(name));
        // Drops an earlier background request, but only once the new scene has been built; a
        // failed Load leaves it standing. Giving up a future from std::async waits for its task to
        // end.
        SceneTable().asyncDoc = {};
    } catch (const ContentError& e) {
        throw SceneLoadError(e.what());
    }
}

void Scenes::LoadAsync(std::string_view name) {
    CheckName(name);
    SceneState& s = SceneTable();
    s.asyncName = std::string(name);
    std::filesystem::path file = ObjectLoader::ScenePath(s.asyncName);
    std::string display = ObjectLoader::SceneFile(s.asyncName);
#ifdef __EMSCRIPTEN__
    // The browser build has no threads (std::async would wait forever): the file is read now.
    std::promise<std::shared_ptr<const Json>> read;
    try {
        read.set_value(DocumentCache::Read(file, display));
    } catch (...) {
        // The error is kept in the future and surfaces in ApplyPending, just as it does from the
        // threaded read.
        read.set_exception(std::current_exception());
    }
    s.asyncDoc = read.get_future();
#else
    s.asyncDoc =
        std::async(std::launch::async, [file, display] { return DocumentCache::Read(file, display); });
#endif
}

std::string Scenes::ActiveName() { return World::Instance().activeScene().name(); }

bool Scenes::LoadPending() { return SceneTable().pending != nullptr || SceneTable().asyncDoc.valid(); }

void Scenes::ApplyPending() {
    SceneState& s = SceneTable();
    if (!s.pending && s.asyncDoc.valid() && s.waitForAsync) s.asyncDoc.wait();
    // A zero wait only polls: an unfinished read is left for a later call.
    if (!s.pending && s.asyncDoc.valid() &&
        s.asyncDoc.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        const std::string display = ObjectLoader::SceneFile(s.asyncName);
        try {
            // get() rethrows an error from the read, so reading and building failures are both
            // reported here and the active scene stays.
            s.pending = ObjectLoader::BuildScene(s.asyncName, *s.asyncDoc.get(), display);
        } catch (const std::exception& e) {
            Log::Report(std::string("Can't load scene: ") + e.what());
        }
        s.asyncDoc = {};
    }
    if (!s.pending) return;
    // Moved out before installing, so a Load made during InstallScene keeps its own request for
    // the next call.
    auto scene = std::move(s.pending);
    World::Instance().InstallScene(std::move(scene));
    Log::Write("Scene loaded: " + Scenes::ActiveName());
}

void Scenes::SetWaitForBackgroundLoads(bool wait) { SceneTable().waitForAsync = wait; }

// Waits for a running read before dropping it. The setting for background waits is kept.
void Scenes::Reset() {
    SceneTable().pending.reset();
    if (SceneTable().asyncDoc.valid()) SceneTable().asyncDoc.wait();
    SceneTable().asyncDoc = {};
}

}  // namespace plumage
