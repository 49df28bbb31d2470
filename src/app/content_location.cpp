/*
 * Finds the content folder by comparing where the running executable lies with the install layout
 * and with the build's own output folder.
 */
#include "app/content_location.h"

#include <system_error>

namespace plumage {

std::filesystem::path RunningExecutable() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe;
}

std::filesystem::path DefaultContentDir(const std::filesystem::path& executable, std::string_view fromExeDir,
                                        const std::filesystem::path& buildExeDir,
                                        const std::filesystem::path& buildContent) {
    if (executable.empty()) return buildContent;
    std::error_code ec;
    const std::filesystem::path exeDir = std::filesystem::weakly_canonical(executable, ec).parent_path();
    const std::filesystem::path installed = (exeDir / fromExeDir).lexically_normal();
    if (std::filesystem::is_directory(installed, ec)) return installed;
    // Both folders are canonical here, so a link on the way to the build folder does not make them
    // differ; if resolving it fails, the installed place is returned.
    const std::filesystem::path buildDir = std::filesystem::weakly_canonical(buildExeDir, ec);
    if (!ec && exeDir == buildDir) return buildContent;
    return installed;
}

}  // namespace plumage
