#pragma once
#include "platform/backend/headless/runner.h"

namespace plumage {

// The game's side of the automation driver: its state for `dump` and `expect coins`.
AutomationHooks GameAutomationHooks();

}  // namespace plumage
