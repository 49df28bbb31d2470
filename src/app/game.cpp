#include "app/game.h"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "ads/ads_providers.h"
#include "ads/ads_types.h"
#include "app/automation_hooks.h"
#include "app/content_location.h"
#include "app/frame_pacing.h"
#include "app/monkey.h"
#include "contest/contest_types.h"
#include "core/core_types.h"
#include "core/global_variables.h"
#include "core/saved_looks.h"
#include "makeup/makeup_types.h"
#include "photo/photo_export.h"
#include "photo/photo_types.h"
#include "platform/animation/animation_types.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_types.h"
#include "platform/backend/headless/runner.h"
#include "platform/backend/sdl/sdl_audio_device.h"
#include "platform/backend/sdl/sdl_window.h"
#include "platform/backend/sdl/system_url_opener.h"
#ifdef __EMSCRIPTEN__
#include "platform/backend/web/browser_page.h"
#endif
#include "platform/base/application.h"
#include "platform/base/date_time.h"
#include "platform/base/file_read.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/base/url_opener.h"
#include "platform/content/content.h"
#include "platform/content/object_loader.h"
#include "platform/content/scenes.h"
#include "platform/frame/frame_renderer.h"
#include "platform/frame/ui_frame.h"
#include "platform/loop/frame_loop.h"
#include "platform/object/platform_types.h"
#include "platform/object/world.h"
#include "platform/paint/paint_types.h"
#include "platform/particles/particles_types.h"
#include "platform/physics2d/physics2d.h"
#include "platform/physics2d/physics2d_types.h"
#include "platform/store/data_dir.h"
#include "platform/store/instance_lock.h"
#include "platform/store/prefs.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_types.h"
#include "platform/view/view_types.h"
#include "shell/menu_manager.h"
#include "shell/shell_types.h"
#include "wardrobe/wardrobe_types.h"

namespace plumage {
namespace {

constexpr const char* kFirstScene = "Splash";
constexpr const char* kServicesTemplate = "services/Services";

// The exit status of a game whose saving failed (1 and 2 are the script's own).
constexpr int kExitNotSaved = 3;

// A script is read with the bound of a content file.
constexpr size_t kMaxScriptBytes = Content::kMaxFileBytes;

// The signal that asked the game to stop; 0 while none has. The handler only records it: the next
// frame turns it into a quit, which then ends the game as closing the window does.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int signal) { stopSignal = signal; }

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // a second signal ends a game that is stuck at once
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);  // the terminal that started the game was closed
}

void QuitWhenSignalled() {
    if (stopSignal) Application::Quit();
}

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
    std::string error;
    const bool read = cl.script == "-" ? ReadScriptStream(std::cin, kMaxScriptBytes, text, error)
                                       : ReadRegularFile(cl.script, kMaxScriptBytes, text, error);
    if (!read) {
        std::cerr << "plumage: cannot read script "
                  << (cl.script == "-" ? std::string("from standard input") : cl.script) << ": " << error
                  << "\n";
        return 2;
    }
    AutomationRunner runner(GameAutomationHooks(), std::cout, std::cerr, static_cast<float>(cl.fps));
    return runner.Run(text);
}

// The engine's frame hooks plus what the game adds to them: a stop signal seen at the frame's
// start, the 2D physics step and presses that no interface element took.
void InstallGameFrameHooks(std::function<void()> pollBackend) {
    InstallUiFrameHooks([poll = std::move(pollBackend)] {
        QuitWhenSignalled();
        Prefs::RetryFailedSave();
        if (poll) poll();
    });
    FrameLoop::Hooks().physicsStep = [] { Physics2D::Step(); };
    EventSystem::unhandledPress = [](Vector2 p, GameObject* uiHit) { Physics2D::Press(p, uiHit); };
}

// The desktop game: real time, the window's input, frames presented with vsync.
int RunWindow(const CommandLine& cl, const std::filesystem::path& dataDir,
              const std::filesystem::path& contentDir) {
    std::string error;
    SdlWindow::Options options;
    options.windowScale = cl.windowScale;
    options.iconFile = contentDir / "icons/plumage.png";
    options.settingsFile = dataDir / "window.json";
    auto window = SdlWindow::Open(options, error);
    if (!window) {
        std::cerr << "plumage: " << error << "\n"
                  << "plumage: to play without a window: plumage --headless --script FILE\n";
        return 1;
    }
    // Without a sound device the game plays on, silently, on the null device.
    auto audio = SdlAudioDevice::Open(error);
    if (audio) {
        AudioDevice::Install(std::move(audio));
    } else {
        Log::Write(error + "; the game plays without sound");
    }
    UrlOpener::SetOpener(OpenWithSystemOpener);
    SdlWindow* w = window.get();
    InstallGameFrameHooks([w] { w->PollEvents(); });
    FrameLoop::Hooks().render = [w] {
        FrameRenderer::Render();
        // A still screen is neither uploaded nor presented.
        const FrameDamage& damage = FrameRenderer::lastDamage();
        if (damage.any() || w->stale()) w->Present(FrameRenderer::framebuffer(), damage.bands);
    };
    // Between frames the window sleeps until an event wakes it or the next frame is due (vsync paces
    // only frames that present).
    double last = w->Now();
#ifdef __EMSCRIPTEN__
    // The browser calls each frame (at its display's rate) and this never returns.
    BrowserPage::RunFrames([w, last, due = 0.0]() mutable {
        const double now = w->Now();
        if (now < due) return;  // idle: every other frame
        FrameLoop::RunFrame(static_cast<float>(now - last));
        last = now;
        due = now + FramePeriod(now, w->lastInput()) - 0.005;
    });
#endif
    while (!Application::quitRequested()) {
        double now = w->Now();
        FrameLoop::RunFrame(static_cast<float>(now - last));
        last = now;
        w->WaitForEvent(now + FramePeriod(now, w->lastInput()));
    }
    w->SaveSettings();
    FrameLoop::Hooks() = FrameHooks{};
    AudioDevice::Install(nullptr);
    return 0;
}

}  // namespace

void RegisterAllTypes() {
    RegisterPlatformTypes();
    RegisterAnimationTypes();
    RegisterAudioTypes();
    RegisterViewTypes();
    RegisterCoreTypes();
    RegisterUiTypes();
    RegisterPhysics2DTypes();
    RegisterParticlesTypes();
    RegisterPaintTypes();
    RegisterMakeUpTypes();
    RegisterShellTypes();
    RegisterAdsTypes();
    RegisterWardrobeTypes();
    RegisterContestTypes();
    RegisterPhotoTypes();
}

int RunGame(const CommandLine& cl) {
    const std::filesystem::path contentDir =
        cl.contentDir.empty() ? DefaultContentDir(RunningExecutable(), PLUMAGE_CONTENT_FROM_BIN,
                                                  PLUMAGE_BUILD_EXE_DIR, PLUMAGE_DEFAULT_CONTENT)
                              : std::filesystem::path(cl.contentDir);
    // Said here, or it shows only as a first scene that is "not among the game's scenes".
    std::error_code ec;
    if (!std::filesystem::is_directory(contentDir, ec)) {
        std::cerr << "plumage: content folder " << contentDir.string()
                  << (std::filesystem::exists(contentDir, ec) ? " is not a folder" : " does not exist")
                  << "\n";
        return 2;
    }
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
    CatchStopSignals();
    Log::SetFile(dataDir / "log.txt");
    Log::Write("Content folder: " + contentDir.string());
    // What stops a scene or damages the saved game must reach the console, not only log.txt.
    Log::SetProblemStream(&std::cerr);
    Prefs::Open(dataDir);
#ifdef __EMSCRIPTEN__
    BrowserPage::KeepSavesAcrossReloads();
#endif
    AdsProviders::UseDataFolder(dataDir);
    PhotoExport::UseDataFolder(dataDir);
    SavedLooks::UseDataFolder(dataDir);
    Random::Seed(cl.seed ? *cl.seed
                 : cl.monkeySeed
                     ? *cl.monkeySeed
                     : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // The same seed plays the same game: the clock starts at one fixed local time.
    if (cl.monkeySeed) WallClock::Set(*ParseAutomationDateTime("2026-03-02T10:00:00"));
    Content::SetRoot(contentDir);
    RegisterAllTypes();
    FrameRenderer::framebuffer();

    int status = 0;
    if (!StartScene(cl)) {
        status = 2;
    } else if (cl.monkeySeed) {
        InstallGameFrameHooks(nullptr);
        Scenes::SetWaitForBackgroundLoads(true);
        MonkeyRun run;
        run.seed = *cl.monkeySeed;
        run.events = cl.monkeyEvents;
        run.fps = static_cast<float>(cl.fps);
        run.trace = cl.monkeyTrace;
        run.dataDir = dataDir;
        run.stopRequested = [] { return stopSignal != 0; };
        status = RunMonkey(run, std::cout, std::cerr);
        if (stopSignal) status = 128 + stopSignal;
    } else if (cl.headless) {
        if (cl.script.empty()) {
            std::cerr << "plumage: --headless needs --script FILE (or - for standard input)\n";
            status = 2;
        } else {
            InstallGameFrameHooks(nullptr);
            Scenes::SetWaitForBackgroundLoads(true);
            status = RunScript(cl);
            // A script cut short did not pass: say so in the status, as a shell does for a signal.
            if (stopSignal) status = 128 + stopSignal;
        }
    } else {
        status = RunWindow(cl, dataDir, contentDir);
    }
    // Content that lets nothing be played ends the game as a script or content error does.
    if (Application::failed() && status == 0) status = 2;
    World::Instance().Reset();
    const bool saved = Prefs::Close();
    Log::SetProblemStream(nullptr);
    // Play that was not saved, or saves that failed on the way, never pass as a clean run.
    if (!saved || Prefs::FailedSaves() > 0) {
        std::cerr << "plumage: "
                  << (saved ? "saving failed during the game, then worked again"
                            : "the game could not be saved: " + Prefs::SaveProblem())
                  << "\n";
        if (status == 0) status = kExitNotSaved;
    }
    if (stopSignal)
        std::cerr << "plumage: stopped by "
                  << (stopSignal == SIGINT   ? "SIGINT"
                      : stopSignal == SIGHUP ? "SIGHUP"
                                             : "SIGTERM")
                  << "; the game was saved\n";
    return status;
}

}  // namespace plumage
