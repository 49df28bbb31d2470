#pragma once
#include <filesystem>
#include <string>

#include "platform/base/date_time.h"
#include "platform/render/image.h"

namespace plumage {

// Taking the finished photo home: a PNG in the player's pictures folder, named by the time it was
// taken, never over another file.
namespace PhotoExport {

struct Saved {
    bool ok = false;
    std::filesystem::path path;  // where the photo is, when ok
    bool fellBack = false;       // the pictures folder refused it; it went to the data folder
    std::string problem;         // why the pictures folder (or both) refused it
};

// The data folder, given once at start; photos go to its "photos" when no pictures folder takes them.
void UseDataFolder(const std::filesystem::path& dir);
const std::filesystem::path& DataFolder();

// $XDG_PICTURES_DIR/Plumage, else the pictures folder of ~/.config/user-dirs.dirs + /Plumage, else
// ~/Pictures/Plumage; empty when none can be named (no HOME).
std::filesystem::path PicturesFolder();

// "Plumage 2026-12-25 21-30-05.png"; the second and later of the same second get " (2)", " (3)", ...
std::string FileName(TimePoint when, int copy);

// Writes `photo` into `folder` (made when missing) under the first free name of `when`: through a
// temporary file, linked into place so that a file that appears meanwhile is never replaced. A folder
// that cannot take it sends it to `fallback` with `fellBack` and `problem` set.
Saved Save(const PixelImage& photo, const std::filesystem::path& folder,
           const std::filesystem::path& fallback, TimePoint when);

// Removes the temporary photos (".plumage-photo-<pid>.png.part") that games no longer running left in
// `folder`; how many. Save does it before it writes.
int SweepStaleParts(const std::filesystem::path& folder);

// `path` as the player reads it: the home folder as "~".
std::string Shown(const std::filesystem::path& path);

}  // namespace PhotoExport
}  // namespace plumage
