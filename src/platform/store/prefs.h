#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace plumage {

// The player's preferences: typed key/value pairs kept in memory and saved to
// DATA_DIR/prefs.sqlite. Process-wide and for the main thread only. Until Open() (and after
// Close()) it works in memory, which is what the game-logic tests use.
class Prefs {
   public:
    // Opens DIR/prefs.sqlite (creating it) and replaces what is in memory with its contents.
    // A file that is not a readable database (empty, damaged anywhere, or another program's) is moved
    // aside to prefs.sqlite.corrupt-<time> with a logged error, and the store starts empty; one that
    // can be read but refuses writes (a newer SQLite's, read-only, a table that refuses rows) is
    // moved aside the same way and its entries carried into the fresh file. Something that is not a
    // file (a folder, a pipe, a link to nothing) is left alone and named. Returns false when no file
    // could be opened; the store then works in memory (see SaveFailing()).
    static bool Open(const std::filesystem::path& dataDir);
    // The damaged file the last Open() moved aside, so the player can be told; empty `copy` when none.
    struct MovedAside {
        std::filesystem::path copy;
        std::string reason;
        bool carried = false;  // it could be read, not written: its entries went into the fresh file
    };
    static const MovedAside& LastMovedAside();
    // Saves, then closes; the store then works in memory, empty. False when what was to be saved
    // could not be (SaveProblem() says why).
    static bool Close();
    static bool IsOpen();

    // After Open(), a store that cannot reach its file (a pipe in its place, a full disk, a file
    // that cannot be moved aside) keeps working in memory, its changes pending, and every Save()
    // tries again. SaveFailing() is true from a failed open or save until a save succeeds.
    static bool SaveFailing();
    static const std::string& SaveProblem();
    // Failed opens and saves since Open() (still counted after Close()), recovered from or not.
    static int FailedSaves();
    // Saves again if saving is failing and the last attempt is a few seconds old; for every frame.
    static void RetryFailedSave();

    static bool HasKey(std::string_view key);
    // A missing key, or one stored with another type, reads as the default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);  // NaN is refused with a logged error
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes every change since the last save in one transaction. False (and a logged error)
    // when the write failed; the changes then stay pending for the next Save().
    static bool Save();
    // Called after every save that wrote changes to the file: the browser build copies the data
    // folder to the browser's lasting storage then. Null for none.
    static void SetSavedHook(void (*hook)());

    struct Entry {
        std::string key;
        std::string type;   // "int" | "float" | "string"
        std::string value;  // as text; floats in their shortest exact form
    };
    // Current values, saved or not, sorted by key.
    static std::vector<Entry> All();
};

}  // namespace plumage
