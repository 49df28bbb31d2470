#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/sdl/window_settings.h"
#include "platform/base/math.h"
#include "platform/base/screen.h"
#include "platform/render/pixel_rect.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace plumage {

class Bitmap;

// The desktop window: turns SDL's events into the input queue and shows the framebuffer, scaled
// to fit with bars, keeping the logical screen's aspect.
class SdlWindow {
   public:
    struct Options {
        float windowScale = 0;  // factor of the logical screen; 0 fits the display
        bool vsync = true;
        std::string title = "Plumage";
        std::filesystem::path iconFile;  // a PNG; none or a broken one keeps the system's icon
        // Where size, place and fullscreen are kept between runs; empty keeps nothing. An asked
        // windowScale opens at that size instead of the remembered one.
        std::filesystem::path settingsFile;
    };

    // nullptr with `error` set when there is no display or SDL fails.
    static std::unique_ptr<SdlWindow> Open(const Options& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Drains SDL's events into Input; closing asks Application to quit; losing focus or being
    // minimised pauses the frame loop once, getting it back resumes it once.
    void PollEvents();
    // Shows `frame` (premultiplied RGBA8, top row first) letterboxed; waits for vsync when asked.
    void Present(const Bitmap& frame);
    // The same, uploading only `changed` (bottom-left pixel rectangles) when the window still holds the
    // frame presented before.
    void Present(const Bitmap& frame, const std::vector<PixelRect>& changed);
    // The window lost its picture (exposed, resized, device reset) and must be presented even if the frame
    // did not change.
    bool stale() const { return stale_; }
    // When the player last touched, moved the pointer or typed, on the Now() clock.
    double lastInput() const { return lastInput_; }
    // Sleeps until an event arrives or the clock reaches `until` (seconds, as Now()).
    void WaitForEvent(double until);
    // Seconds since the window opened.
    double Now() const;
    // A window pixel as a logical point (origin bottom-left); nullopt inside the bars.
    std::optional<Vector2> WindowToLogical(int x, int y) const;

    bool paused() const { return paused_; }
    // Desktop fullscreen on or off (F11, Alt+Enter); the picture stays letterboxed.
    void ToggleFullscreen();
    bool fullscreen() const;
    // Writes size, place and fullscreen to the settings file, when there is one.
    void SaveSettings();
    // The SDL window, for code in this folder that needs it (the audio device, tests).
    SDL_Window* native() const { return window_; }

   private:
    enum class PointerOwner { None, Mouse, Finger };

    SdlWindow() = default;
    bool Create(const Options& options, std::string& error);
    void HandleEvent(const SDL_Event& e);
    void HandleWindowEvent(const SDL_Event& e);
    void HandlePointer(const SDL_Event& e);
    void HandleKey(const SDL_Event& e);
    // Window point (window units, top-left origin) to logical.
    std::optional<Vector2> MapWindowPoint(Vector2 windowPoint, bool clampToEdge) const;
    void PointerDown(std::optional<Vector2> at, PointerOwner owner, int64_t finger);
    void PointerMove(std::optional<Vector2> at);
    void PointerUp(std::optional<Vector2> at);
    void UpdatePause();
    // The software renderer at the game's size: the changed rows copied into the window and shown alone.
    bool PresentUnscaled(const Bitmap& frame, const std::vector<PixelRect>& changed);
    // The remembered placement when it fits the displays there are now, else `width` x `height`
    // centred on the first display.
    WindowPlacement ChoosePlacement(const Options& options, int width, int height);
    // Keeps the size and place the window has when neither fullscreen, maximised nor minimised.
    void TrackWindowedRect();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
    bool videoStarted_ = false;
    bool reportedPresentError_ = false;
    bool software_ = false;
    bool textureCurrent_ = false;  // the renderer's texture holds the frame last shown
    double lastInput_ = 0;
    bool stale_ = true;
    uint64_t startCounter_ = 0;
    double counterPeriod_ = 0;  // seconds per performance-counter tick

    PointerOwner pointerOwner_ = PointerOwner::None;
    int64_t fingerId_ = 0;
    std::optional<int64_t> secondFinger_;  // a pinch's other finger
    Vector2 lastPointer_;

    bool focused_ = true;
    bool minimized_ = false;
    int appliedSleepTimeout_ = SleepTimeout::SystemSetting;
    bool paused_ = false;

    std::filesystem::path settingsFile_;
    WindowRect windowed_;
};

}  // namespace plumage
