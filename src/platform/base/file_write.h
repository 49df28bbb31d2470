#pragma once
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace plumage {

// Fills an open file; false with `error` set to a short reason.
using FileFiller = std::function<bool(std::FILE* file, std::string& error)>;

// Writes a whole file the one safe way: into a new temporary file in the target's folder, flushed to
// the disk, then renamed over the target, so that a failed write leaves what was there untouched.
// A target that exists and is not a regular file (a folder, pipe, device or a link to one) is refused
// without being opened; a link to a regular file is followed and its file replaced. False with
// `error` set to a short reason (the caller names the file).
bool WriteRegularFile(const std::filesystem::path& path, const FileFiller& fill, std::string& error);
bool WriteRegularFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// Appends to a regular file (created when missing) without ever blocking on a pipe or writing
// into a device. False with `error` set.
bool AppendRegularFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

}  // namespace plumage
