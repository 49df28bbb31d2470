#include "platform/backend/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/backend/sdl/letterbox.h"
#include "platform/backend/sdl/window_icon.h"
#include "platform/base/log.h"
#include "platform/base/screen.h"
#include "platform/input/input.h"
#include "platform/render/bitmap.h"

namespace plumage {
namespace {

constexpr SDL_Color kBarColour{0x1f, 0x1a, 0x24, 0xff};  // a soft dark plum around the picture
constexpr float kMaxScale = 8.0f;

// Window size in window units for the asked factor, or fitted to the usable display.
void ChooseWindowSize(float askedScale, int& width, int& height) {
    float scale = askedScale;
    if (!(askedScale >= 0 && askedScale <= kMaxScale)) {  // also catches NaN
        Log::Error("Window scale " + std::to_string(askedScale) +
                   " is out of range (0..8); fitting the display");
        scale = 0;
    }
    if (scale == 0) {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0 && SDL_GetDisplayBounds(0, &usable) != 0) {
            Log::Write(std::string("No display bounds (") + SDL_GetError() + "); opening a small window");
            usable = {};
        }
        scale = FitWindowScale(usable.w, usable.h, Screen::width, Screen::height);
    }
    // Width from the rounded height, so the window keeps the aspect as closely as whole pixels allow.
    height = std::max(1, int(std::lround(Screen::height * scale)));
    width = std::max(1, int(std::lround(double(height) * Screen::width / Screen::height)));
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const Options& options, std::string& error) {
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    if (!w->Create(options, error)) return nullptr;  // the destructor releases what was made
    return w;
}

bool SdlWindow::Create(const Options& options, std::string& error) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The frame is already drawn on the CPU; showing it through SDL's software renderer onto the window's own
    // framebuffer keeps the GL driver (its threads and some 85 MB) out of the process. Measured under Xvfb:
    // 38 MB resident against 124 MB with the GL renderers, idle CPU alike. SDL_RENDER_DRIVER and
    // SDL_FRAMEBUFFER_ACCELERATION in the environment still choose otherwise.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // mouse stays mouse; touch already comes as fingers
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    // Without a display SDL settles for a driver that shows nothing; unless that was asked for, it is no
    // window.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (invisible && !(asked && SDL_strstr(asked, driver))) {
        error = "cannot open a window: no display found (DISPLAY and WAYLAND_DISPLAY reach none)";
        return false;
    }

    int width = 0, height = 0;
    ChooseWindowSize(options.windowScale, width, height);
    const WindowPlacement place = ChoosePlacement(options, width, height);
    width = place.rect.width, height = place.rect.height;
    window_ = SDL_CreateWindow(options.title.c_str(), place.rect.x, place.rect.y, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                   (place.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window_) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        return false;
    }
    windowed_ = place.rect;
    TrackWindowedRect();
    if (!options.iconFile.empty() && !SetWindowIcon(window_, options.iconFile, error))
        Log::Write("No window icon from " + options.iconFile.string() + ": " + error);
    error.clear();
    SDL_SetWindowMinimumSize(window_, std::min(width, Screen::width / 4),
                             std::min(height, Screen::height / 4));

    // No ACCELERATED flag, so SDL may fall back to its software renderer; vsync is retried without.
    Uint32 flags = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    if (!renderer_ && flags) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) software_ = SDL_strcmp(info.name, "software") == 0;
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        Log::Write(std::string("Window ") + std::to_string(width) + "x" + std::to_string(height) +
                   ", renderer " + info.name + ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : ""));

    SDL_StartTextInput();
    startCounter_ = SDL_GetPerformanceCounter();
    counterPeriod_ = 1.0 / double(SDL_GetPerformanceFrequency());
    return true;
}

SdlWindow::~SdlWindow() {
    if (window_) SDL_StopTextInput();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (SDL_WasInit(0) == 0) SDL_Quit();  // leave SDL up while the audio device still uses it
    }
}

void SdlWindow::Present(const Bitmap& frame) {
    Present(frame, {PixelRect{0, 0, frame.width(), frame.height()}});
}

bool SdlWindow::PresentUnscaled(const Bitmap& frame, const std::vector<PixelRect>& changed) {
    if (!software_ || frame.empty()) return false;
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || outW != frame.width() ||
        outH != frame.height())
        return false;
    // The software renderer draws into this same surface; at the game's size there is nothing to scale or
    // clear, so the changed rows go straight into it and only they are shown.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->w != frame.width() || surface->h != frame.height()) return false;
    std::vector<SDL_Rect> rects;
    auto copy = [&](const PixelRect& r) {
        const PixelRect a = r.Intersect({0, 0, frame.width(), frame.height()});
        if (a.empty()) return true;
        const int top = frame.height() - a.yMax();
        rects.push_back({a.x, top, a.width, a.height});
        uint8_t* dst = static_cast<uint8_t*>(surface->pixels) + size_t(top) * size_t(surface->pitch) +
                       size_t(a.x) * surface->format->BytesPerPixel;
        return SDL_ConvertPixels(a.width, a.height, SDL_PIXELFORMAT_RGBA32, frame.Row(top) + a.x,
                                 int(frame.strideBytes()), surface->format->format, dst, surface->pitch) == 0;
    };
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    bool ok = true;
    if (stale_)
        ok = copy({0, 0, frame.width(), frame.height()});
    else
        for (const PixelRect& r : changed) ok = ok && copy(r);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!ok) return false;
    if (!rects.empty() && SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size())) != 0)
        return false;
    stale_ = false;
    // The renderer's texture no longer holds the frame shown.
    textureCurrent_ = false;
    return true;
}

void SdlWindow::Present(const Bitmap& frame, const std::vector<PixelRect>& changed) {
    if (PresentUnscaled(frame, changed)) return;
    bool whole = stale_ || !textureCurrent_;
    if (!frame.empty() && (!texture_ || textureWidth_ != frame.width() || textureHeight_ != frame.height())) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                     frame.width(), frame.height());
        textureWidth_ = texture_ ? frame.width() : 0;
        textureHeight_ = texture_ ? frame.height() : 0;
        // Premultiplied pixels copied as they are show the frame over black, which is what it means.
        if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        whole = true;
    }
    bool ok = frame.empty() || texture_;
    auto upload = [&](const PixelRect& r) {
        const PixelRect a = r.Intersect({0, 0, frame.width(), frame.height()});
        if (a.empty()) return;
        const int top = frame.height() - a.yMax();
        SDL_Rect rect{a.x, top, a.width, a.height};
        ok = ok && SDL_UpdateTexture(texture_, &rect, frame.Row(top) + a.x, int(frame.strideBytes())) == 0;
    };
    if (ok && !frame.empty()) {
        if (whole)
            upload({0, 0, frame.width(), frame.height()});
        else
            for (const PixelRect& r : changed) upload(r);
    }
    if (!ok && !reportedPresentError_) {
        Log::Error(std::string("Cannot show the frame: ") + SDL_GetError());
        reportedPresentError_ = true;
    }
    stale_ = !ok;
    textureCurrent_ = ok;

    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    PictureRect picture = FitPicture(outW, outH, Screen::width, Screen::height);
    // Bars only where the picture leaves room for them.
    if (!(picture == PictureRect{0, 0, outW, outH})) {
        SDL_SetRenderDrawColor(renderer_, kBarColour.r, kBarColour.g, kBarColour.b, kBarColour.a);
        SDL_RenderClear(renderer_);
    }
    if (ok && !frame.empty() && !picture.empty()) {
        SDL_Rect dst{picture.x, picture.y, picture.width, picture.height};
        SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    }
    SDL_RenderPresent(renderer_);
}

void SdlWindow::WaitForEvent(double until) {
    const double left = until - Now();
    if (left <= 0) return;
    // An event taken here is handled as the next PollEvents would: it reaches the next frame either way.
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, std::max(1, int(std::lround(left * 1000))))) HandleEvent(e);
}

double SdlWindow::Now() const { return double(SDL_GetPerformanceCounter() - startCounter_) * counterPeriod_; }

std::optional<Vector2> SdlWindow::WindowToLogical(int x, int y) const {
    // A pixel stands for its centre.
    return MapWindowPoint({float(x) + 0.5f, float(y) + 0.5f}, false);
}

std::optional<Vector2> SdlWindow::MapWindowPoint(Vector2 windowPoint, bool clampToEdge) const {
    int winW = 0, winH = 0, outW = 0, outH = 0;
    SDL_GetWindowSize(window_, &winW, &winH);
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0) outW = winW, outH = winH;
    Vector2 out = WindowToOutput(windowPoint, winW, winH, outW, outH);
    return OutputToLogical(out, FitPicture(outW, outH, Screen::width, Screen::height), Screen::width,
                           Screen::height, clampToEdge);
}

}  // namespace plumage
