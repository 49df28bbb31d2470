#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace plumage {

// Renames a damaged FILE to "FILE.corrupt-YYYYMMDD-HHMMSS" (with "-2", "-3"... when that name is
// taken) so that a fresh one can take its place and nothing is overwritten. SQLite's companion
// files ("-wal", "-shm", "-journal") go along with it. On failure returns false and sets `error`.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo, std::string& error);

// A name "FILE.TAG-YYYYMMDD-HHMMSS[-N]" that neither it nor its companions' names are taken; empty
// with `error` set when none is free.
std::filesystem::path FreeAsideName(const std::filesystem::path& file, std::string_view tag,
                                    std::string& error);

}  // namespace plumage
