#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/base/math.h"

namespace plumage {

// What a backend reports; the event system and the game consume it once per frame.
struct InputEvent {
    enum class Kind {
        PointerDown,  // position in logical screen pixels, origin bottom-left
        PointerMove,
        PointerUp,
        KeyBack,  // Esc on the desktop, the back key on a phone
        Text,     // typed text (UTF-8) for a focused input field
        Backspace,
        Submit,  // Enter
        Wheel,   // at the pointer's position; amount: notches, positive away from the player
        // A second finger while the pointer is held (a pinch); the pointer stays the first finger.
        SecondTouchDown,
        SecondTouchMove,
        SecondTouchUp,
    };
    Kind kind = Kind::PointerMove;
    Vector2 position;
    std::string text;
    float amount = 0;
};

// The frame's input: backends push, the event system and game code read.
class Input {
   public:
    static void Push(InputEvent e);
    // Events pushed since the previous call, in order.
    static std::vector<InputEvent> Take();

    static Vector2 pointerPosition();
    static bool pointerPressed();
    // The back key went down this frame.
    static bool backPressed();
    // Where the second finger is while it touches.
    static std::optional<Vector2> secondTouch();
    // The wheel's notches this frame.
    static float wheel();

    // Frame loop: starts a frame's view of the queue.
    static void BeginFrame();
    static void Reset();
};

}  // namespace plumage
