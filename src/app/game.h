#pragma once
#include <functional>

#include "app/command_line.h"

namespace plumage {

// Every described type of the engine and the game.
void RegisterAllTypes();
// Plugs input, the event system and drawing into the frame; `pollBackend` feeds the input queue.
void InstallFrameHooks(std::function<void()> pollBackend);
// Sets up the data folder, preferences and content, then plays: a script
// headless, or the window. Returns the process exit status.
int RunGame(const CommandLine& cl);

}  // namespace plumage
