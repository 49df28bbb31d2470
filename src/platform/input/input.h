#pragma once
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
    };
    Kind kind = Kind::PointerMove;
    Vector2 position;
    std::string text;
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

    // Frame loop: starts a frame's view of the queue.
    static void BeginFrame();
    static void Reset();
};

}  // namespace plumage
