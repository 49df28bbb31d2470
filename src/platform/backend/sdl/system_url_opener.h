#pragma once
#include <string>

namespace plumage {

// Starts the desktop's opener ("xdg-open", "open" on macOS) on `url`, as its one argument and with no
// shell in between; the child is reaped in the background. False when it could not be started.
bool OpenWithSystemOpener(const std::string& url);

}  // namespace plumage
