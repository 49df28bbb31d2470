#pragma once
#include <filesystem>
#include <string>

namespace plumage {

// Renames a damaged FILE to "FILE.corrupt-YYYYMMDD-HHMMSS" (with "-2", "-3"... when that name is
// taken) so that a fresh one can take its place and nothing is overwritten. SQLite's companion
// files ("-wal", "-shm", "-journal") go along with it. On failure returns false and sets `error`.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo, std::string& error);

}  // namespace plumage
