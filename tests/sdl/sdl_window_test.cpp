// The window on SDL's dummy video driver: no display needed, events are pushed by hand and the
// presented picture is read back from the window surface.
#include "platform/backend/sdl/sdl_window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "platform/base/application.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/loop/frame_loop.h"
#include "platform/object/component.h"
#include "platform/object/platform_types.h"
#include "platform/object/world.h"
#include "platform/render/bitmap.h"
#include "support/engine_support.h"

namespace plumage {
namespace {

std::vector<bool> pauses;

class PauseProbe : public Behaviour {
   public:
    static constexpr const char* kTypeName = "PauseProbe";
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

// "down 0.5,1023.5" and so on, so a whole frame's events compare as one list.
std::vector<std::string> Describe(const std::vector<InputEvent>& events) {
    static const char* names[] = {"down",   "move",  "up",          "back",        "text",     "backspace",
                                  "submit", "wheel", "second down", "second move", "second up"};
    std::vector<std::string> out;
    for (const InputEvent& e : events) {
        std::ostringstream s;
        s << names[int(e.kind)];
        if (e.kind <= InputEvent::Kind::PointerUp || e.kind >= InputEvent::Kind::SecondTouchDown)
            s << " " << e.position.x << "," << e.position.y;
        if (e.kind == InputEvent::Kind::Wheel) s << " " << e.amount;
        if (e.kind == InputEvent::Kind::Text) s << " " << e.text;
        out.push_back(s.str());
    }
    return out;
}
using Lines = std::vector<std::string>;

class SdlWindowTest : public ::testing::Test {
   protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        RegisterPlatformTypes();
        plumage::testing::ResetEngine();
        Application::ResetQuit();
        pauses.clear();
        std::string error;
        SdlWindow::Options options;
        options.windowScale = 1;
        options.vsync = false;
        window = SdlWindow::Open(options, error);
        ASSERT_TRUE(window) << error;
        window->PollEvents();  // whatever SDL says about the new window
        Input::Reset();
    }
    void TearDown() override {
        window.reset();
        plumage::testing::ResetEngine();
        Input::Reset();
        Application::ResetQuit();
    }

    Lines Poll() {
        window->PollEvents();
        Input::BeginFrame();
        return Describe(Input::Take());
    }
    void Resize(int w, int h) {
        SDL_SetWindowSize(window->native(), w, h);
        window->PollEvents();
        Input::Reset();
    }
    static void Button(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void Motion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    static void Key(SDL_Scancode scancode, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        SDL_PushEvent(&e);
    }
    static void WindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<SdlWindow> window;
};

TEST_F(SdlWindowTest, MousePressesOnTheBarsAreDroppedAndHeldDragsClampToTheEdge) {
    Resize(1152, 1024);                     // picture in the middle 576 columns
    Button(SDL_MOUSEBUTTONDOWN, 100, 500);  // left bar
    Motion(120, 500);                       // hover over the bar
    Button(SDL_MOUSEBUTTONUP, 100, 500);
    EXPECT_EQ(Poll(), Lines{});

    Button(SDL_MOUSEBUTTONDOWN, 288, 0);
    Motion(10, 24);      // out over the left bar, still held
    Motion(2000, 5000);  // far outside the window (the mouse is captured while held)
    Button(SDL_MOUSEBUTTONUP, 300, -50);
    Motion(863, 1023);  // hover again
    EXPECT_EQ(Poll(),
              (Lines{"down 0.5,1023.5", "move 0,999.5", "move 576,0", "up 12.5,1024", "move 575.5,0.5"}));
}

TEST_F(SdlWindowTest, OnlyTheLeftButtonPresses) {
    Button(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT);
    Button(SDL_MOUSEBUTTONUP, 10, 10, 0, SDL_BUTTON_RIGHT);
    Button(SDL_MOUSEBUTTONUP, 10, 10);  // a release with no press of ours
    EXPECT_EQ(Poll(), Lines{});
    EXPECT_EQ(window->WindowToLogical(10, 10), Vector2(10.5f, 1013.5f));
}

TEST_F(SdlWindowTest, TouchIsTheSinglePointerWithoutMouseCopies) {
    Resize(576, 1200);  // bars of 88 pixels above and below
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    Button(SDL_MOUSEBUTTONDOWN, 288, 600, SDL_TOUCH_MOUSEID);  // SDL's copy of the touch
    Motion(300, 600, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERDOWN, 8, 0.1f, 0.5f);  // a second finger is not the pointer: it pinches
    Finger(SDL_FINGERMOTION, 8, 0.2f, 0.5f);
    Finger(SDL_FINGERMOTION, 7, 0.25f, 0.0f);  // over the top bar: clamped
    Finger(SDL_FINGERUP, 8, 0.2f, 0.5f);
    Finger(SDL_FINGERUP, 7, 0.25f, 0.6f);
    Finger(SDL_FINGERDOWN, 9, 0.5f, 0.01f);  // a touch on the bar, and SDL's copy of it
    Button(SDL_MOUSEBUTTONDOWN, 288, 12, SDL_TOUCH_MOUSEID);
    Button(SDL_MOUSEBUTTONUP, 288, 12, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERUP, 9, 0.5f, 0.01f);
    Button(SDL_MOUSEBUTTONDOWN, 288, 600, SDL_TOUCH_MOUSEID);  // a copy without its finger event
    EXPECT_EQ(Poll(), (Lines{"down 288,512", "second down 57.6,512", "second move 115.2,512", "move 144,1024",
                             "second up 115.2,512", "up 144,392"}));
    // A third finger is neither; the pinch ends with the pointer's finger.
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    Finger(SDL_FINGERDOWN, 2, 0.1f, 0.5f);
    Finger(SDL_FINGERDOWN, 3, 0.9f, 0.5f);
    Finger(SDL_FINGERMOTION, 3, 0.8f, 0.5f);
    Finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 2, 0.1f, 0.5f);
    EXPECT_EQ(Poll(), (Lines{"down 288,512", "second down 57.6,512", "second up 288,512", "up 288,512"}));
}

TEST_F(SdlWindowTest, TheWheelTurnsWhereThePointerIs) {
    Motion(100, 200);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -2;
    SDL_PushEvent(&e);
    e.wheel.y = 1;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SDL_PushEvent(&e);
    const Lines lines = Poll();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].substr(0, 6), "wheel ");
    EXPECT_EQ(lines[1].substr(lines[1].size() - 3), " -2");
    EXPECT_EQ(lines[2].substr(lines[2].size() - 3), " -1");
    EXPECT_FLOAT_EQ(Input::wheel(), -3);
}

TEST_F(SdlWindowTest, KeysAndText) {
    Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true);  // held: one back, not many
    Key(SDL_SCANCODE_AC_BACK, SDLK_AC_BACK);
    Key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    Key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true);  // held backspace keeps deleting
    Key(SDL_SCANCODE_RETURN, SDLK_RETURN);
    Key(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER);
    Key(SDL_SCANCODE_A, SDLK_a);  // letters come as text
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "é", sizeof(text.text.text));
    SDL_PushEvent(&text);
    EXPECT_EQ(Poll(), (Lines{"back", "back", "backspace", "backspace", "submit", "submit", "text é"}));
    EXPECT_TRUE(Input::backPressed());
}

TEST_F(SdlWindowTest, ClosingTheWindowOrQuittingEndsTheGame) {
    WindowEvent(SDL_WINDOWEVENT_CLOSE);
    Poll();
    EXPECT_TRUE(Application::quitRequested());
    Application::ResetQuit();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Poll();
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(SdlWindowTest, LosingFocusPausesOnceAndReleasesAHeldPointer) {
    World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("A"))->AddComponent<PauseProbe>();
    Button(SDL_MOUSEBUTTONDOWN, 100, 100);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);  // still minimised
    Button(SDL_MOUSEBUTTONUP, 100, 100);        // the press already ended
    EXPECT_EQ(Poll(), (Lines{"down 100.5,923.5", "up 100.5,923.5"}));
    EXPECT_EQ(pauses, std::vector<bool>{true});
    EXPECT_TRUE(window->paused());

    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    WindowEvent(SDL_WINDOWEVENT_SHOWN);
    Poll();
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(window->paused());
}

// The window surface as straight RGB at a pixel.
Rgba8 ScreenPixel(SDL_Window* w, int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(w);
    if (!s || s->format->BytesPerPixel != 4 || x < 0 || y < 0 || x >= s->w || y >= s->h) return {};
    Uint32 v = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
    Rgba8 p;
    SDL_GetRGB(v, s->format, &p.r, &p.g, &p.b);
    p.a = 255;
    return p;
}

TEST_F(SdlWindowTest, PresentsTheFrameUprightBetweenBars) {
    Resize(1152, 1024);
    Bitmap frame(576, 1024);
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 576; ++x)
            frame.SetPixelAt(x, y,
                             y < 512 ? Rgba8{0, 0, 255, 255} : Rgba8{255, 0, 0, 255});  // red above blue
    frame.SetPixelAt(0, 0, {0, 255, 0, 255});  // green in the bottom-left corner
    frame.SetPixelAt(575, 1023, {10, 20, 30, 255});
    frame.SetPixelAt(300, 300, {100, 0, 0, 128});  // half-covered red shows over black
    window->Present(frame);

    SDL_Window* w = window->native();
    EXPECT_EQ(ScreenPixel(w, 100, 500), (Rgba8{0x1f, 0x1a, 0x24, 255}));  // left bar
    EXPECT_EQ(ScreenPixel(w, 1000, 500), (Rgba8{0x1f, 0x1a, 0x24, 255}));
    EXPECT_EQ(ScreenPixel(w, 400, 10), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(ScreenPixel(w, 400, 1000), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(ScreenPixel(w, 288, 1023), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(ScreenPixel(w, 863, 0), (Rgba8{10, 20, 30, 255}));
    EXPECT_EQ(ScreenPixel(w, 288 + 300, 1023 - 300), (Rgba8{100, 0, 0, 255}));

    window->Present(Bitmap());  // nothing drawn yet: bars only, no crash
    EXPECT_EQ(ScreenPixel(w, 400, 10), (Rgba8{0x1f, 0x1a, 0x24, 255}));
}

TEST_F(SdlWindowTest, AChangedFrameUploadsOnlyItsChangedRowsUntilTheWindowLosesItsPicture) {
    Resize(576, 1024);
    Bitmap frame(576, 1024);
    frame.Fill({0, 0, 576, 1024}, PackPixel({0, 0, 255, 255}));
    window->Present(frame);
    EXPECT_FALSE(window->stale());
    SDL_Window* w = window->native();
    // Two rows change, but only the band around the lower one is said to have.
    frame.SetPixelAt(10, 100, {255, 0, 0, 255});
    frame.SetPixelAt(10, 900, {0, 255, 0, 255});
    window->Present(frame, {PixelRect{0, 90, 576, 20}});
    EXPECT_EQ(ScreenPixel(w, 10, 1023 - 100), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(ScreenPixel(w, 10, 1023 - 900), (Rgba8{0, 0, 255, 255}));  // not uploaded
    // Exposed, the window shows the whole frame again at the next present.
    WindowEvent(SDL_WINDOWEVENT_EXPOSED);
    window->PollEvents();
    EXPECT_TRUE(window->stale());
    window->Present(frame, {});
    EXPECT_EQ(ScreenPixel(w, 10, 1023 - 900), (Rgba8{0, 255, 0, 255}));
    EXPECT_FALSE(window->stale());
    // Scaled with bars and back to the game's size: the whole picture each time, half-covered pixels over
    // black.
    frame.SetPixelAt(300, 300, {100, 0, 0, 128});
    Resize(1152, 1024);
    window->PollEvents();
    window->Present(frame, {});
    EXPECT_EQ(ScreenPixel(w, 288 + 300, 1023 - 300), (Rgba8{100, 0, 0, 255}));
    EXPECT_EQ(ScreenPixel(w, 100, 500), (Rgba8{0x1f, 0x1a, 0x24, 255}));
    Resize(576, 1024);
    window->PollEvents();
    window->Present(frame, {});
    EXPECT_EQ(ScreenPixel(w, 300, 1023 - 300), (Rgba8{100, 0, 0, 255}));
    EXPECT_EQ(ScreenPixel(w, 10, 1023 - 900), (Rgba8{0, 255, 0, 255}));
}

TEST_F(SdlWindowTest, WaitingBetweenFramesEndsAtAnEventAndKeepsIt) {
    Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    const double start = window->Now();
    window->WaitForEvent(start + 30);
    EXPECT_LT(window->Now() - start, 20);  // woken by the key, not by the clock
    EXPECT_EQ(Poll(), (Lines{"back"}));    // and the key still reaches the next frame
}

TEST_F(SdlWindowTest, ClockCountsSeconds) {
    double before = window->Now();
    SDL_Delay(20);
    double elapsed = window->Now() - before;
    EXPECT_GE(elapsed, 0.015);
    EXPECT_LT(elapsed, 5.0);  // seconds, not milliseconds or ticks
}

TEST(SdlWindowOpen, FailsWithAMessageWhenThereIsNoVideo) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    std::string error;
    auto window = SdlWindow::Open({}, error);
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(window, nullptr);
    EXPECT_NE(error.find("cannot open a window"), std::string::npos) << error;
}

// Restores an environment variable when the test ends.
class ScopedEnv {
   public:
    explicit ScopedEnv(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) saved_ = v, had_ = true;
        unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_) setenv(name_, saved_.c_str(), 1);
    }

   private:
    const char* name_;
    std::string saved_;
    bool had_ = false;
};

TEST(SdlWindowOpen, NoDisplayIsAnErrorNotAnInvisibleWindow) {
    if (access("/dev/dri/card0", F_OK) == 0) GTEST_SKIP() << "a console display may be reachable here";
    ScopedEnv display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
    std::string error;
    auto window = SdlWindow::Open({}, error);
    EXPECT_EQ(window, nullptr);
    EXPECT_NE(error.find("cannot open a window"), std::string::npos) << error;
}

}  // namespace
}  // namespace plumage
