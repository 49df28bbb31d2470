// The window's remembered size and place: the file's format, what a damaged one does, and where the
// window goes on the displays there are now.
#include "platform/backend/sdl/window_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/log.h"
#include "support/engine_support.h"

namespace plumage {
namespace {

// Fields in order: the window rectangle (x, y, width, height), fullscreen, the display's name and
// the display's index. The file tests save and reload it, the damaged-file cases cut its text in
// half, and the placement tests offer it to an empty display list.
const WindowSettings kSaved{{100, 80, 576, 1024}, false, "Left monitor", 0};

// The values are picked to break a careless writer: a negative x for a display left of the origin,
// quotes and a two-byte character that must survive as a JSON string, and fullscreen true so that
// a lost field cannot pass as false.
TEST(WindowSettingsFormat, RoundTripsEveryField) {
    const WindowSettings s{{-1200, 35, 432, 768}, true, "DELL \"U2720Q\" é", 1};
    std::string error;
    auto parsed = ParseWindowSettings(FormatWindowSettings(s), error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(*parsed, s);
}

// Each JSON object here has one bad field, and the error must name that field in quotes, so a
// refusal for the wrong reason fails too. Covered are a missing key, a string or fraction for a
// number, 99999999999 overflowing 32 bits, sizes of zero and below, an index of 99 and a
// 300-letter display name.
TEST(WindowSettingsFormat, DamagedFilesAreRefusedWithTheReason) {
    const std::string good = FormatWindowSettings(kSaved);
    struct Case {
        std::string text, reason;
    } cases[] = {
        {"", "not a JSON object"},
        {good.substr(0, good.size() / 2), "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"y":0,"width":576,"height":1024,"fullscreen":false,"display":"","displayIndex":0})", "\"x\""},
        {R"({"x":"0","y":0,"width":576,"height":1024,"fullscreen":false,"display":"","displayIndex":0})",
         "\"x\""},
        {R"({"x":0.5,"y":0,"width":576,"height":1024,"fullscreen":false,"display":"","displayIndex":0})",
         "\"x\""},
        {R"({"x":0,"y":99999999999,"width":576,"height":1024,"fullscreen":false,"display":"","displayIndex":0})",
         "\"y\""},
        {R"({"x":0,"y":0,"width":0,"height":1024,"fullscreen":false,"display":"","displayIndex":0})",
         "\"width\""},
        {R"({"x":0,"y":0,"width":576,"height":-5,"fullscreen":false,"display":"","displayIndex":0})",
         "\"height\""},
        {R"({"x":0,"y":0,"width":576,"height":1024,"fullscreen":false,"display":"","displayIndex":99})",
         "\"displayIndex\""},
        {R"({"x":0,"y":0,"width":576,"height":1024,"fullscreen":"yes","display":"","displayIndex":0})",
         "\"fullscreen\""},
        {R"({"x":0,"y":0,"width":576,"height":1024,"fullscreen":false,"display":7,"displayIndex":0})",
         "\"display\""},
        {R"({"x":0,"y":0,"width":576,"height":1024,"fullscreen":false,"display":")" + std::string(300, 'a') +
             R"(","displayIndex":0})",
         "\"display\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseWindowSettings(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
}

// Each entry holds the name, the whole area and the usable area. The laptop's panel takes the top
// 32 pixels, leaving 768 - 32 = 736 usable rows; the monitor has no panel, so its two areas are
// equal.
std::vector<DisplayArea> TwoDisplays() {
    // A laptop at the left with a panel on top, a larger monitor at its right.
    return {{"Laptop", {0, 0, 1366, 768}, {0, 32, 1366, 736}},
            {"Left monitor", {1366, 0, 2560, 1440}, {1366, 0, 2560, 1440}}};
}

// The display is found by name before index, then the rectangle is pushed into its usable area.
// Off the right edge, x becomes 1366 + 2560 - 576 = 3350 and y becomes 1440 - 1024 = 416.
// Shrinking keeps the proportions: 900 rows into 864 is a factor of 0.96, so 576 columns become
// 552 (rounded down) and x stops at 1600 - 552 = 1048.
TEST(WindowPlacement, ComesBackOnItsDisplayAndNeverOffScreen) {
    struct Case {
        const char* what;
        WindowSettings saved;
        std::vector<DisplayArea> displays;
        WindowPlacement expected;
    } cases[] = {
        {"where it was",
         {{1500, 100, 576, 1024}, false, "Left monitor", 1},
         TwoDisplays(),
         {{1500, 100, 576, 1024}, false, 1}},
        {"fullscreen kept",
         {{1500, 100, 576, 1024}, true, "Left monitor", 1},
         TwoDisplays(),
         {{1500, 100, 576, 1024}, true, 1}},
        {"its display now second",
         {{100, 80, 576, 1024}, false, "Left monitor", 0},
         TwoDisplays(),
         {{1366, 80, 576, 1024}, false, 1}},
        {"off the right edge",
         {{3800, 1300, 576, 1024}, false, "Left monitor", 1},
         TwoDisplays(),
         {{3350, 416, 576, 1024}, false, 1}},
        {"under the panel",
         {{10, 0, 300, 400}, false, "Laptop", 0},
         TwoDisplays(),
         {{10, 32, 300, 400}, false, 0}},
        {"display gone: on the first, shrunk to fit",
         {{1500, 100, 576, 900}, false, "Left monitor", 1},
         {{"Laptop", {0, 0, 1600, 900}, {0, 36, 1600, 864}}},
         {{1048, 36, 552, 864}, false, 0}},
        {"below the smallest size",
         {{200, 200, 20, 30}, false, "Laptop", 0},
         TwoDisplays(),
         {{200, 200, 144, 256}, false, 0}},
    };
    for (const Case& c : cases) {
        std::string why;
        // 144 and 256 are the smallest width and height, which is why the saved 20x30 comes back
        // as 144x256.
        auto placed = PlaceWindow(c.saved, c.displays, 144, 256, why);
        ASSERT_TRUE(placed) << c.what << ": " << why;
        EXPECT_EQ(*placed, c.expected)
            << c.what << ": " << placed->rect.x << "," << placed->rect.y << " " << placed->rect.width << "x"
            << placed->rect.height << " on " << placed->displayIndex;
    }
}

// A width of 4000 exceeds both 1366 and 2560, so the settings are refused instead of shrunk. An
// empty display list has its own message, since there is nothing to compare with.
TEST(WindowPlacement, RefusesASizeLargerThanEveryDisplay) {
    std::string why;
    EXPECT_FALSE(PlaceWindow({{0, 0, 4000, 1024}, false, "Laptop", 0}, TwoDisplays(), 144, 256, why));
    EXPECT_NE(why.find("4000x1024 is larger than every display"), std::string::npos) << why;
    EXPECT_FALSE(PlaceWindow(kSaved, {}, 144, 256, why));
    EXPECT_EQ(why, "there is no display");
}

class WindowSettingsFile : public ::testing::Test {
   protected:
    // The log is shared by the whole process, so lines from an earlier test must go before this
    // one looks for its own.
    void SetUp() override { Log::Clear(); }
    const testing::TempFolder folder{"plumage-window"};
    const std::filesystem::path file = folder.path() / "window.json";
    bool Logged(const std::string& part) {
        for (const std::string& line : Log::Lines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
};

// A missing file is the normal first start, so loading returns nothing and must not log.
TEST_F(WindowSettingsFile, SavesAndLoadsAndAMissingFileIsQuiet) {
    EXPECT_FALSE(LoadWindowSettings(file));
    EXPECT_TRUE(Log::Lines().empty());
    ASSERT_TRUE(SaveWindowSettings(file, kSaved));
    auto loaded = LoadWindowSettings(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, kSaved);
}

TEST_F(WindowSettingsFile, ADamagedOrUnreadableFileIsIgnoredWithALogLine) {
    folder.Write("window.json", "{\"x\": 1, \"y\":");
    EXPECT_FALSE(LoadWindowSettings(file));
    EXPECT_TRUE(Logged("Window settings " + file.string() + " ignored: not a JSON object"));

    Log::Clear();
    // One byte over the limit. Only the start of the message is checked, because the reason is not
    // part of this test.
    folder.Write("window.json", std::string(kMaxWindowSettingsBytes + 1, ' '));
    EXPECT_FALSE(LoadWindowSettings(file));
    EXPECT_TRUE(Logged("Window settings " + file.string() + " ignored"));

    Log::Clear();
    // The file has to go first, as a directory cannot be created under a name that is taken. A
    // path that exists but cannot be read as a file must be logged, unlike a missing one.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    EXPECT_FALSE(LoadWindowSettings(file));
    EXPECT_TRUE(Logged("Window settings " + file.string() + " ignored"));
    // Nor is the folder written over.
    EXPECT_FALSE(SaveWindowSettings(file, kSaved));
    EXPECT_TRUE(Logged("Cannot save the window settings to " + file.string()));
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

}  // namespace
}  // namespace plumage
