/*
 * Writes a photo as a PNG under a name no other file has. Save tries the first folder, then the
 * fallback, each through SaveIn: make the folder, sweep leftovers, write a temporary file, place
 * it under the first free name. The temporary file lies in the target folder itself because
 * neither a hard link nor a rename crosses file systems. The one piece of shared state is the data
 * folder, an empty path until UseDataFolder sets it.
 */
#include "photo/photo_export.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>
#include <system_error>

#include "platform/render/png.h"

namespace plumage::PhotoExport {
namespace fs = std::filesystem;
namespace {

fs::path& Data() {
    static fs::path dir;
    return dir;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    // An unset variable reads as an empty one, since a std::string can't be built from null.
    return v ? v : "";
}

// XDG_PICTURES_DIR of user-dirs.dirs: "$HOME/..." or an absolute path, in double quotes. A line that
// names the home folder itself means the player turned the folder off.
fs::path FromUserDirs(const fs::path& home) {
    const std::string config = Env("XDG_CONFIG_HOME");
    const fs::path file = (config.empty() ? home / ".config" : fs::path(config)) / "user-dirs.dirs";
    // A missing file needs no check: the first getline fails and the result is empty, so
    // PicturesFolder goes on to its default.
    std::ifstream in(file);
    std::string line;
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
    while (std::getline(in, line)) {
        if (line.rfind(kKey, 0) != 0) continue;
        const size_t end = line.find('"', kKey.size());
        if (end == std::string::npos) return {};
        std::string value = line.substr(kKey.size(), end - kKey.size());
        fs::path dir;
        // The 5 is the length of "$HOME": with home /home/u, "$HOME/Bilder" becomes
        // /home/u/Bilder.
        if (value.rfind("$HOME", 0) == 0)
            dir = home.string() + value.substr(5);
        else if (!value.empty() && value[0] == '/')
            dir = value;
        else
            return {};
        // Appending "" gives both sides a trailing slash, so "$HOME" and "$HOME/" both count as
        // the home folder.
        if ((dir / "").lexically_normal() == (home / "").lexically_normal()) return {};
        return dir;
    }
    return {};
}

// Puts the finished file under `name` unless something is there already: false with `taken` then.
bool PlaceWithoutReplacing(const fs::path& temp, const fs::path& target, bool& taken, std::string& error) {
    taken = false;
    // link fails when the target exists, so check and creation are one step. The temporary name
    // stays beside the new one until SaveIn removes it.
    if (::link(temp.c_str(), target.c_str()) == 0) return true;
    if (errno == EEXIST) {
        taken = true;
        return false;
    }
    // A file system without hard links: the check and the rename are close enough there.
    std::error_code ec;
    // symlink_status doesn't follow links, so even a dangling link counts as a taken name.
    if (fs::exists(fs::symlink_status(target, ec))) {
        taken = true;
        return false;
    }
    fs::rename(temp, target, ec);
    if (ec) error = ec.message();
    return !ec;
}

constexpr std::string_view kPartPrefix = ".plumage-photo-";
constexpr std::string_view kPartSuffix = ".png.part";

fs::path PartFile(const fs::path& folder, long pid) {
    return folder / (std::string(kPartPrefix) + std::to_string(pid) + std::string(kPartSuffix));
}

// The pid of a temporary photo of our naming; 0 for any other name.
long PidOfPart(const std::string& name) {
    // The size test must come first: it demands at least one character between prefix and suffix,
    // and keeps the subtractions below from wrapping around.
    if (name.size() <= kPartPrefix.size() + kPartSuffix.size() || name.rfind(kPartPrefix, 0) != 0 ||
        name.compare(name.size() - kPartSuffix.size(), kPartSuffix.size(), kPartSuffix) != 0)
        return 0;
    const std::string digits =
        name.substr(kPartPrefix.size(), name.size() - kPartPrefix.size() - kPartSuffix.size());
    // Nine digits fit even a 32-bit long. A leading zero is refused, which keeps 0 free to mean
    // "not ours".
    if (digits.size() > 9 || digits[0] == '0') return 0;
    long pid = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

// Only a process that is surely gone: one of another user still counts as running.
bool ProcessGone(long pid) {
#ifdef __EMSCRIPTEN__
    return pid != ::getpid();  // the page is the only process
#else
    // Signal 0 delivers nothing and only tests for the process. For another user's process kill
    // fails too, but with EPERM, not ESRCH.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
#endif
}

}  // namespace

int SweepStaleParts(const fs::path& folder) {
    std::error_code ec;
    int removed = 0;
    // A folder that can't be opened sets ec, so the loop never starts and the count is 0.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const long pid = PidOfPart(it->path().filename().string());
        if (pid == 0 || pid == ::getpid() || !ProcessGone(pid)) continue;
        std::error_code kind;
        // is_regular_file follows links, so links need their own test.
        if (!it->is_regular_file(kind) || it->is_symlink(kind)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

namespace {

Saved SaveIn(const PixelImage& photo, const fs::path& folder, TimePoint when) {
    Saved s;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        s.problem = folder.string() + " is not a folder that can be made";
        return s;
    }
    // What a save cut short by a kill left; ours is written over below.
    SweepStaleParts(folder);
    const fs::path temp = PartFile(folder, ::getpid());
    std::string error;
    if (!WritePng(temp, photo, error)) {
        s.problem = "cannot write in " + folder.string() + ": " + error;
        return s;
    }
    // Only a taken name moves on to the next number; any other failure ends the loop, with its
    // reason in `problem`.
    for (int copy = 1; copy <= 1000; ++copy) {
        const fs::path target = folder / FileName(when, copy);
        bool taken = false;
        if (PlaceWithoutReplacing(temp, target, taken, error)) {
            s.ok = true;
            s.path = target;
            break;
        }
        if (!taken) {
            s.problem = "cannot name " + target.string() + ": " + error;
            break;
        }
    }
    if (!s.ok && s.problem.empty()) s.problem = "every name of this second is taken in " + folder.string();
    // After a link this drops the second name and the photo stays; after a rename there is nothing
    // left to remove; after a failure it clears the unplaced file.
    fs::remove(temp, ec);
    return s;
}

}  // namespace

void UseDataFolder(const fs::path& dir) { Data() = dir; }
const fs::path& DataFolder() { return Data(); }

fs::path PicturesFolder() {
    const std::string xdg = Env("XDG_PICTURES_DIR");
    // A relative value is ignored, and the search goes on from HOME.
    if (!xdg.empty() && xdg[0] == '/') return fs::path(xdg) / "Plumage";
    const std::string home = Env("HOME");
    if (home.empty()) return {};
    if (fs::path dir = FromUserDirs(home); !dir.empty()) return dir / "Plumage";
    return fs::path(home) / "Pictures" / "Plumage";
}

std::string FileName(TimePoint when, int copy) {
    std::string stamp = FormatLocalDateTime(when);
    for (char& c : stamp)
        if (c == ':') c = '-';
    std::string name = "Plumage " + stamp;
    if (copy > 1) name += " (" + std::to_string(copy) + ")";
    return name + ".png";
}

Saved Save(const PixelImage& photo, const fs::path& folder, const fs::path& fallback, TimePoint when) {
    Saved first;
    if (folder.empty())
        first.problem = "no pictures folder (HOME is not set)";
    else
        first = SaveIn(photo, folder, when);
    // A fallback equal to the folder that just failed is not tried again.
    if (first.ok || fallback.empty() || fallback == folder) return first;
    Saved second = SaveIn(photo, fallback, when);
    second.fellBack = true;
    // `problem` is filled even when the fallback worked, so callers must test `ok`, not an empty
    // `problem`.
    second.problem = second.ok ? first.problem : first.problem + "; " + second.problem;
    return second;
}

std::string Shown(const fs::path& path) {
    const std::string home = Env("HOME");
    const std::string p = path.string();
    // The added slash keeps /home/u2/x from matching home /home/u; the size test leaves paths
    // whole when home is "/".
    if (home.size() > 1 && p.rfind(home + "/", 0) == 0) return "~" + p.substr(home.size());
    return p;
}

}  // namespace plumage::PhotoExport
