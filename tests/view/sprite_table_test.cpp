/*
 * Writes five pictures and a sprite table with one fitting and four faulty entries into a
 * temporary content folder, then loads the sprites through Assets and checks their borders and the
 * log. The fitting entry proves that borders are read from the table, so a zero border in the
 * other cases means that the entry was refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/base/log.h"
#include "platform/content/assets.h"
#include "platform/render/image.h"
#include "platform/render/png.h"
#include "platform/render/sprite.h"
#include "platform/view/view_types.h"
#include "support/engine_support.h"

namespace plumage::testing {
namespace {

// art/sprites.json entries a modder can get wrong: each is named in the log with its place, and the
// sprite keeps no border rather than a wrong one.
TEST(SpriteTable, EntriesThatDoNotFitTheirPictureAreReported) {
    RegisterViewTypes();
    ResetEngine();
    TempContent content{"plumage-sprites"};
    PixelImage image{40, 30, true, std::vector<uint8_t>(40 * 30 * 4, 255)};
    std::filesystem::create_directories(content.path() / "art" / "ui");
    // A table key is the picture's path below art without its extension: ui/good stands for
    // art/ui/good.png.
    for (const char* name : {"good", "number", "negative", "wide", "tall"})
        ASSERT_TRUE(SavePng(content.path() / "art" / "ui" / (std::string(name) + ".png"), image));
    // First and third numbers share the width, second and fourth the height. The last two entries
    // miss by one pixel: 20 + 21 = 41 against 40, and 15 + 16 = 31 against 30.
    content.Write("art/sprites.json", R"({"ui/good": {"border": [10, 5, 10, 5]}, "ui/number": 5,
        "ui/negative": {"border": [-1, 0, 0, 0]}, "ui/wide": {"border": [20, 0, 21, 0]},
        "ui/tall": {"border": [0, 15, 0, 16]}})");
    struct Case {
        const char* name;
        const char* problem;
    } cases[] = {
        {"number", "art/sprites.json: at ui/number: a sprite's entry is an object"},
        {"negative", "art/sprites.json: at ui/negative.border: [-1, 0, 0, 0] does not fit the 40 x 30"},
        {"wide", "art/sprites.json: at ui/wide.border: [20, 0, 21, 0] does not fit"},
        {"tall", "art/sprites.json: at ui/tall.border: [0, 15, 0, 16] does not fit"}};
    EXPECT_EQ(Assets::Get<Sprite>("ui/good")->border.left, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied before the load, so a match can't come from an earlier case.
        Log::Clear();
        const auto sprite = Assets::Get<Sprite>(std::string("ui/") + c.name);
        EXPECT_TRUE(sprite->border.IsZero());
        const auto& lines = Log::Lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(c.problem) != std::string::npos;
        })) << (lines.empty() ? "no log line" : lines.back());
    }
    ResetEngine();
}

}  // namespace
}  // namespace plumage::testing
