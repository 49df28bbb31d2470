/*
 * Turns the window's size, place and display into a small JSON file and back, and works out where
 * a remembered window fits today. Loading is all or nothing: one bad field discards the whole
 * file, and the caller falls back to its default. PlaceWindow asks the system nothing and works
 * only on the list of displays it is given. Reading and writing log their own failures, while
 * parsing and placing hand the reason back as text.
 */
#include "platform/backend/sdl/window_settings.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/base/file_read.h"
#include "platform/base/file_write.h"
#include "platform/base/log.h"

namespace plumage {
namespace {

// Far beyond any desktop; what lies outside is not a place a window was.
constexpr int kMaxCoordinate = 1 << 20;
// These limits also keep later sums inside an int: a coordinate of 1048576 plus a side of 32768 is
// far from overflow.
constexpr int kMaxSide = 1 << 15;
constexpr int kMaxDisplays = 64;
constexpr size_t kMaxDisplayName = 256;

// `out` is written only on success. A number with a fraction part, even 3.0, is refused.
bool ReadInt(const nlohmann::json& j, const char* key, int lo, int hi, int& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) {
        error = std::string("\"") + key + "\" is missing or not a whole number";
        return false;
    }
    // An unsigned value too large for int64_t is capped before the cast; otherwise it could turn
    // negative and slip into the range.
    const int64_t v = it->is_number_unsigned() ? int64_t(std::min<uint64_t>(it->get<uint64_t>(), INT64_MAX))
                                               : it->get<int64_t>();
    if (v < lo || v > hi) {
        error = std::string("\"") + key + "\" is " + std::to_string(v) + ", outside " + std::to_string(lo) +
                ".." + std::to_string(hi);
        return false;
    }
    out = int(v);
    return true;
}

bool Fits(const WindowRect& r, const WindowRect& area) {
    return r.width <= area.width && r.height <= area.height;
}

}  // namespace

std::optional<WindowSettings> ParseWindowSettings(std::string_view text, std::string& error) {
    // With exceptions turned off by the last argument, broken text comes back as a discarded
    // value.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    WindowSettings s;
    // The chain stops at the first failure, so `error` names the first bad field.
    if (!ReadInt(j, "x", -kMaxCoordinate, kMaxCoordinate, s.rect.x, error) ||
        !ReadInt(j, "y", -kMaxCoordinate, kMaxCoordinate, s.rect.y, error) ||
        !ReadInt(j, "width", 1, kMaxSide, s.rect.width, error) ||
        !ReadInt(j, "height", 1, kMaxSide, s.rect.height, error) ||
        !ReadInt(j, "displayIndex", 0, kMaxDisplays - 1, s.displayIndex, error))
        return std::nullopt;
    auto fullscreen = j.find("fullscreen");
    if (fullscreen == j.end() || !fullscreen->is_boolean()) {
        error = "\"fullscreen\" is missing or not true or false";
        return std::nullopt;
    }
    s.fullscreen = fullscreen->get<bool>();
    auto display = j.find("display");
    // The type is tested before the length because get_ref throws on a value that is not a string.
    if (display == j.end() || !display->is_string() ||
        display->get_ref<const std::string&>().size() > kMaxDisplayName) {
        error = "\"display\" is missing or not a short text";
        return std::nullopt;
    }
    s.display = display->get<std::string>();
    return s;
}

std::string FormatWindowSettings(const WindowSettings& s) {
    // The ordered kind writes the keys in the order they are set here, not alphabetically.
    nlohmann::ordered_json j;
    j["x"] = s.rect.x;
    j["y"] = s.rect.y;
    j["width"] = s.rect.width;
    j["height"] = s.rect.height;
    j["fullscreen"] = s.fullscreen;
    j["display"] = s.display;
    j["displayIndex"] = s.displayIndex;
    // Display names come from the system: never let one stop the file from being written.
    return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<WindowPlacement> PlaceWindow(const WindowSettings& settings,
                                           const std::vector<DisplayArea>& displays, int minWidth,
                                           int minHeight, std::string& why) {
    if (displays.empty()) {
        why = "there is no display";
        return std::nullopt;
    }
    // Measured against the full bounds, not the usable area: a window as large as the display
    // passes here and is shrunk further down.
    if (std::none_of(displays.begin(), displays.end(),
                     [&](const DisplayArea& d) { return Fits(settings.rect, d.bounds); })) {
        why = "its size " + std::to_string(settings.rect.width) + "x" + std::to_string(settings.rect.height) +
              " is larger than every display";
        return std::nullopt;
    }
    // The same display: its name at its old index, else its name anywhere, else the first display.
    int chosen = -1;
    const int remembered = settings.displayIndex;
    // The old index goes first, so of two displays with the same name the remembered one wins. The
    // index must not be negative; the parser admits 0 to 63.
    if (remembered < int(displays.size()) && displays[size_t(remembered)].name == settings.display)
        chosen = remembered;
    for (size_t i = 0; chosen < 0 && i < displays.size(); ++i)
        if (displays[i].name == settings.display) chosen = int(i);
    if (chosen < 0) chosen = 0;

    const DisplayArea& d = displays[size_t(chosen)];
    // An empty usable area would shrink the window to nothing, so the full bounds replace it.
    const WindowRect area = d.usable.width > 0 && d.usable.height > 0 ? d.usable : d.bounds;
    WindowRect r = settings.rect;
    if (!Fits(r, area)) {  // a smaller display now: keep the shape, lose the size
        // Compares the two shapes by cross-multiplying, in 64 bits against overflow. 1600x900 into
        // 1280x1000: 1600000 > 1152000, so width is the tighter side and the result is 1280x720.
        if (int64_t(r.width) * area.height > int64_t(r.height) * area.width) {
            r.height = int(int64_t(r.height) * area.width / r.width);
            r.width = area.width;
        } else {
            r.width = int(int64_t(r.width) * area.height / r.height);
            r.height = area.height;
        }
    }
    // The minimum is itself capped by the area, since std::clamp needs its low bound no higher
    // than its high one. Raising a side to the minimum can change the shape kept above.
    r.width = std::clamp(r.width, std::min(minWidth, area.width), area.width);
    r.height = std::clamp(r.height, std::min(minHeight, area.height), area.height);
    // Size has to be settled first: with the width no larger than the area, the upper bound cannot
    // fall below area.x. In an area from 0 to 1280, a window 800 wide at x 1000 moves to 480.
    r.x = std::clamp(r.x, area.x, area.x + area.width - r.width);
    r.y = std::clamp(r.y, area.y, area.y + area.height - r.height);
    return WindowPlacement{r, settings.fullscreen, chosen};
}

std::optional<WindowSettings> LoadWindowSettings(const std::filesystem::path& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a link to a missing target is not taken for a
    // missing file and goes on to the read.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return std::nullopt;
    std::string text, error;
    if (!ReadRegularFile(path, kMaxWindowSettingsBytes, text, error)) {
        Log::Write("Window settings " + path.string() + " ignored: " + error);
        return std::nullopt;
    }
    auto settings = ParseWindowSettings(text, error);
    if (!settings) Log::Write("Window settings " + path.string() + " ignored: " + error);
    return settings;
}

// The failure is logged here, so a caller such as SdlWindow::SaveSettings may drop the result.
bool SaveWindowSettings(const std::filesystem::path& path, const WindowSettings& settings) {
    std::string error;
    if (WriteRegularFile(path, FormatWindowSettings(settings), error)) return true;
    Log::Error("Cannot save the window settings to " + path.string() + ": " + error);
    return false;
}

}  // namespace plumage
