// Content JSON through the loader: the input is at once a scene, a template and a data asset in a
// content folder that holds the game's own content beside it, so it can use (and be used by) real
// templates. Anything ends in a loaded scene or a SceneLoadError / ContentError, as the game expects.
#include "app/game.h"
#include "fuzz_support.h"
#include "platform/base/log.h"
#include "platform/content/assets.h"
#include "platform/content/content.h"
#include "platform/content/document_cache.h"
#include "platform/content/object_loader.h"
#include "platform/content/scenes.h"
#include "platform/frame/frame_renderer.h"
#include "platform/frame/ui_frame.h"
#include "platform/loop/frame_loop.h"
#include "platform/object/world.h"

namespace {

std::filesystem::path root;

// content/<folder> of its own, each of the game's entries there linked in.
void LinkEntries(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::create_directories(to);
    for (const auto& e : std::filesystem::directory_iterator(from))
        std::filesystem::create_directory_symlink(e.path(), to / e.path().filename());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace plumage;
    const std::filesystem::path game = PLUMAGE_DEFAULT_CONTENT;
    root = fuzz::Scratch() / "content";
    std::filesystem::create_directories(root);
    for (const auto& e : std::filesystem::directory_iterator(game)) {
        const std::string name = e.path().filename().string();
        if (!e.is_directory()) continue;
        if (name == "scenes" || name == "templates" || name == "data")
            LinkEntries(e.path(), root / name);
        else
            std::filesystem::create_directory_symlink(e.path(), root / name);
    }
    Content::SetRoot(root);
    RegisterAllTypes();
    InstallUiFrameHooks();
    FrameLoop::Hooks().render = [] { FrameRenderer::Render(); };
    Log::SetEnabled(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace plumage;
    fuzz::WriteFile(root / "scenes/Fuzz.json", data, size);
    fuzz::WriteFile(root / "templates/fuzz/Self.json", data, size);
    fuzz::WriteFile(root / "data/fuzz/Self.json", data, size);
    // Files rewritten within one clock tick look unchanged to the caches.
    DocumentCache::Clear();
    Templates::Clear();
    Assets::Clear();
    bool loaded = true;
    try {
        Scenes::Load("Fuzz");
    } catch (const SceneLoadError&) {
        loaded = false;
    }
    // A scene that loads is played, with the services the splash makes, and drawn: its components
    // start with what the file gave them.
    if (loaded) {
        try {
            Instantiate(Templates::Get("services/Services"), nullptr);
        } catch (const ContentError&) {
            fuzz::Fault("the game's services do not load");
        }
        Scenes::ApplyPending();
        for (int i = 0; i < 3; ++i) FrameLoop::RunFrame(1.0f / 60.0f);
    }
    Scenes::Reset();
    try {
        Assets::Data("fuzz/Self");
    } catch (const ContentError&) {
    }
    World::Instance().Reset();
    Log::Clear();
    return 0;
}
