/*
 * Gathers input events as they are pushed and folds them, once per frame, into the state the
 * getters report. BeginFrame takes over the queue and applies its events in order; whatever is
 * pushed later waits for the next BeginFrame. Pointer, press and second touch carry over between
 * frames, while back and wheel start afresh.
 */
#include "platform/input/input.h"

#include <cmath>

namespace plumage {
namespace {

struct InputState {
    std::vector<InputEvent> queue;
    std::vector<InputEvent> frame;
    Vector2 pointer;
    bool pressed = false;
    bool back = false;
    std::optional<Vector2> second;
    float wheel = 0;
};

InputState& S() {
    static InputState s;
    return s;
}

}  // namespace

void Input::Push(InputEvent e) { S().queue.push_back(std::move(e)); }

void Input::BeginFrame() {
    InputState& s = S();
    s.frame = std::move(s.queue);
    s.queue.clear();
    s.back = false;
    s.wheel = 0;
    for (const InputEvent& e : s.frame) {
        switch (e.kind) {
            case InputEvent::Kind::PointerDown:
                s.pointer = e.position;
                s.pressed = true;
                break;
            case InputEvent::Kind::PointerMove:
                s.pointer = e.position;
                break;
            case InputEvent::Kind::PointerUp:
                s.pointer = e.position;
                // A press and release within one frame leave pressed false; only the event list
                // shows the tap.
                s.pressed = false;
                s.second.reset();  // a pinch ends with its first finger
                break;
            case InputEvent::Kind::KeyBack:
                s.back = true;
                break;
            case InputEvent::Kind::Wheel:
                // A single NaN would spoil the frame's sum. Amounts add up: 1, 1 and -0.5 give
                // 1.5.
                if (std::isfinite(e.amount)) s.wheel += e.amount;
                break;
            case InputEvent::Kind::SecondTouchDown:
            case InputEvent::Kind::SecondTouchMove:
                s.second = e.position;
                break;
            case InputEvent::Kind::SecondTouchUp:
                s.second.reset();
                break;
            default:
                break;
        }
    }
}

// Returns a copy and leaves the list in place, so a second call in the same frame gets the same
// events.
std::vector<InputEvent> Input::Take() { return S().frame; }

Vector2 Input::pointerPosition() { return S().pointer; }
bool Input::pointerPressed() { return S().pressed; }
bool Input::backPressed() { return S().back; }
std::optional<Vector2> Input::secondTouch() { return S().second; }
float Input::wheel() { return S().wheel; }

void Input::Reset() { S() = InputState{}; }

}  // namespace plumage
