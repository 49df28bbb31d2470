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
    // aside to prefs.sqlite.corrupt-<time> with a logged error, and the store starts empty. Returns false
    // only when no file could be opened at all; the store then works in memory.
    static bool Open(const std::filesystem::path& dataDir);
    // The damaged file the last Open() moved aside, so the player can be told; empty `copy` when none.
    struct MovedAside {
        std::filesystem::path copy;
        std::string reason;
    };
    static const MovedAside& LastMovedAside();
    // Saves, then closes; the store then works in memory, empty.
    static void Close();
    static bool IsOpen();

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

    struct Entry {
        std::string key;
        std::string type;   // "int" | "float" | "string"
        std::string value;  // as text; floats in their shortest exact form
    };
    // Current values, saved or not, sorted by key.
    static std::vector<Entry> All();
};

}  // namespace plumage
