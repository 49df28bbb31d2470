#pragma once
#include <filesystem>
#include <string_view>

namespace plumage {

// The running executable's own path (through /proc/self/exe, links resolved); empty where unknown.
std::filesystem::path RunningExecutable();

// The content folder when none is asked for. An installed game keeps it at `fromExeDir` from the
// executable's folder, so a moved install still finds its own; the build's executable (in
// `buildExeDir`) uses the build's copy. Any other executable gets its installed place, whether or not
// it is there, so a broken install says so instead of playing another tree's content.
std::filesystem::path DefaultContentDir(const std::filesystem::path& executable, std::string_view fromExeDir,
                                        const std::filesystem::path& buildExeDir,
                                        const std::filesystem::path& buildContent);

}  // namespace plumage
