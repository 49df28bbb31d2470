#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace plumage {

// What a file of this mode (st_mode) is, for messages: "a folder", "a pipe", "a socket", "a device".
std::string FileKind(unsigned mode);

// Reads a whole regular file of at most `maxBytes`. A FIFO, a directory or a device is refused
// without blocking on it. False with `error` set to a short reason (the caller names the file).
bool ReadRegularFile(const std::filesystem::path& path, size_t maxBytes, std::string& out,
                     std::string& error);

// The same checks, leaving the reading to the caller: an open descriptor (close it) and the file's
// size, or -1 with `error` set.
int OpenRegularFile(const std::filesystem::path& path, size_t maxBytes, size_t& size, std::string& error);

}  // namespace plumage
