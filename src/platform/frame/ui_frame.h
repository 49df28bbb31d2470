#pragma once
#include <functional>

namespace plumage {

// The frame hooks of a game drawn with canvases, the same for every backend: the backend's
// events, then the frame's input queue; the event system first thing of Update; the frame drawn.
// `pollBackend` may be empty (the headless runner pushes its input directly).
void InstallUiFrameHooks(std::function<void()> pollBackend = nullptr);

}  // namespace plumage
