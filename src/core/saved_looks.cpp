/*
 * Stores each look as a JSON row in the preferences plus PNG files in the data folder, tied
 * together by one number. UseDataFolder has to come first: without a folder no row reads and Save
 * refuses. ReadRow judges a row for everyone: List returns those that are Ok, DropDamagedRows
 * removes the Damaged ones, and Unusable ones stay stored but unseen. Save writes pictures before
 * the row and Delete removes the row before the pictures, so an interruption leaves at worst
 * pictures without a row, which SweepLeftovers clears.
 */
#include "core/saved_looks.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <regex>
#include <set>

#include "platform/base/log.h"
#include "platform/content/assets.h"
#include "platform/content/json.h"
#include "platform/render/png.h"
#include "platform/store/prefs.h"
#include "platform/store/prefs_file.h"

namespace plumage {
namespace {

namespace fs = std::filesystem;

// Indexed by LookPicture, so the order must match that enum. The words are part of the file names,
// of the stored "layers" list and of the patterns in SweepLeftovers; changing one cuts off looks
// already saved.
constexpr const char* kPictureNames[] = {"skin", "brows", "eyes", "lashes", "thumb"};
// A thumbnail is small; anything larger than this was not written by the game.
constexpr int kMaxThumbnailSide = 512;

fs::path& FolderPath() {
    static fs::path folder;
    return folder;
}

std::set<std::string>& Reported() {
    static std::set<std::string> reported;
    return reported;
}

// Once a run per look and problem: the list is read every time the pop-up opens.
void Report(const std::string& what, const std::string& problem) {
    // The problem is part of the entry, so the same look is reported again when something else is
    // wrong with it.
    if (Reported().insert(what + "\n" + problem).second)
        Log::Error("Saved look " + what + " is skipped: " + problem);
}

// "SavedLook12" -> 12; 0 for a key of another form.
int IdOfKey(std::string_view key) {
    const std::string_view prefix = SavedLooks::kKeyPrefix;
    if (key.substr(0, prefix.size()) != prefix) return 0;
    const std::string_view digits = key.substr(prefix.size());
    // The prefix with a bad number gives -1, which ReadRow reports, whereas 0 is passed over in
    // silence. Leading zeros are refused so that a number has only one key: "SavedLook007" is not
    // look 7. Six digits at most keep the sum below well inside an int.
    if (digits.empty() || digits.size() > 6 || digits[0] == '0') return -1;
    int id = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        id = id * 10 + (c - '0');
    }
    return id;
}

std::string Key(int id) { return SavedLooks::kKeyPrefix + std::to_string(id); }

std::string RefName(const DressUpItemRef& ref) { return ref ? ref.Name() : std::string(); }

// How a row reads: a damaged record can never read, while one whose item or picture is missing
// may again (a content file mended, a picture put back).
enum class Outcome { Ok, Damaged, Unusable };

// A stored "data:categories/dresses#2" back into a handle; `problem` set when it names no item of a
// category.
Outcome ReadRef(const Json& j, DressUpItemRef& out, std::string& problem) {
    // Cleared first, so a failed read leaves no old item behind. Null and empty text both mean
    // that nothing is worn there; RefName writes the empty text.
    out = nullptr;
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return Outcome::Ok;
    if (!j.is_string()) {
        problem = "an item is not a text";
        return Outcome::Damaged;
    }
    const std::string s = j.get<std::string>();
    const size_t hash = s.rfind('#');
    // In "data:categories/dresses#2" the '#' is at 23, so 18 characters after "data:" form the
    // path and "2" is the index. A '#' before position 5 makes the length wrap round, but such a
    // text fails the prefix test below.
    const std::string path = s.size() > 5 && hash != std::string::npos ? s.substr(5, hash - 5) : "";
    const bool pathOk =
        s.compare(0, 5, "data:") == 0 && !path.empty() && path.front() != '/' &&
        path.find("..") == std::string::npos && std::all_of(path.begin(), path.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/';
        });
    const std::string digits = hash == std::string::npos ? "" : s.substr(hash + 1);
    // The digits are checked here so that the stoi below can neither throw nor overflow.
    if (!pathOk || digits.empty() || digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        problem = "\"" + s.substr(0, 80) + "\" is not an item";
        return Outcome::Damaged;
    }
    std::shared_ptr<DataAsset> asset;
    // A load that throws says nothing against the row itself, so it counts as Unusable and the row
    // is kept.
    try {
        asset = Assets::Data(path);
    } catch (const std::exception& e) {
        problem = "\"" + s + "\": " + e.what();
        return Outcome::Unusable;
    }
    const int index = std::stoi(digits);
    std::vector<DressUpItem>* list = asset ? DressUpItem::ListIn(*asset) : nullptr;
    // A category with three items accepts 0 to 2; a higher index may become valid again when the
    // content grows.
    if (!list || index >= static_cast<int>(list->size())) {
        problem = "\"" + s + "\" names no item of the wardrobe";
        return Outcome::Unusable;
    }
    out = DressUpItemRef(std::move(asset), index);
    return Outcome::Ok;
}

Outcome ReadOutfit(const Json& j, Outfit& out, std::string& problem) {
    // Looking up a key with a default throws on anything but an object, so this test has to come
    // first.
    if (!j.is_object()) {
        problem = "no outfit";
        return Outcome::Damaged;
    }
    const Json type = j.value("type", Json());
    // Compared in 64 bits before narrowing: 4294967296 would turn into 0 as an int and pass for a
    // valid type.
    if (!type.is_number_integer() || type.get<int64_t>() < 0 || type.get<int64_t>() > 2) {
        problem = "the outfit's type is not 0, 1 or 2";
        return Outcome::Damaged;
    }
    out.type = static_cast<OutfitType>(type.get<int>());
    const std::pair<const char*, DressUpItemRef Outfit::*> slots[] = {{"dress", &Outfit::dress},
                                                                      {"shoes", &Outfit::shoes},
                                                                      {"skirt", &Outfit::skirt},
                                                                      {"pants", &Outfit::pants},
                                                                      {"shirt", &Outfit::shirt}};
    // Stops at the first bad slot and leaves the outfit partly filled, so the result counts only
    // with Ok. A slot absent from the record reads as nothing worn.
    for (const auto& [name, slot] : slots)
        if (Outcome o = ReadRef(j.value(name, Json()), out.*slot, problem); o != Outcome::Ok) return o;
    return Outcome::Ok;
}

bool ReadPicture(const SavedLook& look, LookPicture which, std::shared_ptr<Texture>& out,
                 std::string& problem) {
    const fs::path file = SavedLooks::PictureFile(look.id, which);
    std::string error;
    std::error_code ec;
    // symlink_status does not follow links, so a link to nowhere is not called missing and goes on
    // to the loader for its error.
    if (NotAFileProblem(file).empty() && !fs::exists(fs::symlink_status(file, ec))) {
        problem = file.filename().string() + " is missing";
        return false;
    }
    std::optional<PixelImage> image = LoadPng(file, error);
    if (!image) {
        problem = file.filename().string() + ": " + error;
        return false;
    }
    // Only the thumbnail is limited, and 512 on a side still passes; layers may be larger.
    if (which == LookPicture::Thumbnail &&
        (image->width > kMaxThumbnailSide || image->height > kMaxThumbnailSide)) {
        problem = file.filename().string() + " is too large for a thumbnail";
        return false;
    }
    out = Texture::FromImage(
        *image, "look " + std::to_string(look.id) + " " + kPictureNames[static_cast<size_t>(which)]);
    return true;
}

void RemovePictures(int id) {
    // Tries every possible picture, whether or not the look had that layer, so it also serves a
    // save that stopped halfway.
    for (size_t i = 0; i <= static_cast<size_t>(LookPicture::Thumbnail); ++i) {
        const fs::path file = SavedLooks::PictureFile(id, static_cast<LookPicture>(i));
        // Only a file of ours: a folder or a pipe in its place is left alone.
        const std::string notAFile = NotAFileProblem(file);
        if (!notAFile.empty()) {
            Log::Error("Saved look " + std::to_string(id) + ": " + file.string() + " " + notAFile +
                       "; left alone");
            continue;
        }
        // A file that is not there is the normal case for an unpainted layer, so ENOENT is no
        // error.
        if (::unlink(file.c_str()) != 0 && errno != ENOENT)
            Log::Error("Saved look " + std::to_string(id) + ": cannot remove " + file.string() + ": " +
                       std::strerror(errno));
    }
}

// One row of the store; `problem` stays empty for a key that is no look's (or while there is no folder).
Outcome ReadRow(const Prefs::Entry& e, SavedLook& look, std::string& problem) {
    const int id = IdOfKey(e.key);
    if (id == 0) return Outcome::Unusable;
    if (id < 0) {
        // Not of our naming: left alone.
        problem = "the key holds no look number";
        return Outcome::Unusable;
    }
    // Without a folder the thumbnail cannot be looked for, so the row is neither judged nor
    // reported.
    if (SavedLooks::Folder().empty()) return Outcome::Unusable;
    if (e.type != "string") {
        problem = "it is stored as " + e.type + ", not as text";
        return Outcome::Damaged;
    }
    // With exceptions off, broken text gives a discarded value, which the object test below turns
    // away.
    const Json j = Json::parse(e.value, nullptr, false);
    if (!j.is_object()) {
        problem = "it is not a look's record";
        return Outcome::Damaged;
    }
    look.id = id;
    const Json name = j.value("name", Json());
    // The stored name passes through the same cleaning as a typed one. A name that gets shortened
    // or altered is still accepted; only one with nothing left makes the row damaged.
    const SavedLooks::Cleaned cleaned =
        name.is_string() ? SavedLooks::CleanName(name.get<std::string>()) : SavedLooks::Cleaned{};
    if (cleaned.name.empty()) {
        problem = "it has no name";
        return Outcome::Damaged;
    }
    look.name = cleaned.name;
    if (Outcome o = ReadOutfit(j.value("outfit", Json()), look.outfit, problem); o != Outcome::Ok) return o;
    if (Outcome o = ReadRef(j.value("hair", Json()), look.hair, problem); o != Outcome::Ok) return o;
    // A record without the list counts as a look with no painted layers.
    const Json layers = j.value("layers", Json::array());
    bool layersOk = layers.is_array();
    for (const Json& l : layersOk ? layers : Json::array()) {
        // The search ends before "thumb", so that word in the list is treated as damage. Only
        // flags are set here; LoadLayers reads the pictures later.
        const auto known = std::find(std::begin(kPictureNames), std::begin(kPictureNames) + kLookLayers,
                                     l.is_string() ? l.get<std::string>() : std::string());
        if (known == std::begin(kPictureNames) + kLookLayers)
            layersOk = false;
        else
            look.hasLayer[static_cast<size_t>(known - std::begin(kPictureNames))] = true;
    }
    if (!layersOk) {
        problem = "its list of pictures is damaged";
        return Outcome::Damaged;
    }
    // A picture that does not read may be put back: the row is kept.
    if (!ReadPicture(look, LookPicture::Thumbnail, look.thumbnail, problem)) return Outcome::Unusable;
    return Outcome::Ok;
}

// Without the rows the store held (a store moved aside, a save failing), nothing is judged.
bool RowsKnown() { return Prefs::IsOpen() && !Prefs::SaveFailing() && Prefs::LastMovedAside().copy.empty(); }

// Frees the numbers of rows that can never read: the row goes (saved at once), then its pictures.
// A row whose item or picture is missing stays, as do keys of another form.
void DropDamagedRows() {
    if (!RowsKnown() || SavedLooks::Folder().empty()) return;
    std::vector<std::pair<std::string, int>> damaged;
    for (const Prefs::Entry& e : Prefs::All()) {
        SavedLook look;
        std::string problem;
        if (ReadRow(e, look, problem) == Outcome::Damaged) {
            Log::Error("Saved look \"" + e.key.substr(0, 40) + "\" is damaged (" + problem + "); removed");
            // ReadRow returns Damaged only after finding a positive number, so the id kept here
            // always belongs to a look. Keys are gathered first and deleted after the loop, so the
            // store is not edited while it is walked.
            damaged.emplace_back(e.key, IdOfKey(e.key));
        }
    }
    if (damaged.empty()) return;
    for (const auto& row : damaged) Prefs::DeleteKey(row.first);
    Prefs::Save();
    for (const auto& row : damaged) RemovePictures(row.second);
}

}  // namespace

void SavedLooks::UseDataFolder(const fs::path& folder) {
    FolderPath() = folder;
    // An empty folder switches saved looks off without touching any row or file.
    if (folder.empty()) return;
    // Runs before the sweep, so pictures whose row has just gone and could not be told apart
    // before are covered too.
    DropDamagedRows();
    SweepLeftovers();
}

void SavedLooks::SweepLeftovers() {
    // Without the rows the store held, a picture cannot be told from a leftover: keep everything.
    const bool rowsKnown = RowsKnown();
    // Temporary files belong to no finished save, so they go even when the rows are not known.
    static const std::regex temporary(R"(\.look-[0-9]+-[a-z]+\.png\.tmp-[0-9]+-[0-9]+)");
    static const std::regex picture(R"(look-([0-9]{1,6})-(skin|brows|eyes|lashes|thumb)\.png)");
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(Folder(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::smatch m;
        // "look-12-eyes.png" is kept as long as the key "SavedLook12" exists, even if that row
        // does not read at present.
        const bool leftover =
            std::regex_match(name, temporary) ||
            (rowsKnown && std::regex_match(name, m, picture) && !Prefs::HasKey(kKeyPrefix + m[1].str()));
        std::error_code kind;
        // is_regular_file follows links, so links need their own test to be left in place.
        if (!leftover || !it->is_regular_file(kind) || it->is_symlink(kind)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    if (removed)
        Log::Write("Saved looks: removed " + std::to_string(removed) + " pictures left by a save cut short");
}
const fs::path& SavedLooks::Folder() { return FolderPath(); }

fs::path SavedLooks::PictureFile(int id, LookPicture picture) {
    return Folder() /
           ("look-" + std::to_string(id) + "-" + kPictureNames[static_cast<size_t>(picture)] + ".png");
}

void SavedLooks::ResetReports() { Reported().clear(); }

// An empty name in the result means the text cannot be used and the problem says why. With both
// set, the name is usable but was altered, and the problem explains how.
SavedLooks::Cleaned SavedLooks::CleanName(std::string_view text) {
    Cleaned out;
    bool changed = false;
    std::string kept;
    kept.reserve(std::min<size_t>(text.size(), 256));
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Only control bytes are dropped; bytes from 0x80 up stay, so letters in UTF-8 come
        // through whole.
        if (u < 0x20 || u == 0x7f) {
            changed = true;
        } else if (c == '/' || c == '\\') {
            kept += '-';
            changed = true;
        } else {
            kept += c;
        }
    }
    const size_t first = kept.find_first_not_of(' ');
    if (first == std::string::npos) {
        out.problem = kept.empty() && !changed ? "Type a name for the look" : "A name needs more than spaces";
        return out;
    }
    kept = kept.substr(first, kept.find_last_not_of(' ') - first + 1);
    if (kept.find_first_not_of('.') == std::string::npos) {
        out.problem = "A name needs more than dots";
        return out;
    }
    // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are passed
    // over, so "é" (C3 A9) counts once. The cut falls on the first byte of the character after the
    // limit and never splits one.
    size_t chars = 0, cut = kept.size();
    for (size_t i = 0; i < kept.size(); ++i)
        if ((static_cast<unsigned char>(kept[i]) & 0xC0) != 0x80 && chars++ == kMaxNameChars) {
            cut = i;
            break;
        }
    if (cut < kept.size()) {
        kept.resize(cut);
        // The cut can leave a space at the end that the trimming above did not see.
        kept.erase(kept.find_last_not_of(' ') + 1);
        out.problem = "Names have at most " + std::to_string(kMaxNameChars) + " letters";
    } else if (changed) {
        out.problem = "Some signs cannot be part of a name";
    }
    out.name = std::move(kept);
    return out;
}

int SavedLooks::Save(std::string_view name, const Outfit& outfit, const DressUpItemRef& hair,
                     const std::array<std::shared_ptr<Texture>, kLookLayers>& layers,
                     const std::shared_ptr<Texture>& thumbnail, std::string& error) {
    error.clear();
    const Cleaned cleaned = CleanName(name);
    if (cleaned.name.empty()) {
        error = cleaned.problem;
        return 0;
    }
    if (Folder().empty()) {
        error = "Looks cannot be saved without a data folder";
        return 0;
    }
    // A new number after every stored one, damaged or not: their pictures are never written over.
    int last = 0;
    // With looks 1 and 3 stored the new one is 4; the gap is not filled. Keys of another form give
    // 0 or -1 and do not raise the maximum.
    for (const Prefs::Entry& e : Prefs::All()) last = std::max(last, IdOfKey(e.key));
    // Only the looks the player sees (and can delete) count against the limit.
    if (List().size() >= static_cast<size_t>(kMaxLooks)) {
        error = "You can keep " + std::to_string(kMaxLooks) + " looks. Delete one to save a new one.";
        return 0;
    }
    const int id = last + 1;
    Json stored = Json::object();
    stored["name"] = cleaned.name;
    Json o = Json::object();
    o["type"] = static_cast<int>(outfit.type);
    o["dress"] = RefName(outfit.dress);
    o["shoes"] = RefName(outfit.shoes);
    o["skirt"] = RefName(outfit.skirt);
    o["pants"] = RefName(outfit.pants);
    o["shirt"] = RefName(outfit.shirt);
    stored["outfit"] = std::move(o);
    stored["hair"] = RefName(hair);
    Json written = Json::array();
    // The pictures first: a row is saved only once everything it names is on the disk.
    auto write = [&](const Texture& texture, LookPicture which) {
        const fs::path file = PictureFile(id, which);
        std::string why;
        if (WritePng(file, texture.ToImage(), why)) return true;
        Log::Error("Saved look \"" + cleaned.name + "\": cannot write " + file.string() + ": " + why);
        error = "The look could not be saved: " + file.filename().string() + " " + why;
        return false;
    };
    for (size_t i = 0; i < kLookLayers; ++i) {
        // An unpainted layer gets no file and no entry in the list, which reads back as hasLayer
        // false.
        if (!layers[i]) continue;
        // No row exists yet, so removing the pictures written so far undoes the whole attempt.
        if (!write(*layers[i], static_cast<LookPicture>(i))) {
            RemovePictures(id);
            return 0;
        }
        written.push_back(kPictureNames[i]);
    }
    // The thumbnail is required, because ReadRow does not accept a row whose thumbnail is missing.
    if (!thumbnail || !write(*thumbnail, LookPicture::Thumbnail)) {
        if (!thumbnail) error = "The look could not be saved: no picture of her";
        RemovePictures(id);
        return 0;
    }
    stored["layers"] = std::move(written);
    // CleanName does not check for valid UTF-8, and dump would throw on a bad byte; the replace
    // handler puts a substitute sign there instead.
    Prefs::SetString(Key(id), stored.dump(-1, ' ', false, Json::error_handler_t::replace));
    Prefs::Save();
    Log::Write("Saved look " + std::to_string(id) + " \"" + cleaned.name + "\"");
    DropDamagedRows();  // after the save: one that fails changes nothing
    return id;
}

std::vector<SavedLook> SavedLooks::List() {
    std::vector<SavedLook> looks;
    for (const Prefs::Entry& e : Prefs::All()) {
        SavedLook look;
        std::string problem;
        if (ReadRow(e, look, problem) == Outcome::Ok)
            looks.push_back(std::move(look));
        else if (!problem.empty())
            Report("\"" + e.key.substr(0, 40) + "\"", problem);
    }
    // Sorted by number, which is the order of saving; by key text "SavedLook10" would come before
    // "SavedLook2".
    std::sort(looks.begin(), looks.end(), [](const SavedLook& a, const SavedLook& b) { return a.id < b.id; });
    return looks;
}

// Works on a look from List, which has the flags but not the layer textures. It is all or nothing:
// one unreadable picture empties every layer, so a half-painted face is never handed on.
bool SavedLooks::LoadLayers(SavedLook& look) {
    for (size_t i = 0; i < kLookLayers; ++i) {
        look.layers[i].reset();
        if (!look.hasLayer[i]) continue;
        std::string problem;
        if (!ReadPicture(look, static_cast<LookPicture>(i), look.layers[i], problem)) {
            Log::Error("Saved look \"" + look.name + "\" cannot be put on: " + problem);
            for (auto& layer : look.layers) layer.reset();
            return false;
        }
    }
    return true;
}

bool SavedLooks::Delete(int id) {
    const std::string key = Key(id);
    // Only the key has to exist, so a row that List leaves out can be deleted too.
    if (id <= 0 || !Prefs::HasKey(key)) return false;
    Prefs::DeleteKey(key);
    // Saved before the pictures go, so a stop in between does not leave a row that names missing
    // files.
    Prefs::Save();
    RemovePictures(id);
    Log::Write("Deleted saved look " + std::to_string(id));
    return true;
}

}  // namespace plumage
