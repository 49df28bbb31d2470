#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plumage {

// A rectangle on the desktop, in window units, origin top-left.
struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowRect&) const = default;
};

// What the window remembers between runs: its size and place when not fullscreen, the display it
// was on and whether it was fullscreen.
struct WindowSettings {
    WindowRect rect;
    bool fullscreen = false;
    std::string display;  // the display's name, as SDL gives it
    int displayIndex = 0;
    bool operator==(const WindowSettings&) const = default;
};

// One display as it is now.
struct DisplayArea {
    std::string name;
    WindowRect bounds;
    WindowRect usable;  // without panels and docks
};

struct WindowPlacement {
    WindowRect rect;
    bool fullscreen = false;
    int displayIndex = 0;
    bool operator==(const WindowPlacement&) const = default;
};

constexpr size_t kMaxWindowSettingsBytes = 4096;

// Parses the settings file; nullopt with `error` set when it is damaged or a value is out of range.
std::optional<WindowSettings> ParseWindowSettings(std::string_view text, std::string& error);
std::string FormatWindowSettings(const WindowSettings& settings);

// Where the remembered window goes on the displays there are now: on the display it was on (found
// by name, then by index), else the first, shrunk to fit that display's usable area and moved wholly
// onto it. Nullopt with `why` set when there is no display or the size is larger than every display.
std::optional<WindowPlacement> PlaceWindow(const WindowSettings& settings,
                                           const std::vector<DisplayArea>& displays, int minWidth,
                                           int minHeight, std::string& why);

// Reads the file; a missing file is nullopt quietly, a damaged one nullopt with a log line.
std::optional<WindowSettings> LoadWindowSettings(const std::filesystem::path& path);
// Writes the file atomically; false with a log line naming it.
bool SaveWindowSettings(const std::filesystem::path& path, const WindowSettings& settings);

}  // namespace plumage
