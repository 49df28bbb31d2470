// Where the window opens, fullscreen, and what it remembers of both for the next run.
#include <SDL.h>

#include "platform/backend/sdl/sdl_window.h"
#include "platform/base/log.h"
#include "platform/base/screen.h"

namespace plumage {
namespace {

// A display without readable bounds is left out. Without usable bounds the full bounds serve, and
// a null name becomes an empty string.
std::vector<DisplayArea> Displays() {
    std::vector<DisplayArea> out;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds{}, usable{};
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        if (SDL_GetDisplayUsableBounds(i, &usable) != 0) usable = bounds;
        const char* name = SDL_GetDisplayName(i);
        out.push_back({name ? name : "",
                       {bounds.x, bounds.y, bounds.w, bounds.h},
                       {usable.x, usable.y, usable.w, usable.h}});
    }
    return out;
}

}  // namespace

// The settings path is stored before any return, so SaveSettings still writes at the end of a run
// that opened centred because of windowScale.
WindowPlacement SdlWindow::ChoosePlacement(const Options& options, int width, int height) {
    settingsFile_ = options.settingsFile;
    // x and y hold SDL's centring marker here, not desktop coordinates.
    const WindowPlacement centred{{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), width, height}};
    if (settingsFile_.empty() || options.windowScale > 0) return centred;
    const std::optional<WindowSettings> settings = LoadWindowSettings(settingsFile_);
    if (!settings) return centred;
    std::string why;
    // The smallest size is a quarter of the logical screen each way: 320 for a screen 1280 wide.
    const auto placed = PlaceWindow(*settings, Displays(), Screen::width / 4, Screen::height / 4, why);
    if (!placed) {
        Log::Write("Window settings " + settingsFile_.string() + " ignored: " + why);
        return centred;
    }
    return *placed;
}

// In the states refused here the window's rectangle is not the one to return to, so windowed_
// keeps its last good value.
void SdlWindow::TrackWindowedRect() {
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
        return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    // The position is the picture's, but a window manager places the frame where it is asked to: kept
    // as the frame's, the window comes back where it was instead of a title bar lower each run.
    int top = 0, left = 0;
    // With the picture at y 130 under a title bar of 30, y 100 is kept. When the borders cannot be
    // read, the picture's own position stays.
    if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
        windowed_.x -= left;
        windowed_.y -= top;
    }
}

bool SdlWindow::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void SdlWindow::ToggleFullscreen() {
    const bool on = !fullscreen();
    // Must come before the switch: once the fullscreen flag is set, TrackWindowedRect returns
    // without reading anything.
    if (on) TrackWindowedRect();
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Error(std::string("Cannot ") + (on ? "enter" : "leave") + " fullscreen: " + SDL_GetError());
        return;
    }
    stale_ = true;
    Log::Write(on ? "Window fullscreen" : "Window windowed");
}

// A windowed run stores the rectangle as it is now; a fullscreen, maximised or minimised one
// stores the last rectangle tracked.
void SdlWindow::SaveSettings() {
    if (settingsFile_.empty()) return;
    TrackWindowedRect();
    WindowSettings s;
    s.rect = windowed_;
    s.fullscreen = fullscreen();
    const int index = SDL_GetWindowDisplayIndex(window_);
    // SDL answers a failure with a negative index, which ParseWindowSettings would refuse on the
    // next run.
    s.displayIndex = index < 0 ? 0 : index;
    const char* name = SDL_GetDisplayName(s.displayIndex);
    s.display = name ? name : "";
    SaveWindowSettings(settingsFile_, s);
}

}  // namespace plumage
