/*
 * Picks the data folder from the first source that is set, then creates and checks it.
 * ResolveDataDir only builds a path; EnsureDataDir makes the folder and reports the first step
 * that fails through `error`.
 */
#include "platform/store/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace plumage {
namespace {

namespace fs = std::filesystem;

// Unset and set-to-nothing both come back empty, so callers fall through alike. The view points
// into the environment, so it must be used before that variable changes.
std::string_view Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// $HOME, or the account's home folder when the environment lacks it.
fs::path HomeDir() {
    if (std::string_view home = Env("HOME"); !home.empty()) return fs::path(home);
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an account entry yields 0 with `found` null, so both are tested.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return fs::path(found->pw_dir);
    return fs::path(".");
}

}  // namespace

fs::path ResolveDataDir(std::string_view option) {
    if (!option.empty()) return fs::path(option);
    if (std::string_view dir = Env("PLUMAGE_DATA_DIR"); !dir.empty()) return fs::path(dir);
    // XDG asks to ignore a relative XDG_DATA_HOME.
    if (std::string_view xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
        return fs::path(xdg) / "plumage";
    return HomeDir() / ".local" / "share" / "plumage";
}

bool EnsureDataDir(const fs::path& dir, std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot create data folder " + dir.string() + ": " + ec.message();
        return false;
    }
    if (!fs::is_directory(dir, ec)) {
        error = "data folder " + dir.string() + " is not a folder";
        return false;
    }
    // Creating files in a folder takes search permission as well as write permission.
    if (access(dir.c_str(), W_OK | X_OK) != 0) {
        error = "data folder " + dir.string() + " is not writable";
        return false;
    }
    return true;
}

}  // namespace plumage
