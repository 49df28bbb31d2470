#pragma once
#include "platform/backend/headless/runner.h"

namespace plumage {

// The game's side of the automation driver: frames, the pointer through the
// event system, screenshots of the framebuffer and what `print` shows of widgets.
AutomationHooks GameAutomationHooks();

}  // namespace plumage
