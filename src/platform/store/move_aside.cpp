/*
 * Moves a file and its companions out of the way under a timestamped name. FreeAsideName finds a
 * name whose whole set is unused; MoveAside then renames the main file first and its companions
 * after it. `movedTo` is set only once all of them have moved, and a failure partway leaves the
 * earlier renames in place.
 */
#include "platform/store/move_aside.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace plumage {
namespace {

namespace fs = std::filesystem;

std::string LocalStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

// Links are not followed, so a dangling one counts as taken. So does a path that cannot be
// examined: its type is then something other than not_found.
bool Taken(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

// Appends to the whole name, extension included: "a.db" becomes "a.db-wal".
fs::path WithSuffix(const fs::path& p, const char* suffix) { return fs::path(p.string() + suffix); }

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

}  // namespace

fs::path FreeAsideName(const fs::path& file, std::string_view tag, std::string& error) {
    const std::string base = file.string() + "." + std::string(tag) + "-" + LocalStamp();
    // A name is free only when the companions' names are free too.
    auto free = [](const fs::path& candidate) {
        if (Taken(candidate)) return false;
        for (const char* c : kCompanions)
            if (Taken(WithSuffix(candidate, c))) return false;
        return true;
    };
    fs::path target = base;
    // The plain name is tried first, then "-2" up to "-1000".
    for (int counter = 2; !free(target); ++counter) {
        if (counter > 1000) {
            error = "no free name next to " + file.string();
            return {};
        }
        target = base + "-" + std::to_string(counter);
    }
    return target;
}

bool MoveAside(const fs::path& file, fs::path& movedTo, std::string& error) {
    const fs::path target = FreeAsideName(file, "corrupt", error);
    if (target.empty()) return false;
    std::error_code ec;
    // rename() silently replaces an existing file, which is why the target had to be a free name.
    fs::rename(file, target, ec);
    if (ec) {
        error = "cannot rename " + file.string() + " to " + target.string() + ": " + ec.message();
        return false;
    }
    // A journal left beside the new, empty file would be replayed into it: move it along.
    for (const char* c : kCompanions) {
        const fs::path from = WithSuffix(file, c);
        if (!Taken(from)) continue;
        fs::rename(from, WithSuffix(target, c), ec);
        if (ec) {
            error = "cannot rename " + from.string() + ": " + ec.message();
            return false;
        }
    }
    movedTo = target;
    return true;
}

}  // namespace plumage
