/*
 * Tests the store of saved looks, where each look is a numbered preferences row plus PNG files in
 * a data folder. Saving writes both, listing reads the rows with their thumbnails, and the layers
 * are loaded only on request. Tests reopen the store to see what really reached the disk, and
 * damage rows or files to see what is skipped, removed or kept. Clean-up happens when the data
 * folder is set, and it needs the store open by then to know which pictures still have a row.
 */
#include "core/saved_looks.h"

#include <fstream>
#include <functional>
#include <regex>

#include "core_fixture.h"
#include "platform/render/png.h"

namespace plumage::testing {
namespace {

namespace fs = std::filesystem;

// A texture of `w` x `h` whose every texel differs from its neighbours, alpha included.
std::shared_ptr<Texture> Pattern(int w, int h, int seed, TextureFormat format = TextureFormat::RGBA32) {
    auto t = std::make_shared<Texture>(w, h, format);
    uint8_t* p = t->data();
    for (size_t i = 0; i < size_t(w) * size_t(h) * size_t(t->channels()); ++i)
        p[i] = static_cast<uint8_t>((i * 37 + size_t(seed) * 101 + (i >> 7)) & 0xFF);
    t->Apply();
    return t;
}

// Writes a row directly, past the checks made on saving, so that tests can plant damaged records.
void SetRow(int id, const std::string& value) { Prefs::SetString("SavedLook" + std::to_string(id), value); }

void ExpectSamePixels(const Texture& a, const Texture& b) {
    // A size mismatch ends the helper here, before pixels are read outside the smaller texture.
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Color ca = a.GetPixel(x, y), cb = b.GetPixel(x, y);
            // Compares colours rather than raw bytes, so the two textures may store their channels
            // differently. Counting gives one failure per picture instead of one per pixel.
            if (ca.r != cb.r || ca.g != cb.g || ca.b != cb.b || ca.a != cb.a) ++differing;
        }
    EXPECT_EQ(differing, 0) << a.name << " against " << b.name;
}

class SavedLooksTest : public CoreTest {
   protected:
    TempFolder data{"plumage-looks"};
    // The sizes differ from layer to layer, so layers swapped on the way to disk and back would be
    // noticed. The third has no alpha channel.
    std::array<std::shared_ptr<Texture>, kLookLayers> layers{
        Pattern(64, 64, 1), Pattern(32, 16, 2), Pattern(16, 16, 3, TextureFormat::RGB24), Pattern(48, 8, 4)};
    std::shared_ptr<Texture> thumb = Pattern(20, 25, 5);

    void SetUp() override {
        CoreTest::SetUp();
        for (const char* c : {"dresses", "shoes", "skirts", "pants", "shirts", "hair"})
            WriteCategory(c, 4, {0});
        // The base setup has already cleared the preferences, and the store is opened before the
        // folder is set, because setting the folder compares its files with the rows.
        ASSERT_TRUE(Prefs::Open(data.path()));
        SavedLooks::UseDataFolder(data.path());
        SavedLooks::ResetReports();
    }
    void TearDown() override {
        // The result is not asserted, since a test may have closed the store itself. Clearing the
        // folder afterwards keeps this static setting from reaching the next test.
        Prefs::Close();
        SavedLooks::UseDataFolder({});
        CoreTest::TearDown();
    }
    // As a new game on the same folder: the store read again, the assets loaded afresh.
    void Restart() {
        // Closing and opening again leaves only what was really stored. The data folder is not set
        // again, so a test that wants the clean-up at start calls UseDataFolder itself after this.
        ASSERT_TRUE(Prefs::Close());
        ResetEngine();
        GlobalVariables::ResetShared();
        // Forgets which problems were already reported, so that they are logged again as in a new
        // run.
        SavedLooks::ResetReports();
        ASSERT_TRUE(Prefs::Open(data.path()));
    }
    DressUpItemRef Item(const char* category, int index) {
        return DressUpItemRef(Assets::Data(std::string("categories/") + category), index);
    }
    // Saves a skirt and shirt look with the fixture's current layers and thumbnail, and returns
    // its number. The positions 2, 3, 1 and 2 all lie within the four items of each category.
    // Dress and pants stay empty.
    int SaveOne(const std::string& name) {
        Outfit o;
        o.type = OutfitType::SkirtAndShirt;
        o.skirt = Item("skirts", 2);
        o.shirt = Item("shirts", 3);
        o.shoes = Item("shoes", 1);
        std::string error;
        const int id = SavedLooks::Save(name, o, Item("hair", 2), layers, thumb, error);
        EXPECT_GT(id, 0) << error;
        return id;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const SavedLook& l : SavedLooks::List()) out.push_back(l.name);
        return out;
    }
};

TEST_F(SavedLooksTest, ALookSurvivesARestartPixelForPixelAndDeletingRemovesIt) {
    const int id = SaveOne("Party");
    Restart();
    // The list brings the outfit, the hair and the thumbnail. The layers stay out until LoadLayers
    // is called below.
    std::vector<SavedLook> looks = SavedLooks::List();
    ASSERT_EQ(looks.size(), 1u);
    SavedLook& look = looks[0];
    EXPECT_EQ(look.id, id);
    EXPECT_EQ(look.name, "Party");
    EXPECT_EQ(look.outfit.type, OutfitType::SkirtAndShirt);
    // Checked by name, because the assets were loaded afresh and the old item addresses mean
    // nothing now.
    EXPECT_EQ(look.outfit.skirt.Name(), "data:categories/skirts#2");
    EXPECT_EQ(look.outfit.shirt.Name(), "data:categories/shirts#3");
    EXPECT_EQ(look.outfit.shoes.Name(), "data:categories/shoes#1");
    EXPECT_FALSE(look.outfit.dress);
    EXPECT_EQ(look.hair.Name(), "data:categories/hair#2");
    ASSERT_TRUE(look.thumbnail);
    ExpectSamePixels(*look.thumbnail, *thumb);
    ASSERT_TRUE(SavedLooks::LoadLayers(look));
    for (size_t i = 0; i < kLookLayers; ++i) {
        ASSERT_TRUE(look.layers[i]) << i;
        ExpectSamePixels(*look.layers[i], *layers[i]);
    }

    ASSERT_TRUE(SavedLooks::Delete(id));
    // Thumbnail bounds the loop, so a picture numbered after it would go unchecked.
    for (int p = 0; p <= int(LookPicture::Thumbnail); ++p)
        EXPECT_FALSE(fs::exists(SavedLooks::PictureFile(id, LookPicture(p))));
    Restart();
    EXPECT_TRUE(SavedLooks::List().empty());
    // The row is gone, even after reopening the store, so a second delete has nothing to remove
    // and says so.
    EXPECT_FALSE(SavedLooks::Delete(id));
}

TEST_F(SavedLooksTest, ALookWithoutSomeLayersKeepsOnlyWhatItHas) {
    // Has to happen before SaveOne, which passes these layers on. An empty layer gets no file, and
    // loading the look later does not count that as an error.
    layers[1].reset();
    layers[3].reset();
    const int id = SaveOne("Bare");
    EXPECT_FALSE(fs::exists(SavedLooks::PictureFile(id, LookPicture::Eyebrows)));
    Restart();
    auto looks = SavedLooks::List();
    ASSERT_EQ(looks.size(), 1u);
    ASSERT_TRUE(SavedLooks::LoadLayers(looks[0]));
    EXPECT_TRUE(looks[0].layers[0]);
    EXPECT_FALSE(looks[0].layers[1]);
    EXPECT_TRUE(looks[0].layers[2]);
    EXPECT_FALSE(looks[0].layers[3]);
}

// Each case damages the second of two looks; the first is still listed and the damage is named.
TEST_F(SavedLooksTest, ADamagedLookIsSkippedWithAMessage) {
    // The damage function gets the number of the look to spoil. The text in logged must then
    // appear in the same log line that says the look is skipped.
    struct Case {
        const char* what;
        std::function<void(int id)> damage;
        const char* logged;
    };
    auto picture = [](int id) { return SavedLooks::PictureFile(id, LookPicture::Thumbnail); };
    // The cases go from the thumbnail file, through rows that cannot be read or hold bad values,
    // to rows that name unknown items or pictures. In each, listing must carry on with the other
    // look.
    const Case cases[] = {
        {"a truncated thumbnail",
         [&](int id) { fs::resize_file(picture(id), fs::file_size(picture(id)) / 2); }, "look-2-thumb.png"},
        {"a thumbnail of garbage",
         [&](int id) { std::ofstream(picture(id), std::ios::binary) << "not a picture at all"; },
         "look-2-thumb.png"},
        {"a missing thumbnail", [&](int id) { fs::remove(picture(id)); }, "look-2-thumb.png is missing"},
        {"a folder in the thumbnail's place",
         [&](int id) {
             // The file has to go first, since a directory cannot be created over it. The path
             // then exists but is no picture.
             fs::remove(picture(id));
             fs::create_directory(picture(id));
         },
         "a folder"},
        {"a row that is not JSON", [](int id) { SetRow(id, "{\"name\": \"Pa"); }, "not a look's record"},
        {"a row stored as a number", [](int id) { Prefs::SetInt("SavedLook" + std::to_string(id), 7); },
         "stored as int"},
        {"a row without a name", [](int id) { SetRow(id, R"({"name": "  ", "outfit": {"type": 0}})"); },
         "no name"},
        {"an outfit type out of range", [](int id) { SetRow(id, R"({"name": "X", "outfit": {"type": 7}})"); },
         "type"},
        {"an item past the end of its category",
         [](int id) {
             // Each category has four items, so position 40 is well formed but names nothing.
             SetRow(id, R"({"name": "X", "outfit": {"type": 0, "dress": "data:categories/dresses#40"}})");
         },
         "names no item"},
        {"an item path out of the content",
         [](int id) {
             SetRow(id, R"({"name": "X", "outfit": {"type": 0}, "hair": "data:../../etc/passwd#0"})");
         },
         "is not an item"},
        {"an unknown category",
         [](int id) {
             SetRow(id, R"({"name": "X", "outfit": {"type": 0, "shoes": "data:categories/hats#0"}})");
         },
         "categories/hats"},
        {"an odd list of pictures",
         [](int id) {
             SetRow(id, R"({"name": "X", "outfit": {"type": 0}, "layers": ["skin", "../prefs.sqlite"]})");
         },
         "list of pictures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Deleting comes before the preferences are wiped, because it also removes the pictures;
        // with the rows gone the list would be empty and the files would stay. Wiping then takes
        // the rows the list skips, so numbering starts at 1 again.
        for (const SavedLook& l : SavedLooks::List()) SavedLooks::Delete(l.id);
        Prefs::DeleteAll();
        Log::Clear();
        SavedLooks::ResetReports();
        ASSERT_EQ(SaveOne("Good"), 1);
        ASSERT_EQ(SaveOne("Damaged"), 2);
        c.damage(2);
        EXPECT_EQ(Names(), std::vector<std::string>{"Good"});
        bool named = false;
        for (const std::string& line : LogErrors())
            if (line.find("Saved look \"SavedLook2\" is skipped") != std::string::npos &&
                line.find(c.logged) != std::string::npos)
                named = true;
        EXPECT_TRUE(named) << ::testing::PrintToString(LogErrors());
        // Said once, not every time the list is read.
        const size_t errors = LogErrors().size();
        SavedLooks::List();
        EXPECT_EQ(LogErrors().size(), errors);
        // The damaged look is not listed, so the clean-up at the top of the loop misses it. One
        // case leaves a folder here, which would block the next save of look 2.
        fs::remove_all(picture(2));
    }
}

// A row that can never read frees its number at the next start or save; a look whose item or picture
// is missing might be mended and stays, as does a key of another form.
TEST_F(SavedLooksTest, ADamagedRowGoesAtTheNextStartOrSaveAndNothingElseDoes) {
    auto picture = [](int id, LookPicture p = LookPicture::Skin) { return SavedLooks::PictureFile(id, p); };
    ASSERT_EQ(SaveOne("Good"), 1);
    ASSERT_EQ(SaveOne("No thumbnail"), 2);
    // Only the file is gone while the row still reads, so look 2 is hidden from the list but keeps
    // its row and its other pictures.
    fs::remove(picture(2, LookPicture::Thumbnail));
    ASSERT_EQ(SaveOne("Gone"), 3);
    SetRow(3, R"({"name": "Gone", "outfit": {"type": 0}, "layers": ["skin", "../prefs.sqlite"]})");
    // This row is well formed and only names an unknown category, so it must stay, unlike row 3
    // with its damaged list of pictures.
    SetRow(4, R"({"name": "Hat", "outfit": {"type": 0, "shoes": "data:categories/hats#0"}})");
    Prefs::SetString("SavedLookabc", R"({"name": "X"})");
    Prefs::Save();
    Restart();
    // Setting the folder with the store open starts the clean-up; Restart alone does not.
    SavedLooks::UseDataFolder(data.path());
    EXPECT_FALSE(Prefs::HasKey("SavedLook3"));
    EXPECT_FALSE(fs::exists(picture(3)));
    EXPECT_TRUE(Log::Contains(
        "Error: Saved look \"SavedLook3\" is damaged (its list of pictures is damaged); removed"));
    for (const char* key : {"SavedLook1", "SavedLook2", "SavedLook4", "SavedLookabc"})
        EXPECT_TRUE(Prefs::HasKey(key)) << key;
    EXPECT_TRUE(fs::exists(picture(2)));
    // Rows 2 and 4 are still stored but cannot be shown, so only one name is listed.
    EXPECT_EQ(Names(), std::vector<std::string>{"Good"});

    // Damaged while the game runs: gone when the next look is saved, which still takes a new number.
    SetRow(7, R"({"name": "X", "outfit": {"type": 9}})");
    // Row 7 is damaged but still counts as the highest number when the new one is chosen, so the
    // look becomes 8 and not 7.
    EXPECT_EQ(SaveOne("Next"), 8);
    EXPECT_FALSE(Prefs::HasKey("SavedLook7"));
    // Opening the store again shows that the removal was written to disk and not only made in
    // memory.
    Restart();
    EXPECT_FALSE(Prefs::HasKey("SavedLook7"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Good", "Next"}));
}

TEST_F(SavedLooksTest, AKeyOfAnotherFormIsSkipped) {
    SaveOne("Good");
    Prefs::SetString("SavedLookabc", R"({"name": "X"})");
    EXPECT_EQ(Names(), std::vector<std::string>{"Good"});
    EXPECT_TRUE(Log::Contains("Error: Saved look \"SavedLookabc\" is skipped: the key holds no look number"));
    // The next look takes the number after the highest one, never a damaged key's.
    EXPECT_EQ(SaveOne("Next"), 2);
}

TEST_F(SavedLooksTest, ADamagedLayerRefusesToPutTheLookOn) {
    const int id = SaveOne("Party");
    const fs::path skin = SavedLooks::PictureFile(id, LookPicture::Skin);
    // Forty bytes still hold the PNG signature and header chunk, 8 + 25 = 33 bytes, but cut off
    // the image data.
    fs::resize_file(skin, 40);
    auto looks = SavedLooks::List();
    ASSERT_EQ(looks.size(), 1u);  // its thumbnail reads
    EXPECT_FALSE(SavedLooks::LoadLayers(looks[0]));
    // All or nothing: the other layers are intact on disk, yet none is handed out, so a look is
    // never put on half complete.
    for (const auto& layer : looks[0].layers) EXPECT_FALSE(layer);
    EXPECT_FALSE(LogErrors().empty());
    EXPECT_NE(LogErrors().back().find("look-1-skin.png"), std::string::npos) << LogErrors().back();
}

TEST_F(SavedLooksTest, NamesAreCleanedAndNeverPartOfAFileName) {
    struct Case {
        std::string typed, stored;  // empty: refused
    };
    // Slashes become dashes, control characters are dropped and outer spaces are trimmed. Names
    // end after 16 characters, counted as characters and not bytes: "A name that is f" has 16, and
    // so has the accented one.
    const Case cases[] = {
        {"", ""},
        {"    ", ""},
        {"...", ""},
        {"\x01\x02", ""},
        {"../../etc/passwd", "..-..-etc-passwd"},
        {"a/b\\c", "a-b-c"},
        {"  Sunday best  ", "Sunday best"},
        {"Tab\there", "Tabhere"},
        {"A name that is far too long to keep", "A name that is f"},
        {"Ünïcödé ✨ look ok", "Ünïcödé ✨ look o"},
        {"bad \xff\xfe bytes", "bad \xff\xfe bytes"},
    };
    std::string error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const SavedLooks::Cleaned cleaned = SavedLooks::CleanName(c.typed);
        EXPECT_EQ(cleaned.name, c.stored);
        // Saves the raw text, not the cleaned name, to show that Save does its own cleaning. An
        // empty outfit and no hair are accepted.
        const int id = SavedLooks::Save(c.typed, Outfit(), nullptr, layers, thumb, error);
        if (c.stored.empty()) {
            EXPECT_EQ(id, 0);
            EXPECT_FALSE(error.empty());
        } else {
            EXPECT_GT(id, 0) << error;
        }
    }
    // Only look-<id>-<picture>.png files were made, all in the data folder.
    for (const auto& entry : fs::directory_iterator(data.path())) {
        const std::string name = entry.path().filename().string();
        // True for names that begin with prefs.sqlite, so the store's file and others with that
        // prefix are left out of the check.
        if (name.rfind("prefs.sqlite", 0) == 0) continue;
        EXPECT_TRUE(std::regex_match(name, std::regex("look-[0-9]+-(skin|brows|eyes|lashes|thumb)\\.png")))
            << name;
    }
    Restart();
    std::vector<std::string> names = Names();
    // Eleven names were typed and the first four refused, which leaves seven.
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names[0], "..-..-etc-passwd");
    // Bytes that are not UTF-8 are kept as replacement characters, and the look still reads.
    EXPECT_EQ(names.back(), "bad \xEF\xBF\xBD\xEF\xBF\xBD bytes");
}

TEST_F(SavedLooksTest, NoMoreThanTheLimitAndNothingLeftOfAFailedSave) {
    // Fills the store with looks numbered from 1 up to the limit, so the next save must be refused
    // with a hint to delete one.
    for (int i = 0; i < SavedLooks::kMaxLooks; ++i) SaveOne("Look " + std::to_string(i));
    std::string error;
    EXPECT_EQ(SavedLooks::Save("One more", Outfit(), nullptr, layers, thumb, error), 0);
    EXPECT_NE(error.find("Delete one"), std::string::npos) << error;
    SavedLooks::Delete(5);
    // A damaged row takes no room (the player cannot see or delete it); the next look saved takes a
    // number after it and frees it.
    SetRow(40, "damaged");
    const int next = 41;
    // A folder where a picture should go: refused without a row or a stray picture.
    const fs::path blocked = SavedLooks::PictureFile(next, LookPicture::Eyes);
    // Blocks only the eyes picture. Other pictures of the look could still be written, so a failed
    // save has to take them back.
    fs::create_directory(blocked);
    EXPECT_EQ(SavedLooks::Save("Blocked", Outfit(), nullptr, layers, thumb, error), 0);
    EXPECT_NE(error.find("a folder"), std::string::npos) << error;
    EXPECT_FALSE(Prefs::HasKey("SavedLook" + std::to_string(next)));
    EXPECT_FALSE(fs::exists(SavedLooks::PictureFile(next, LookPicture::Skin)));
    EXPECT_TRUE(fs::is_directory(blocked));
    // One look was deleted and the damaged row is not listed, so the count is one below the limit.
    EXPECT_EQ(SavedLooks::List().size(), size_t(SavedLooks::kMaxLooks - 1));
    fs::remove(blocked);
    EXPECT_TRUE(Prefs::HasKey("SavedLook40"));  // a failed save changes nothing
    // The failed save used up no number, so this one gets 41 as well. Only now, with a save that
    // succeeds, does the damaged row go.
    EXPECT_EQ(SavedLooks::Save("Fits", Outfit(), nullptr, layers, thumb, error), next) << error;
    EXPECT_FALSE(Prefs::HasKey("SavedLook40"));
    EXPECT_EQ(SavedLooks::List().size(), size_t(SavedLooks::kMaxLooks));
    // Without a data folder nothing is saved.
    SavedLooks::UseDataFolder({});
    EXPECT_EQ(SavedLooks::Save("Nowhere", Outfit(), nullptr, layers, thumb, error), 0);
}

TEST_F(SavedLooksTest, WhatACutShortSaveLeftIsSweptAtTheNextStart) {
    const int kept = SaveOne("Kept");
    const int cut = SaveOne("Cut short");
    // The kill came after the pictures, before the row; and inside a picture's write.
    Prefs::DeleteKey("SavedLook" + std::to_string(cut));
    Prefs::Save();
    // Has the form of a temporary file from a picture being written, for a look number that was
    // never stored.
    const fs::path temporary = data.path() / ".look-3-skin.png.tmp-4242-0";
    std::ofstream(temporary) << "half";
    // Starts like a picture's name but does not follow the pattern, so the sweep must leave it
    // alone.
    const fs::path other = data.path() / "look-notes.txt";
    std::ofstream(other) << "the player's";
    Restart();
    SavedLooks::UseDataFolder(data.path());
    // Goes over the pictures of both looks: those with a row stay and those without one go.
    for (int p = 0; p <= int(LookPicture::Thumbnail); ++p) {
        EXPECT_TRUE(fs::exists(SavedLooks::PictureFile(kept, LookPicture(p))));
        EXPECT_FALSE(fs::exists(SavedLooks::PictureFile(cut, LookPicture(p))));
    }
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_EQ(Names(), std::vector<std::string>{"Kept"});
    // Without the store's rows nothing but temporary files goes.
    ASSERT_TRUE(Prefs::Close());
    SavedLooks::UseDataFolder(data.path());
    EXPECT_TRUE(fs::exists(SavedLooks::PictureFile(kept, LookPicture::Skin)));
}

}  // namespace
}  // namespace plumage::testing
