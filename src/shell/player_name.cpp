/*
 * Cleans, stores and changes the player's name. Clean filters the characters, trims the ends and
 * then cuts the length, returning the name with at most one message. Rename passes the name to the
 * installed renamer, or stores and saves it when none is installed.
 */
#include "shell/player_name.h"

#include "platform/store/prefs.h"

namespace plumage {
namespace {

// Built on first use, so SetRenamer can be called at any time, even during static initialisation.
PlayerName::Renamer& Installed() {
    static PlayerName::Renamer renamer;
    return renamer;
}

}  // namespace

PlayerName::Cleaned PlayerName::Clean(std::string_view text) {
    Cleaned out;
    bool dropped = false;
    std::string kept;
    kept.reserve(std::min<size_t>(text.size(), 256));
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            dropped = true;
        } else {
            kept += (c == ':' || c == '|') ? '-' : c;
            if (c == ':' || c == '|') dropped = true;
        }
    }
    const size_t first = kept.find_first_not_of(' ');
    if (first == std::string::npos) {
        out.problem = kept.empty() && !dropped ? "Type your name" : "A name needs more than spaces";
        return out;
    }
    kept = kept.substr(first, kept.find_last_not_of(' ') - first + 1);
    size_t chars = 0, cut = kept.size();
    // Counts UTF-8 characters by skipping continuation bytes, so a two-byte letter counts once.
    // The test succeeds at the first byte of the 17th character, and the cut falls there.
    for (size_t i = 0; i < kept.size(); ++i)
        if ((static_cast<unsigned char>(kept[i]) & 0xC0) != 0x80 && chars++ == kMaxChars) {
            cut = i;
            break;
        }
    if (cut < kept.size()) {
        kept.resize(cut);
        // The cut can leave a space at the end: 15 letters, a space and more letters become the 15
        // letters.
        kept.erase(kept.find_last_not_of(' ') + 1);
        out.problem = "Names have at most " + std::to_string(kMaxChars) + " letters";
    } else if (dropped) {
        out.problem = "Some signs cannot be part of a name";
    }
    out.name = std::move(kept);
    return out;
}

bool PlayerName::Rename(const std::string& name) {
    if (Installed()) return Installed()(name);
    Prefs::SetString(kKey, name);
    Prefs::Save();
    return true;
}

void PlayerName::SetRenamer(Renamer renamer) { Installed() = std::move(renamer); }

std::string PlayerName::Stored() { return Prefs::GetString(kKey); }

void PlayerName::StoreDefaultIfNone() {
    if (Stored().empty()) Prefs::SetString(kKey, kDefault);
}

}  // namespace plumage
