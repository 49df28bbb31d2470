#pragma once
#include <filesystem>
#include <string>

struct SDL_Window;

namespace plumage {

// Puts the PNG at `path` on the window as its icon. False with `error` set (the window keeps the
// system's icon).
bool SetWindowIcon(SDL_Window* window, const std::filesystem::path& path, std::string& error);

}  // namespace plumage
