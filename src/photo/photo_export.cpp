#include "photo/photo_export.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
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
    return v ? v : "";
}

// XDG_PICTURES_DIR of user-dirs.dirs: "$HOME/..." or an absolute path, in double quotes. A line that
// names the home folder itself means the player turned the folder off.
fs::path FromUserDirs(const fs::path& home) {
    const std::string config = Env("XDG_CONFIG_HOME");
    const fs::path file = (config.empty() ? home / ".config" : fs::path(config)) / "user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
    while (std::getline(in, line)) {
        if (line.rfind(kKey, 0) != 0) continue;
        const size_t end = line.find('"', kKey.size());
        if (end == std::string::npos) return {};
        std::string value = line.substr(kKey.size(), end - kKey.size());
        fs::path dir;
        if (value.rfind("$HOME", 0) == 0)
            dir = home.string() + value.substr(5);
        else if (!value.empty() && value[0] == '/')
            dir = value;
        else
            return {};
        if ((dir / "").lexically_normal() == (home / "").lexically_normal()) return {};
        return dir;
    }
    return {};
}

// Puts the finished file under `name` unless something is there already: false with `taken` then.
bool PlaceWithoutReplacing(const fs::path& temp, const fs::path& target, bool& taken, std::string& error) {
    taken = false;
    if (::link(temp.c_str(), target.c_str()) == 0) return true;
    if (errno == EEXIST) {
        taken = true;
        return false;
    }
    // A file system without hard links: the check and the rename are close enough there.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target, ec))) {
        taken = true;
        return false;
    }
    fs::rename(temp, target, ec);
    if (ec) error = ec.message();
    return !ec;
}

Saved SaveIn(const PixelImage& photo, const fs::path& folder, TimePoint when) {
    Saved s;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        s.problem = folder.string() + " is not a folder that can be made";
        return s;
    }
    const fs::path temp = folder / (".plumage-photo-" + std::to_string(::getpid()) + ".png.part");
    std::string error;
    if (!WritePng(temp, photo, error)) {
        s.problem = "cannot write in " + folder.string() + ": " + error;
        return s;
    }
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
    fs::remove(temp, ec);
    return s;
}

}  // namespace

void UseDataFolder(const fs::path& dir) { Data() = dir; }
const fs::path& DataFolder() { return Data(); }

fs::path PicturesFolder() {
    const std::string xdg = Env("XDG_PICTURES_DIR");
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
    if (first.ok || fallback.empty() || fallback == folder) return first;
    Saved second = SaveIn(photo, fallback, when);
    second.fellBack = true;
    second.problem = second.ok ? first.problem : first.problem + "; " + second.problem;
    return second;
}

std::string Shown(const fs::path& path) {
    const std::string home = Env("HOME");
    const std::string p = path.string();
    if (home.size() > 1 && p.rfind(home + "/", 0) == 0) return "~" + p.substr(home.size());
    return p;
}

}  // namespace plumage::PhotoExport
