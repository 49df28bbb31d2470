#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace plumage {

// Reads a whole regular file of at most `maxBytes`. A FIFO, a directory or a device is refused
// without blocking on it. False with `error` set to a short reason (the caller names the file).
bool ReadRegularFile(const std::filesystem::path& path, size_t maxBytes, std::string& out,
                     std::string& error);

}  // namespace plumage
