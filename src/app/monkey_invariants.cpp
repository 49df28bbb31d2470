/*
 * Checks the live coin balance, then walks the stored preferences and judges the keys it knows,
 * returning the first breach as a sentence or an empty string. The ranking and the unlock lists
 * are tested by round trip: the text is parsed, written again and compared with itself, so a
 * difference that the parser tolerates is still found.
 */
#include "app/monkey_invariants.h"

#include <algorithm>

#include "contest/ranking_text.h"
#include "core/game_balance.h"
#include "core/unlock_list.h"
#include "platform/store/prefs.h"

namespace plumage {
namespace {

constexpr std::string_view kUnlockedSuffix = "Unlocked";

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Ascending positions, each once, each closed by ",": what UnlockList::Format writes.
bool CanonicalUnlockList(const std::string& text) {
    // If Parse yields 3, 1, 3, sorting and dropping repeats gives "1,3,", so a list stored out of
    // order or with a duplicate fails. With no positions the result is empty, and then just an
    // empty text passes.
    std::vector<int> positions = UnlockList::Parse(text);
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    std::string canonical;
    for (int p : positions) canonical += std::to_string(p) + ",";
    return canonical == text;
}

std::string Quoted(const std::string& s) {
    return "\"" + s.substr(0, 120) + (s.size() > 120 ? "…" : "") + "\"";
}

}  // namespace

std::string BrokenGameInvariant() {
    if (GameBalance::Instance() && GameBalance::currentCoins < 0)
        return "the balance is " + std::to_string(GameBalance::currentCoins);
    for (const Prefs::Entry& e : Prefs::All()) {
        if (e.key == "CurrentCoins") {
            if (e.type != "int") return "\"CurrentCoins\" is stored as " + e.type + " " + Quoted(e.value);
            // The sign is read from the text, so a huge number cannot overflow here.
            if (!e.value.empty() && e.value.front() == '-') return "\"CurrentCoins\" is stored as " + e.value;
        } else if (e.key == "GlobalRankings") {
            const ParsedRanking parsed = ParseRanking(e.value);
            if (!parsed.dropped.empty())
                return "the stored ranking has the unreadable entry " + Quoted(parsed.dropped.front());
            if (FormatRanking(parsed.entries) != e.value)
                return "the stored ranking " + Quoted(e.value) + " is not as it writes";
        } else if (EndsWith(e.key, kUnlockedSuffix)) {
            if (e.type != "string" || !CanonicalUnlockList(e.value))
                return "the unlock list " + Quoted(e.key) + " is stored as " + Quoted(e.value);
        }
    }
    return {};
}

}  // namespace plumage
