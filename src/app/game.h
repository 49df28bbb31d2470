#pragma once
#include <functional>

#include "app/command_line.h"

namespace plumage {

// Every described type of the engine and the game.
void RegisterAllTypes();
// Sets up the data folder, preferences and content, then plays: a script
// headless, or the window. Returns the process exit status.
int RunGame(const CommandLine& cl);

}  // namespace plumage
