/*
 * Fills three of the frame loop's hooks, for polling, input dispatch and drawing, and leaves
 * physicsStep as it was.
 */
#include "platform/frame/ui_frame.h"

#include "platform/frame/frame_renderer.h"
#include "platform/input/input.h"
#include "platform/loop/frame_loop.h"
#include "platform/ui/event_system.h"

namespace plumage {

void InstallUiFrameHooks(std::function<void()> pollBackend) {
    FrameHooks& h = FrameLoop::Hooks();
    h.pollEvents = [poll = std::move(pollBackend)] {
        // Runs before BeginFrame, or events pushed here would wait a frame.
        if (poll) poll();
        Input::BeginFrame();
    };
    h.dispatchInput = [] { EventSystem::Process(); };
    h.render = [] { FrameRenderer::Render(); };
}

}  // namespace plumage
