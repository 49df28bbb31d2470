#pragma once
#include <functional>

namespace plumage {

// What the backend plugs into a frame.
struct FrameHooks {
    std::function<void()> pollEvents;     // pointer, keys, focus
    std::function<void()> physicsStep;    // trigger enter/exit after FixedUpdate
    std::function<void()> dispatchInput;  // the event system, first thing of the Update phase
    std::function<void()> render;         // draw and present
};

// Runs frames in the one order the game relies on (see RunFrame).
class FrameLoop {
   public:
    static FrameHooks& Hooks();
    // Advances one frame by `unscaledDelta` seconds.
    static void RunFrame(float unscaledDelta);
    // Longest step one frame may take, so a stall does not jump the game ahead.
    static constexpr float kMaxStep = 0.1f;
    static void Pause(bool paused);
    static void Reset();
};

}  // namespace plumage
