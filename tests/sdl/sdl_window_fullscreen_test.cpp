// The window's fullscreen keys, its icon and its remembered placement, on SDL's dummy video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend/sdl/sdl_window.h"
#include "platform/backend/sdl/window_settings.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "support/engine_support.h"

namespace plumage {
namespace {

// Gives each test its own temporary folder and settings file, so a placement saved by one test
// cannot reach another. Tests write the settings file first if they need one, then call Open, push
// keys with Key and let Submits deliver them.
class SdlWindowPlacementTest : public ::testing::Test {
   protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Log::Clear();
        Input::Reset();
    }
    void TearDown() override {
        window.reset();
        Input::Reset();
    }
    // Scale 0 leaves the size to the saved settings, while a positive one overrides them. The poll
    // and reset at the end drop the events that opening produced, so later counts start from
    // nothing. A failed ASSERT here leaves only this function, not the test that called it.
    void Open(float scale = 0) {
        std::string error;
        SdlWindow::Options options;
        options.windowScale = scale;
        options.vsync = false;
        options.settingsFile = settings;
        options.iconFile = folder.path() / "missing.png";
        window = SdlWindow::Open(options, error);
        ASSERT_TRUE(window) << error;
        window->PollEvents();
        Input::Reset();
    }
    // Only queues the key press: SDL_PushEvent copies the event, and nothing reacts until Submits
    // polls the window.
    static void Key(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        SDL_PushEvent(&e);
    }
    // Runs one frame of input: PollEvents handles the queued keys, fullscreen toggles included,
    // and BeginFrame comes before Take collects the frame's events. Tests must therefore call it
    // after Key even when they expect no submit.
    size_t Submits() {
        window->PollEvents();
        Input::BeginFrame();
        size_t n = 0;
        for (const InputEvent& e : Input::Take()) n += e.kind == InputEvent::Kind::Submit;
        return n;
    }
    // Asks SDL for the real position and size, so the checks do not rely on what the window object
    // remembers.
    WindowRect Rect() const {
        WindowRect r;
        SDL_GetWindowPosition(window->native(), &r.x, &r.y);
        SDL_GetWindowSize(window->native(), &r.width, &r.height);
        return r;
    }
    bool Logged(const std::string& part) {
        for (const std::string& line : Log::Lines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    // Must stay declared before settings, whose initialiser uses the folder's path.
    const testing::TempFolder folder{"plumage-sdl-window"};
    const std::filesystem::path settings = folder.path() / "window.json";
    std::unique_ptr<SdlWindow> window;
};

TEST_F(SdlWindowPlacementTest, F11AndAltEnterToggleFullscreenWithoutSubmitting) {
    Open();
    EXPECT_FALSE(window->fullscreen());
    Key(SDL_SCANCODE_F11, SDLK_F11);
    EXPECT_EQ(Submits(), 0u);
    EXPECT_TRUE(window->fullscreen());
    EXPECT_TRUE(window->stale());
    Key(SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, true);  // a held key toggles once
    EXPECT_EQ(Submits(), 0u);
    EXPECT_TRUE(window->fullscreen());
    Key(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
    EXPECT_EQ(Submits(), 0u);
    EXPECT_FALSE(window->fullscreen());
    Key(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT);
    EXPECT_EQ(Submits(), 0u);
    EXPECT_TRUE(window->fullscreen());
    Key(SDL_SCANCODE_RETURN, SDLK_RETURN);  // Enter alone is still the submit key
    EXPECT_EQ(Submits(), 1u);
    EXPECT_TRUE(window->fullscreen());
    EXPECT_TRUE(Logged("Window fullscreen"));
    EXPECT_TRUE(Logged("Window windowed"));
}

// Open names an icon that no test ever writes, and its own ASSERT already proves that the window
// still opens.
TEST_F(SdlWindowPlacementTest, AMissingIconIsALogLineNotAFailure) {
    Open();
    EXPECT_TRUE(Logged("No window icon from " + (folder.path() / "missing.png").string()));
}

TEST_F(SdlWindowPlacementTest, ComesBackWithItsSizePlaceAndFullscreen) {
    // The display's bounds and name are needed before any window exists. SDL counts subsystem
    // starts, so the matching quit after Open drops only this test's hold on video.
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
    const char* name = SDL_GetDisplayName(0);
    // The rectangle is offset from the display's own origin, which need not be 0,0, and SDL may
    // return a null name.
    const WindowSettings fullscreen{{display.x + 20, display.y + 10, 300, 500}, true, name ? name : "", 0};
    ASSERT_TRUE(SaveWindowSettings(settings, fullscreen));
    Open();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_TRUE(window->fullscreen());
    // Quitting in fullscreen keeps the size to come back to, not the display's.
    window->SaveSettings();
    EXPECT_EQ(LoadWindowSettings(settings), fullscreen);

    window.reset();
    ASSERT_TRUE(SaveWindowSettings(settings, {fullscreen.rect, false, fullscreen.display, 0}));
    Open();
    EXPECT_FALSE(window->fullscreen());
    EXPECT_EQ(Rect(), fullscreen.rect);
    SDL_SetWindowSize(window->native(), 320, 560);
    SDL_SetWindowPosition(window->native(), display.x + 5, display.y + 6);
    // Lets the window take in the resize and move events before it saves.
    window->PollEvents();
    window->SaveSettings();
    auto saved = LoadWindowSettings(settings);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->rect, (WindowRect{display.x + 5, display.y + 6, 320, 560}));
    EXPECT_FALSE(saved->fullscreen);

    // An asked scale opens at its own size instead.
    window.reset();
    // Half of 1024 is 512; the saved height of 560 would show up here if the file still won.
    Open(0.5f);
    EXPECT_EQ(Rect().height, 512);
}

// The file also asks for fullscreen, so finding the window windowed shows that the whole record is
// dropped, not just its size.
TEST_F(SdlWindowPlacementTest, ASizeLargerThanEveryDisplayIsIgnoredWithALogLine) {
    ASSERT_TRUE(SaveWindowSettings(settings, {{0, 0, 30000, 30000}, true, "", 0}));
    Open();
    EXPECT_TRUE(Logged("Window settings " + settings.string() +
                       " ignored: its size 30000x30000 is larger than "
                       "every display"));
    EXPECT_FALSE(window->fullscreen());
    EXPECT_LT(Rect().height, 30000);
}

}  // namespace
}  // namespace plumage
