#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace plumage {

// The player's name as the ranking holds it, under "PlayerName".
class PlayerName {
   public:
    static constexpr const char* kKey = "PlayerName";
    static constexpr const char* kDefault = "Player";
    static constexpr int kMaxChars = 16;

    struct Cleaned {
        std::string name;     // empty when nothing is left to confirm
        std::string problem;  // what the name field tells the player; empty when the text was fine
    };
    // Control characters go, ":" and "|" (the ranking's separators) become "-", spaces at either end
    // are trimmed, and the name is cut to kMaxChars characters (never inside one).
    static Cleaned Clean(std::string_view text);

    // Gives the player's one ranking row the name, keeping its score; false when the ranking refuses
    // it (a rival's name). Until the ranking installs its own, the name is only stored and saved.
    using Renamer = std::function<bool(const std::string& name)>;
    static bool Rename(const std::string& name);
    static void SetRenamer(Renamer renamer);
    // The stored name, or the empty text when none is.
    static std::string Stored();
    // Stores the default only where no name is: a typed name is never written over.
    static void StoreDefaultIfNone();
};

}  // namespace plumage
