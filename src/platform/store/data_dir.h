#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace plumage {

// Where the game keeps prefs.sqlite, log.txt and analytics.jsonl: `option` (--data-dir) when set,
// else $PLUMAGE_DATA_DIR, else $XDG_DATA_HOME/plumage, else ~/.local/share/plumage.
std::filesystem::path ResolveDataDir(std::string_view option);

// Creates the folder (and its parents) if needed and checks that it is a writable folder.
bool EnsureDataDir(const std::filesystem::path& dir, std::string& error);

}  // namespace plumage
