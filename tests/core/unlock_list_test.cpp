/*
 * Checks how a wardrobe category keeps its unlocked items in a pref named after it, so "dresses"
 * uses "dressesUnlocked". Saving lists the positions of the unlocked items, and loading turns such
 * a list back into cleared Locked flags. The tests also cover the asset cache underneath: callers
 * asking for the same category share one object, so a flag changed through one pointer is seen
 * through the other.
 */
#include "core/unlock_list.h"

#include "core/wardrobe.h"
#include "core_fixture.h"

namespace plumage::testing {
namespace {

using Unlock = CoreTest;

std::vector<bool> LockFlags(const Category& c) {
    std::vector<bool> out;
    for (auto& i : c.items) out.push_back(i.Locked);
    return out;
}

TEST_F(Unlock, SaveWritesAscendingPositionsEachFollowedByAComma) {
    WriteCategory("dresses", 5, {0, 3});
    auto cat = Assets::Data<Category>("categories/dresses");
    cat->SaveUnlocked();
    EXPECT_EQ(Prefs::GetString("dressesUnlocked"), "0,3,");
    for (auto& i : cat->items) i.Locked = true;
    // With nothing unlocked an empty string is still written, so the earlier "0,3," does not
    // linger. The fallback "x" tells that stored empty string from a missing key.
    cat->SaveUnlocked();
    EXPECT_TRUE(Prefs::HasKey("dressesUnlocked"));
    EXPECT_EQ(Prefs::GetString("dressesUnlocked", "x"), "");
}

TEST_F(Unlock, LoadUnlocksEveryRunOfDigits) {
    struct Case {
        std::string stored;
        std::vector<bool> locked;  // of 6 items, none unlocked in the data
    };
    std::vector<Case> cases = {
        {"0,2,5,", {false, true, false, true, true, false}},
        {"0;2 x5", {false, true, false, true, true, false}},
        {"abc", {true, true, true, true, true, true}},
        {"", {true, true, true, true, true, true}},
        // Out of range and too long for a position: dropped, the rest still applies.
        {"9,99999999999999999999,1", {true, false, true, true, true, true}},
    };
    for (const auto& c : cases) {
        // Dropping the cache gives each case a fresh category with all six items locked. Loading
        // never locks anything, so flags cleared by the previous case would otherwise remain.
        Assets::Clear();
        WriteCategory("skirts", 6);
        auto cat = Assets::Data<Category>("categories/skirts");
        Prefs::SetString("skirtsUnlocked", c.stored);
        cat->LoadUnlocked();
        EXPECT_EQ(LockFlags(*cat), c.locked) << "stored \"" << c.stored << "\"";
    }
}

TEST_F(Unlock, LoadingOnlyEverUnlocks) {
    WriteCategory("shoes", 4, {1});
    auto cat = Assets::Data<Category>("categories/shoes");
    cat->LoadUnlocked();  // no key: authored flags stay
    EXPECT_EQ(LockFlags(*cat), (std::vector<bool>{true, false, true, true}));
    // The stored list leaves out position 1, yet item 1 stays unlocked from the data. Loading
    // twice changes nothing more, and saving writes both sources together as "1,3,".
    Prefs::SetString("shoesUnlocked", "3,");
    cat->LoadUnlocked();
    cat->LoadUnlocked();
    EXPECT_EQ(LockFlags(*cat), (std::vector<bool>{true, false, true, false}));
    cat->SaveUnlocked();
    EXPECT_EQ(Prefs::GetString("shoesUnlocked"), "1,3,");
}

TEST_F(Unlock, ADataAssetIsLoadedOnceAndShared) {
    WriteCategory("hair", 2);
    auto a = Assets::Data<Category>("categories/hair");
    a->items[1].Locked = false;
    auto b = Assets::Data<Category>("categories/hair");
    EXPECT_EQ(a.get(), b.get());
    EXPECT_FALSE(b->items[1].Locked);
    EXPECT_EQ(b->name, "hair");
}

TEST_F(Unlock, BrokenDataAssetsNameFileAndPlace) {
    Write("data/categories/bad.json", R"({"type": "Category", "items": [{"indexOfMesh": "one"}]})");
    try {
        Assets::Data<Category>("categories/bad");
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file, "data/categories/bad.json");
        // The place is a path inside the JSON, with items counted from 0.
        EXPECT_EQ(e.place, "items[0].indexOfMesh");
    }
    Write("data/categories/notcat.json", R"({"type": "Outfit"})");
    EXPECT_THROW(Assets::Data<Category>("categories/notcat"), ContentError);
}

}  // namespace
}  // namespace plumage::testing
