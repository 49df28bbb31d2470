#include "app/game.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/automation_hooks.h"
#include "core/core_types.h"
#include "core/global_variables.h"
#include "platform/animation/animation_types.h"
#include "platform/backend/headless/runner.h"
#include "platform/backend/sdl/sdl_window.h"
#include "platform/base/application.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/content/content.h"
#include "platform/content/object_loader.h"
#include "platform/content/scenes.h"
#include "platform/input/input.h"
#include "platform/loop/frame_loop.h"
#include "platform/object/platform_types.h"
#include "platform/object/world.h"
#include "platform/store/data_dir.h"
#include "platform/store/instance_lock.h"
#include "platform/store/prefs.h"
#include "platform/ui/event_system.h"
#include "platform/ui/frame_renderer.h"
#include "platform/ui/ui_types.h"
#include "platform/view/view_types.h"
#include "shell/menu_manager.h"
#include "shell/shell_types.h"

namespace plumage {
namespace {

constexpr const char* kFirstScene = "Splash";
constexpr const char* kServicesTemplate = "services/Services";
constexpr double kFrameRate = 60;

bool StartScene(const CommandLine& cl) {
    std::string scene = cl.scene.empty() ? kFirstScene : cl.scene;
    try {
        if (!cl.scene.empty()) {
            // Skipping the splash: the services it would have made come first.
            Instantiate(Templates::Get(kServicesTemplate), nullptr);
        }
        Scenes::Load(scene);
    } catch (const std::exception& e) {
        std::cerr << "plumage: cannot start scene " << scene << ": " << e.what() << "\n";
        return false;
    }
    Scenes::ApplyPending();
    return true;
}

int RunScript(const CommandLine& cl) {
    std::string text;
    if (cl.script == "-") {
        std::stringstream ss;
        ss << std::cin.rdbuf();
        text = ss.str();
    } else {
        std::ifstream in(cl.script);
        if (!in) {
            std::cerr << "plumage: cannot read script " << cl.script << "\n";
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    }
    AutomationRunner runner(GameAutomationHooks(), std::cout, std::cerr, static_cast<float>(cl.fps));
    return runner.Run(text);
}

// The desktop game: real time, the window's input, frames presented with vsync.
int RunWindow(const CommandLine& cl) {
    std::string error;
    SdlWindow::Options options;
    options.windowScale = cl.windowScale;
    auto window = SdlWindow::Open(options, error);
    if (!window) {
        std::cerr << "plumage: " << error << "\n"
                  << "plumage: to play without a window: plumage --headless --script FILE\n";
        return 1;
    }
    SdlWindow* w = window.get();
    InstallFrameHooks([w] { w->PollEvents(); });
    FrameLoop::Hooks().render = [w] {
        FrameRenderer::Render();
        // A still screen is neither uploaded nor presented.
        const FrameDamage& damage = FrameRenderer::lastDamage();
        if (damage.any() || w->stale()) w->Present(FrameRenderer::framebuffer(), damage.bands);
    };
    // Frames run at most kFrameRate a second; between them the window sleeps until an event wakes it (vsync
    // paces only frames that present).
    constexpr double kFramePeriod = 1.0 / kFrameRate;
    double last = w->Now();
    while (!Application::quitRequested()) {
        double now = w->Now();
        FrameLoop::RunFrame(static_cast<float>(now - last));
        last = now;
        w->WaitForEvent(now + kFramePeriod);
    }
    FrameLoop::Hooks() = FrameHooks{};
    return 0;
}

}  // namespace

void RegisterAllTypes() {
    RegisterPlatformTypes();
    RegisterAnimationTypes();
    RegisterViewTypes();
    RegisterCoreTypes();
    RegisterUiTypes();
    RegisterShellTypes();
}

void InstallFrameHooks(std::function<void()> pollBackend) {
    FrameHooks& h = FrameLoop::Hooks();
    h.pollEvents = [poll = std::move(pollBackend)] {
        if (poll) poll();
        Input::BeginFrame();
    };
    h.dispatchInput = [] { EventSystem::Process(); };
    h.render = [] { FrameRenderer::Render(); };
}

int RunGame(const CommandLine& cl) {
    std::filesystem::path dataDir = ResolveDataDir(cl.dataDir);
    std::string error;
    if (!EnsureDataDir(dataDir, error)) {
        std::cerr << "plumage: " << error << "\n";
        return 1;
    }
    auto lock = InstanceLock::Acquire(dataDir, error);
    if (!lock) {
        std::cerr << "plumage: " << error << "\n";
        return 1;
    }
    Log::SetFile(dataDir / "log.txt");
    Prefs::Open(dataDir);
    Random::Seed(cl.seed
                     ? *cl.seed
                     : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    Content::SetRoot(cl.contentDir.empty() ? std::filesystem::path(PLUMAGE_DEFAULT_CONTENT)
                                           : std::filesystem::path(cl.contentDir));
    RegisterAllTypes();
    FrameRenderer::framebuffer();

    int status = 0;
    if (!StartScene(cl)) {
        status = 2;
    } else if (cl.headless) {
        if (cl.script.empty()) {
            std::cerr << "plumage: --headless needs --script FILE (or - for standard input)\n";
            status = 2;
        } else {
            InstallFrameHooks(nullptr);
            Scenes::SetWaitForBackgroundLoads(true);
            status = RunScript(cl);
        }
    } else {
        status = RunWindow(cl);
    }
    World::Instance().Reset();
    Prefs::Close();
    return status;
}

}  // namespace plumage
