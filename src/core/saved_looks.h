#pragma once
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/wardrobe.h"
#include "platform/render/texture.h"

namespace plumage {

// The pictures of a look: the painted layers in the order of MakeUpLayers(), then the thumbnail.
enum class LookPicture { Skin = 0, Eyebrows, Eyes, Lashes, Thumbnail };
constexpr size_t kLookLayers = 4;

// One look the player saved: what she wore, her hairstyle and her painted face.
struct SavedLook {
    int id = 0;
    std::string name;
    Outfit outfit;
    DressUpItemRef hair;
    std::array<std::shared_ptr<Texture>, kLookLayers> layers;  // null: not part of the look (or not read yet)
    std::array<bool, kLookLayers> hasLayer{};                  // the look has a picture of that layer
    std::shared_ptr<Texture> thumbnail;
};

// The saved looks, kept across runs: one row per look in the preferences ("SavedLook" + id, its
// fields as JSON text) and its pictures beside prefs.sqlite as look-<id>-<picture>.png. File names
// come from the id alone; the name is only ever shown. The pictures are written (each through a
// temporary file) before the row is saved, so a look whose row was saved has all of its pictures.
class SavedLooks {
   public:
    static constexpr const char* kKeyPrefix = "SavedLook";
    static constexpr int kMaxLooks = 12;
    static constexpr int kMaxNameChars = 16;

    // Where the pictures go (the data folder); empty: looks cannot be saved or put on.
    static void UseDataFolder(const std::filesystem::path& folder);
    static const std::filesystem::path& Folder();
    // Removes what a save or delete cut short left in the folder: temporary pictures, and pictures of
    // no stored look (only while the store's rows are known). UseDataFolder does it once.
    static void SweepLeftovers();

    struct Cleaned {
        std::string name;     // empty when nothing is left to save under
        std::string problem;  // what the name field tells the player; empty when the text was fine
    };
    // Control characters go, "/" and "\" become "-", spaces at either end are trimmed, and the name is
    // cut to kMaxChars characters (never inside one); a name of dots only is refused.
    static Cleaned CleanName(std::string_view text);

    // Saves a new look; its id, or 0 with `error` set to what the player is told.
    static int Save(std::string_view name, const Outfit& outfit, const DressUpItemRef& hair,
                    const std::array<std::shared_ptr<Texture>, kLookLayers>& layers,
                    const std::shared_ptr<Texture>& thumbnail, std::string& error);
    // Every stored look that reads, oldest first, with its thumbnail (its layers are read by
    // LoadLayers). A damaged row or thumbnail is logged, once a run, and the look left out.
    static std::vector<SavedLook> List();
    // Reads the look's layer pictures; false (logged, naming the look and the file) when one is missing
    // or damaged.
    static bool LoadLayers(SavedLook& look);
    // Removes the row (saved at once), then the pictures. False when there is no such look.
    static bool Delete(int id);

    static std::filesystem::path PictureFile(int id, LookPicture picture);
    // Forgets which damaged looks were reported (a new run; tests).
    static void ResetReports();
};

}  // namespace plumage
