#pragma once
#include <filesystem>
#include <string>

namespace plumage {

// Checks on prefs.sqlite made before SQLite is let near it.

// Why what sits at `file` is no file SQLite may open (a folder, a pipe, a device, a link to nothing
// or to one of those); empty when it is a regular file, a link to one, or nothing at all. Only
// looks: never opens it.
std::string NotAFileProblem(const std::filesystem::path& file);

// False with `reason` set when a regular file is there that does not start as a database does
// (empty, cut short, something else): SQLite would take an empty or tiny file for a new database
// and write over it.
bool HasDatabaseHeader(const std::filesystem::path& file, std::string& reason);

// A new, empty store made under a temporary name and renamed into place, so that prefs.sqlite is
// never seen empty or half made, even after a kill at the worst moment (or a full disk). Nothing
// happens when something is at `file` already. False with `reason` set when it cannot be made;
// nothing is then left behind.
bool CreateIfMissing(const std::filesystem::path& file, const char* createTable, std::string& reason);

}  // namespace plumage
