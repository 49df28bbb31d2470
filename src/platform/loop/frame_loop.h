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
    // Forgets posted work too.
    static void Reset();

    // Queues `work` for the start of the next frame, after the backend's events; callable from
    // any thread. How work that arrives on an SDK's thread reaches the game.
    static void Post(std::function<void()> work);
    // True on the thread that runs the frames (the one that started the program).
    static bool OnMainThread();
};

}  // namespace plumage
