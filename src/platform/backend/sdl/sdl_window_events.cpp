// SDL events to the input queue, the quit request and the pause state.
#include <SDL.h>

#include "platform/backend/sdl/sdl_window.h"
#include "platform/base/application.h"
#include "platform/input/input.h"
#include "platform/loop/frame_loop.h"

namespace plumage {

// The queue is emptied before the sleep setting is looked at, and the setting is compared with the
// value last applied, so SDL is told only of a change and not on every poll.
void SdlWindow::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    // The game asks to keep the screen awake for the whole run (the sound manager does at start).
    if (Screen::sleepTimeout != appliedSleepTimeout_) {
        appliedSleepTimeout_ = Screen::sleepTimeout;
        if (appliedSleepTimeout_ == SleepTimeout::NeverSleep)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}

// lastInput_ is stamped before the handlers decide anything, so a press on the bars or a right
// click, which push nothing, still count as the player being active.
void SdlWindow::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            Application::Quit();
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(e);
            break;
        // Going to the background shares minimized_ with the window's own minimise events, so
        // UpdatePause weighs both as one state.
        case SDL_APP_DIDENTERBACKGROUND:
            minimized_ = true;
            UpdatePause();
            break;
        case SDL_APP_WILLENTERFOREGROUND:
            minimized_ = false;
            UpdatePause();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            lastInput_ = Now();
            HandlePointer(e);
            break;
        case SDL_MOUSEWHEEL:
            lastInput_ = Now();
            // A purely horizontal scroll has y 0 and pushes nothing. A flipped wheel reports its
            // sign reversed: y -1 with SDL_MOUSEWHEEL_FLIPPED becomes 1 notch.
            if (e.wheel.y != 0 && e.wheel.which != SDL_TOUCH_MOUSEID) {
                const float notches =
                    float(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
                // The event carries the last point that mapped onto the picture, since a hover
                // over the bars leaves lastPointer_ as it was.
                Input::Push({InputEvent::Kind::Wheel, lastPointer_, {}, notches});
            }
            break;
        case SDL_KEYDOWN:
            lastInput_ = Now();
            HandleKey(e);
            break;
        case SDL_TEXTINPUT:
            lastInput_ = Now();
            Input::Push({InputEvent::Kind::Text, {}, e.text.text});
            break;
        case SDL_RENDER_DEVICE_RESET:  // the texture is gone with the device; Present makes a new one
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = nullptr;
            stale_ = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
            stale_ = true;
            break;
        default:
            break;
    }
}

// Cases that return leave focus and visibility as they were; those that break have changed one of
// them and go on to UpdatePause.
void SdlWindow::HandleWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
            stale_ = true;
            return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            stale_ = true;
            TrackWindowedRect();
            return;
        case SDL_WINDOWEVENT_MOVED:
            TrackWindowedRect();
            return;
        case SDL_WINDOWEVENT_CLOSE:
            Application::Quit();
            return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            // The release may never reach us now: end the press where it was, so no drag hangs.
            if (pointerOwner_ != PointerOwner::None) PointerUp(lastPointer_);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimized_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        // A minimised window can come back maximised, so that event clears the flag as well.
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            minimized_ = false;
            break;
        default:
            return;
    }
    UpdatePause();
}

// Forwards only changes, so overlapping causes pause once: focus lost gives Pause(true), a
// minimise after it gives nothing, a restore without focus still gives nothing, and focus gained
// gives Pause(false).
void SdlWindow::UpdatePause() {
    bool wanted = !focused_ || minimized_;
    if (wanted == paused_) return;
    paused_ = wanted;
    FrameLoop::Pause(wanted);
}

// One pointer at a time, owned by the mouse or by a finger. Whoever pressed first keeps it until
// PointerUp, and input from the other device is dropped meanwhile. `held` is the state before this
// event.
void SdlWindow::HandlePointer(const SDL_Event& e) {
    const bool held = pointerOwner_ != PointerOwner::None;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touch arrives as fingers; SDL's mouse copies of it would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            // The middle of the pixel, not its corner: pixel 0 maps from 0.5.
            Vector2 at{float(e.button.x) + 0.5f, float(e.button.y) + 0.5f};
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                // A press is not clamped, so one on the bars yields no point and starts nothing. A
                // release is clamped, so a drag let go over the bars still ends, at the picture's
                // edge. After a lost focus has already ended the press, the owner is None and the
                // late release is ignored.
                if (!held) PointerDown(MapWindowPoint(at, false), PointerOwner::Mouse, 0);
            } else if (pointerOwner_ == PointerOwner::Mouse) {
                PointerUp(MapWindowPoint(at, true));
            }
            return;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            Vector2 at{float(e.motion.x) + 0.5f, float(e.motion.y) + 0.5f};
            // A drag follows the mouse along the edge when it leaves the picture; a hover just
            // stops. With a finger as owner neither branch runs.
            if (pointerOwner_ == PointerOwner::Mouse)
                PointerMove(MapWindowPoint(at, true));
            else if (!held)
                PointerMove(MapWindowPoint(at, false));  // hover; none over the bars
            return;
        }
        default:
            break;
    }

    // Fingers: the first one down is the pointer until it lifts; others are ignored.
    int winW = 0, winH = 0;
    SDL_GetWindowSize(window_, &winW, &winH);
    // SDL gives finger positions as fractions of the window: 0.25 in a window 800 wide is 200.
    Vector2 at{e.tfinger.x * float(winW), e.tfinger.y * float(winH)};
    const int64_t finger = int64_t(e.tfinger.fingerId);
    if (e.type == SDL_FINGERDOWN) {
        // A first finger on the bars leaves the owner None, so the next finger down can still
        // become the pointer. A second finger counts only beside a finger, never beside the mouse,
        // and a third is ignored.
        if (!held) {
            PointerDown(MapWindowPoint(at, false), PointerOwner::Finger, finger);
        } else if (pointerOwner_ == PointerOwner::Finger && !secondFinger_) {
            // Clamped, so a pinch may begin with its other finger on the bars. The finger is
            // remembered only once its down event has a point, which keeps each SecondTouchUp
            // paired with a SecondTouchDown.
            if (std::optional<Vector2> p = MapWindowPoint(at, true)) {
                secondFinger_ = finger;
                Input::Push({InputEvent::Kind::SecondTouchDown, *p, {}});
            }
        }
        return;
    }
    // Tested before the owner check below, which would drop this finger because its id is not
    // fingerId_.
    if (secondFinger_ && *secondFinger_ == finger) {
        const std::optional<Vector2> p = MapWindowPoint(at, true);
        if (e.type == SDL_FINGERUP) {
            secondFinger_.reset();
            // The release must go out even when no point can be mapped, so the first finger's last
            // place stands in.
            Input::Push({InputEvent::Kind::SecondTouchUp, p.value_or(lastPointer_), {}});
        } else if (p) {
            Input::Push({InputEvent::Kind::SecondTouchMove, *p, {}});
        }
        return;
    }
    // When the first finger lifts, PointerUp forgets the second too. That one's later moves and
    // release end here, and it must be lifted and put down again to act as the pointer.
    if (pointerOwner_ != PointerOwner::Finger || fingerId_ != finger) return;
    if (e.type == SDL_FINGERMOTION)
        PointerMove(MapWindowPoint(at, true));
    else
        PointerUp(MapWindowPoint(at, true));
}

// The owner is set only after the point is known to exist, so a refused press leaves no half-begun
// state behind.
void SdlWindow::PointerDown(std::optional<Vector2> at, PointerOwner owner, int64_t finger) {
    if (!at) return;  // a press on the bars
    pointerOwner_ = owner;
    fingerId_ = finger;
    lastPointer_ = *at;
    Input::Push({InputEvent::Kind::PointerDown, *at, {}});
}

void SdlWindow::PointerMove(std::optional<Vector2> at) {
    if (!at) return;
    lastPointer_ = *at;
    Input::Push({InputEvent::Kind::PointerMove, *at, {}});
}

// Ends the press even without a point, using the last one. The second touch is released first and
// at the same place, so the queue never holds a pinch whose first finger is already up.
void SdlWindow::PointerUp(std::optional<Vector2> at) {
    Vector2 p = at.value_or(lastPointer_);
    pointerOwner_ = PointerOwner::None;
    if (secondFinger_) {  // a pinch ends with its first finger
        secondFinger_.reset();
        Input::Push({InputEvent::Kind::SecondTouchUp, p, {}});
    }
    lastPointer_ = p;
    Input::Push({InputEvent::Kind::PointerUp, p, {}});
}

// The order of the tests matters: Alt+Enter is taken before plain Enter, or it would also submit.
// Its repeats are swallowed in the same branch, so holding the keys toggles once.
void SdlWindow::HandleKey(const SDL_Event& e) {
    const SDL_Keysym& k = e.key.keysym;
    const bool repeat = e.key.repeat != 0;
    const bool enter = k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER;
    if (k.scancode == SDL_SCANCODE_F11 || (enter && (k.mod & KMOD_ALT))) {
        if (!repeat) ToggleFullscreen();
    } else if (k.scancode == SDL_SCANCODE_ESCAPE || k.scancode == SDL_SCANCODE_AC_BACK) {
        if (!repeat) Input::Push({InputEvent::Kind::KeyBack, {}, {}});
    } else if (k.sym == SDLK_BACKSPACE) {
        Input::Push({InputEvent::Kind::Backspace, {}, {}});  // repeats delete on, as a held key should
    } else if (enter) {
        if (!repeat) Input::Push({InputEvent::Kind::Submit, {}, {}});
    }
}

}  // namespace plumage
