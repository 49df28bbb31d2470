// Taking the finished photo home: the pictures folder, names that never replace a file, the fallback to
// the data folder, and the saved PNG against the photo the contest gets.
#include "photo/photo_export.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <optional>

#include "ads/simulated_ad_network.h"
#include "app/game.h"
#include "core/global_variables.h"
#include "photo/photo_shooting_manager.h"
#include "photo/sticker_data.h"
#include "platform/content/content.h"
#include "platform/content/object_loader.h"
#include "platform/object/world.h"
#include "platform/render/png.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "support/engine_support.h"
#include "support/game_support.h"
#include "support/scene_taps.h"

namespace plumage::testing {
namespace {

namespace fs = std::filesystem;

// Sets (or, with nullptr, unsets) an environment variable for the test's life.
class EnvSet {
   public:
    // Keeps the name pointer without copying it, so the name must outlive the object; the tests
    // pass literals.
    EnvSet(const char* name, const char* value) : name_(name) {
        // The old value is copied because setenv may invalidate the pointer that getenv returned.
        if (const char* old = getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // Objects on the same variable unwind in reverse order, so nested settings end at the value
    // from before the outermost one.
    ~EnvSet() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

   private:
    const char* name_;
    // Empty means the variable was not set at all, which is different from set to an empty string.
    std::optional<std::string> old_;
};

// Red climbs from 0 to 238 in steps of 17, so no two pixels are equal and a swapped row or column
// would show. Alpha is 255 throughout to agree with hasAlpha being false, so the bytes can match
// after a round trip through PNG.
PixelImage Checker() {
    PixelImage image;
    image.width = 5;
    image.height = 3;
    image.hasAlpha = false;
    for (int i = 0; i < 15; ++i) image.rgba.insert(image.rgba.end(), {uint8_t(i * 17), 40, 200, 255});
    return image;
}

// A fixed moment makes the file names predictable and lets two saves fall in the same second.
TimePoint Christmas() { return *ParseAutomationDateTime("2026-12-25T21:30:05"); }

TEST(PhotoExportFolder, PicturesFolderComesFromTheEnvironmentThenUserDirsThenHome) {
    TempFolder home("plumage-home");
    const std::string h = home.path().string();
    EnvSet homeVar("HOME", h.c_str());
    // With this unset, the lookup uses ~/.config, where the cases below write their file.
    EnvSet config("XDG_CONFIG_HOME", nullptr);
    // An absolute variable wins over the file, and the file over the default Pictures folder. A
    // relative path in either place is passed over. "Plumage" is added to whichever folder is
    // chosen.
    struct Case {
        const char* xdg;       // XDG_PICTURES_DIR, or null
        const char* userDirs;  // the line in ~/.config/user-dirs.dirs, or null for no file
        std::string expected;
    } cases[] = {
        {"/srv/pics", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", "/srv/pics/Plumage"},
        {nullptr, "XDG_PICTURES_DIR=\"$HOME/Bilder\"", h + "/Bilder/Plumage"},
        {nullptr, "XDG_PICTURES_DIR=\"/media/photos\"", "/media/photos/Plumage"},
        // The home folder itself means the player turned the folder off.
        {nullptr, "XDG_PICTURES_DIR=\"$HOME/\"", h + "/Pictures/Plumage"},
        {nullptr, "XDG_PICTURES_DIR=\"relative/pics\"", h + "/Pictures/Plumage"},
        {"relative", nullptr, h + "/Pictures/Plumage"},
        {nullptr, nullptr, h + "/Pictures/Plumage"},
    };
    for (const Case& c : cases) {
        EnvSet xdg("XDG_PICTURES_DIR", c.xdg);
        // Clears the previous case's file, otherwise the cases without one would still find it.
        fs::remove_all(home.path() / ".config");
        if (c.userDirs)
            home.Write(".config/user-dirs.dirs", std::string("# made by a test\n") + c.userDirs + "\n");
        EXPECT_EQ(PhotoExport::PicturesFolder(), fs::path(c.expected))
            << (c.userDirs ? c.userDirs : "no file");
    }
    EnvSet xdg("XDG_PICTURES_DIR", nullptr);
    // With neither variable there is nothing to build a path from, and the answer is an empty
    // path. This object goes before homeVar, so the real HOME is still restored last.
    EnvSet noHome("HOME", nullptr);
    EXPECT_TRUE(PhotoExport::PicturesFolder().empty());
}

TEST(PhotoExportFolder, NamesByTimeAndNeverReplacesAFile) {
    EXPECT_EQ(PhotoExport::FileName(Christmas(), 1), "Plumage 2026-12-25 21-30-05.png");
    EXPECT_EQ(PhotoExport::FileName(Christmas(), 3), "Plumage 2026-12-25 21-30-05 (3).png");
    TempFolder dir("plumage-export");
    const fs::path folder = dir.path() / "Pictures" / "Plumage";
    // Takes the plain name in advance, so the two saves at the same second must move on to (2) and
    // (3).
    dir.Write("Pictures/Plumage/Plumage 2026-12-25 21-30-05.png", "the player's own file");
    const PixelImage image = Checker();
    const PhotoExport::Saved a = PhotoExport::Save(image, folder, dir.path() / "data", Christmas());
    const PhotoExport::Saved b = PhotoExport::Save(image, folder, dir.path() / "data", Christmas());
    ASSERT_TRUE(a.ok) << a.problem;
    ASSERT_TRUE(b.ok) << b.problem;
    EXPECT_FALSE(a.fellBack);
    EXPECT_EQ(a.path, folder / "Plumage 2026-12-25 21-30-05 (2).png");
    EXPECT_EQ(b.path, folder / "Plumage 2026-12-25 21-30-05 (3).png");
    // Reads the player's file back, since a free name for the new photo does not by itself prove
    // the old one was untouched.
    std::string kept;
    std::getline(std::ifstream(folder / "Plumage 2026-12-25 21-30-05.png"), kept);
    EXPECT_EQ(kept, "the player's own file");
    std::string error;
    std::optional<PixelImage> back = LoadPng(b.path, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->rgba, image.rgba);
    // Only the three photos: no temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
}

TEST(PhotoExportFolder, ASaveSweepsTheTemporaryPhotosOfGamesThatAreGone) {
    TempFolder dir("plumage-export");
    const fs::path folder = dir.path() / "Plumage";
    // Above the largest pid Linux hands out: surely no process.
    const std::string gone = ".plumage-photo-4194305.png.part";
    // This process is alive, yet the file must go: a part file under our own pid that we did not
    // just write was left by an earlier game with the same number.
    const std::string own = ".plumage-photo-" + std::to_string(::getpid()) + ".png.part";
    // Names that only resemble a part file must survive the sweep. The parent process is running,
    // so a file with its pid counts as in use.
    const std::vector<std::string> kept = {
        "plumage-photo-4194305.png.part",    // not hidden: not of our naming
        ".plumage-photo-04194305.png.part",  // nor is a pid with a leading zero
        ".plumage-photo-.png.part",
        ".plumage-photo-4194305.png",
#ifndef __EMSCRIPTEN__
        ".plumage-photo-" + std::to_string(::getppid()) + ".png.part",  // a game still saving
#endif
    };
    for (const std::string& name : kept) dir.Write("Plumage/" + name, "x");
    dir.Write("Plumage/" + gone, "half a photo");
    dir.Write("Plumage/" + own, "half a photo of a game with our pid");
    fs::create_directory(folder / ".plumage-photo-4194306.png.part");  // a folder is left alone
    // No fallback folder is given, so success means the photo went into the swept folder.
    const PhotoExport::Saved s = PhotoExport::Save(Checker(), folder, {}, Christmas());
    ASSERT_TRUE(s.ok) << s.problem;
    EXPECT_FALSE(fs::exists(folder / gone));
    EXPECT_FALSE(fs::exists(folder / own));
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_TRUE(fs::is_directory(folder / ".plumage-photo-4194306.png.part"));
    // Save has already swept, so a second sweep removes nothing, and neither the kept names nor
    // the folder are counted.
    EXPECT_EQ(PhotoExport::SweepStaleParts(folder), 0);
}

TEST(PhotoExportFolder, APicturesFolderThatCannotBeWrittenSendsThePhotoToTheDataFolder) {
    TempFolder dir("plumage-export");
    // A regular file named Pictures makes it impossible to create Pictures/Plumage, whatever
    // rights the test runs with.
    dir.Write("Pictures", "a file where the folder should be");
    const PixelImage image = Checker();
    const PhotoExport::Saved s = PhotoExport::Save(image, dir.path() / "Pictures" / "Plumage",
                                                   dir.path() / "data" / "photos", Christmas());
    ASSERT_TRUE(s.ok) << s.problem;
    EXPECT_TRUE(s.fellBack);
    // The problem text is filled in even though the save succeeded, so a caller must look at `ok`,
    // not at whether the text is empty.
    EXPECT_NE(s.problem.find("Pictures"), std::string::npos) << s.problem;
    EXPECT_EQ(s.path, dir.path() / "data" / "photos" / "Plumage 2026-12-25 21-30-05.png");
    // Nowhere to write at all: a failure, said, not a success.
    dir.Write("other", "a file too");
    const PhotoExport::Saved none = PhotoExport::Save(image, dir.path() / "Pictures" / "Plumage",
                                                      dir.path() / "other" / "photos", Christmas());
    EXPECT_FALSE(none.ok);
    EXPECT_FALSE(none.problem.empty());
}

std::string MessageText() {
    return At("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/Content/Text")->GetComponent<Text>()->text();
}

class PhotoExportScene : public ::testing::Test {
   protected:
    // Declared before `pictures` so that it is destroyed after it: the environment is put back
    // before the folder is removed.
    TempFolder dir{"plumage-export-scene"};
    // Filled by each test before it saves. As a member it keeps the variable set through TearDown.
    std::optional<EnvSet> pictures;

    // The order matters: types are registered and old state cleared first, the content root is set
    // before a template is fetched, and the services exist before the scene that is entered.
    void SetUp() override {
        RegisterAllTypes();
        ResetEngine();
        ResetGameServices();
        InstallSimulatedAds();
        Content::SetRoot(PLUMAGE_BINARY_DIR "/content");
        PhotoExport::UseDataFolder(dir.path() / "data");
        Instantiate(Templates::Get("services/Services"), nullptr);
        EnterScene("PhotoShootingScene");
        Frames(30);
    }
    void TearDown() override {
        // The override is held outside the fixture, so it has to be cleared here or later tests
        // would inherit this folder.
        PhotoExport::UseDataFolder({});
        ResetEngine();
        ResetGameServices();
    }
    static PhotoShootingManager& Shoot() { return *At("PhotoShoot")->GetComponent<PhotoShootingManager>(); }
    // Four photos, the first kept, on to the stickers with one placed.
    void ToStickers() {
        for (int i = 0; i < 4; ++i) Shoot().TakePhoto(), Frames(12);
        Press("Canvas/AnimationHolder/Pictures/Picture1");
        Frames(60);
        // Save must stay hidden until the sticker stage; the check at the end of this method
        // expects it to be shown.
        EXPECT_FALSE(At("Canvas/AnimationHolder/BottomUI/SaveButton")->activeSelf());
        Press("Canvas/AnimationHolder/BottomUI/NextButton");
        Frames(20);
        StickerData& data = *Shoot().stickerData;
        // Clicks the first unlocked sticker only. This relies on the children of Content being in
        // the same order as the stickers in the data.
        for (size_t i = 0; i < data.stickers.size(); ++i)
            if (!data.stickers[i].locked) {
                At("Canvas/AnimationHolder/Stickers/Content")
                    ->GetChild(int(i))
                    ->GetComponent<Button>()
                    ->onClick.Invoke();
                break;
            }
        Frames(2);
        // A fatal failure here only leaves this method, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test too.
        ASSERT_TRUE(At("Canvas/AnimationHolder/BottomUI/SaveButton")->activeSelf());
    }
    static std::vector<fs::path> Files(const fs::path& folder) {
        std::vector<fs::path> out;
        std::error_code ec;
        // With the error code, a missing folder gives an empty list instead of an exception, and
        // the caller's size check reports it. The order of the entries is not defined.
        for (const auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path());
        return out;
    }
};

TEST_F(PhotoExportScene, SavedPhotoIsTheContestPhotoPixelForPixelAndTheMessageSaysWhere) {
    const std::string pics = (dir.path() / "pics").string();
    pictures.emplace("XDG_PICTURES_DIR", pics.c_str());
    ASSERT_NO_FATAL_FAILURE(ToStickers());
    // Held from before the save, to check afterwards that the same sticker has its child active
    // again.
    GameObject* sticker = At("Canvas/AnimationHolder/Pictures/Picture1/StickersHolder")->GetChild(0);
    Press("Canvas/AnimationHolder/BottomUI/SaveButton");
    Press("Canvas/AnimationHolder/BottomUI/SaveButton");  // a second press while saving adds nothing
    Frames(5);
    const std::vector<fs::path> saved = Files(dir.path() / "pics" / "Plumage");
    ASSERT_EQ(saved.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // The real clock is used here, so just the century is fixed.
    EXPECT_EQ(saved[0].filename().string().rfind("Plumage 20", 0), 0u) << saved[0];
    // The sticker's frame and handles are back for more placing.
    EXPECT_TRUE(sticker->GetChild(0)->activeSelf());
    EXPECT_TRUE(At("Canvas/PopUps/PopUpMessage")->activeSelf());
    EXPECT_NE(MessageText().find(pics), std::string::npos) << MessageText();
    EXPECT_NE(MessageText().find(saved[0].filename().string()), std::string::npos) << MessageText();
    bool logged = false;
    for (const auto& l : Log::Lines()) logged |= l == "Photo saved: " + saved[0].string();
    EXPECT_TRUE(logged);

    // The message is closed and given 40 frames before Next is pressed.
    Press("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ButtonOk");
    Frames(40);
    Press("Canvas/AnimationHolder/BottomUI/NextButton");
    // Waits up to 30 frames for the contest photo and stops as soon as it exists, so the test does
    // not depend on an exact frame.
    for (int i = 0; i < 30 && !GlobalVariables::girlTex; ++i) Frames(1);
    ASSERT_NE(GlobalVariables::girlTex, nullptr);
    EXPECT_FALSE(At("Canvas/AnimationHolder/BottomUI/SaveButton")->activeSelf());
    std::string error;
    std::optional<PixelImage> png = LoadPng(saved[0], error);
    ASSERT_TRUE(png) << error;
    const PixelImage girl = GlobalVariables::girlTex->ToImage();
    EXPECT_EQ(png->width, girl.width);
    EXPECT_EQ(png->height, girl.height);
    // Compared as one boolean so that a mismatch prints the message and not a list of bytes.
    EXPECT_TRUE(png->rgba == girl.rgba) << "the saved PNG differs from the contest's photo";
}

TEST_F(PhotoExportScene, UnwritablePicturesFolderFallsBackToTheDataFolderWithAMessage) {
    dir.Write("pics", "a file, not a folder");
    const std::string pics = (dir.path() / "pics").string();
    pictures.emplace("XDG_PICTURES_DIR", pics.c_str());
    ASSERT_NO_FATAL_FAILURE(ToStickers());
    Press("Canvas/AnimationHolder/BottomUI/SaveButton");
    Frames(5);
    ASSERT_EQ(Files(dir.path() / "data" / "photos").size(), 1u);
    EXPECT_NE(MessageText().find("Pictures could not be used"), std::string::npos) << MessageText();
    EXPECT_NE(MessageText().find((dir.path() / "data" / "photos").string()), std::string::npos)
        << MessageText();
    bool said = false;
    // The refusal must reach the error log as well as the player's message.
    for (const auto& l : LogErrors()) said |= l.find("pictures folder refused") != std::string::npos;
    EXPECT_TRUE(said);
}

}  // namespace
}  // namespace plumage::testing
