/*
 * Keeps the player and the rivals in one list of names and scores, and writes it to the
 * preferences after a change. Awake settles which copy is the live one. Start, or a score change
 * or rename that comes before it, goes through EnsureLoaded, which reads the list once, repairs or
 * creates it and adds the growth for the days away. Rows are told apart by name: the one that
 * equals playerName is the player's, the rest are rivals.
 */
#include "contest/global_ranking.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <unordered_set>

#include "contest/ranking_text.h"
#include "core/timer.h"
#include "platform/base/date_time.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/content/fields.h"
#include "platform/content/text_asset.h"
#include "platform/object/game_object.h"
#include "platform/object/world.h"
#include "platform/store/prefs.h"

namespace plumage {
namespace {

constexpr const char* kRankingsKey = "GlobalRankings";
constexpr const char* kTimeKey = "TimeInit";
constexpr const char* kPlayerNameKey = "PlayerName";
constexpr size_t kDroppedLinesLogged = 10;

void LogDropped(const std::vector<std::string>& dropped) {
    // Of 25 dropped entries, ten are logged one by one and the other 15 as a count.
    for (size_t i = 0; i < dropped.size() && i < kDroppedLinesLogged; ++i) {
        std::string piece = dropped[i].substr(0, 80);
        Log::Error(std::string("GlobalRanking: dropped the unreadable entry \"") + piece + "\" of \"" +
                   kRankingsKey + "\"");
    }
    if (dropped.size() > kDroppedLinesLogged)
        Log::Error("GlobalRanking: dropped " + std::to_string(dropped.size() - kDroppedLinesLogged) +
                   " more unreadable entries");
}

}  // namespace

void GlobalRanking::Describe(Fields<GlobalRanking>& f) {
    f.Field("rivalNames", &GlobalRanking::rivalNames);
    f.Field("defaultPlayerName", &GlobalRanking::defaultPlayerName);
    f.Operation("SaveToPrefs", &GlobalRanking::SaveToPrefs);
    f.Operation("AddPointsToAll", &GlobalRanking::AddPointsToAll);
    f.Operation("AddPointsToAllContest", &GlobalRanking::AddPointsToAllContest);
    f.Operation("AddPointsToPlayer", &GlobalRanking::AddPointsToPlayer);
}

void GlobalRanking::Awake() {
    if (instance_ && instance_.get() != this) {
        // A second copy would read the ranking again and grow the rivals twice.
        Log::Write("GlobalRanking: a second ranking on \"" + gameObject().Path() + "\" removes itself");
        Destroy(static_cast<Component*>(this));
        return;
    }
    instance_ = this;
    DontDestroyOnLoad(&gameObject());
}

void GlobalRanking::Start() {
    // A second copy that still reaches Start after Awake asked for its removal must not load or
    // save a list of its own.
    if (instance_.get() == this) EnsureLoaded();
}

void GlobalRanking::EnsureLoaded() {
    if (!loaded_) Load();
}

void GlobalRanking::Load() {
    loaded_ = true;
    const TimePoint now = WallClock::Now();
    // Stays zero when the stored time is missing, unreadable or ahead of now, so such a launch
    // brings no growth.
    std::chrono::seconds elapsed{0};
    const std::string stored = Prefs::GetString(kTimeKey);
    if (!stored.empty()) {
        if (auto then = ParseLocalDateTime(stored)) {
            elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - *then);
            if (elapsed.count() < 0) {
                // A clock set back must not hold the rivals still until it catches up.
                Log::Write("GlobalRanking: \"TimeInit\" " + stored + " lies ahead of now; counting from now");
                elapsed = std::chrono::seconds{0};
                Prefs::SetString(kTimeKey, FormatLocalDateTime(now));
            }
        } else {
            Log::Error("GlobalRanking: \"TimeInit\" holds \"" + stored.substr(0, 40) +
                       "\", not a date and time; counting from now");
            Prefs::SetString(kTimeKey, FormatLocalDateTime(now));
        }
    } else {
        Prefs::SetString(kTimeKey, FormatLocalDateTime(now));
    }

    const std::string storedName = Prefs::GetString(kPlayerNameKey);
    playerName = RankingName(storedName);
    if (playerName != storedName)
        Log::Error("GlobalRanking: the stored player name \"" + storedName.substr(0, 40) +
                   "\" is read as \"" + playerName.substr(0, 40) + "\"");

    if (!LoadFromPrefs()) LoadFromFile();
    EnsurePlayerEntry();
    // The player's row must be in place before the sort. No other method here sorts, so after a
    // score change a position in entries is not by itself a place.
    SortRanking(entries);

    if (elapsed.count() > 0) {
        // Whole days count: 47 h give 1 day. The stored time then restarts at now, even when no
        // day is full, so the other 23 h are not carried over.
        const long long days = elapsed.count() / 86400;
        Log::Write("GlobalRanking: " + std::to_string(elapsed.count() / 3600) + " h since the last growth, " +
                   std::to_string(days) + " whole days");
        if (days > 0) GrowRivals(static_cast<int>(std::min<long long>(days, INT_MAX)));
        Prefs::SetString(kTimeKey, FormatLocalDateTime(now));
    }
    // The growth and its time in one save: a kill in between cannot grow the rivals twice.
    SaveToPrefs();
}

bool GlobalRanking::LoadFromPrefs() {
    const std::string text = Prefs::GetString(kRankingsKey);
    if (text.empty()) return false;
    ParsedRanking parsed = ParseRanking(text);
    LogDropped(parsed.dropped);
    if (parsed.entries.empty()) {
        Log::Error(std::string("GlobalRanking: nothing in \"") + kRankingsKey +
                   "\" reads; the rivals start anew");
        return false;
    }
    entries = std::move(parsed.entries);
    // A text that reads whole is taken as it is, even if the names text has since gained names.
    if (!parsed.dropped.empty()) RestoreMissingRivals();
    return true;
}

void GlobalRanking::LoadFromFile() {
    entries.clear();
    const std::vector<std::string> names = RivalNames();
    entries.reserve(names.size() + 1);
    // The starting score rises with the line: draws run from 10 to 59, so the first name starts at
    // 10 to 59 and the tenth at 100 to 590.
    for (size_t i = 0; i < names.size(); ++i)
        entries.push_back({AddScore(0, static_cast<int64_t>(i + 1) * Random::Range(10, 60)), names[i]});
    Log::Write("GlobalRanking: " + std::to_string(names.size()) + " rivals made from the names text");
}

void GlobalRanking::RestoreMissingRivals() {
    std::unordered_set<std::string> present;
    for (const NameAndScore& e : entries) present.insert(e.name);
    const std::vector<std::string> names = RivalNames();
    int restored = 0;
    // Names already present still advance i, so a restored fifth rival gets the range LoadFromFile
    // would give, 50 to 295. Adding the name to the set keeps a repeated line from being restored
    // twice.
    for (size_t i = 0; i < names.size(); ++i) {
        if (present.count(names[i])) continue;
        entries.push_back({AddScore(0, static_cast<int64_t>(i + 1) * Random::Range(10, 60)), names[i]});
        present.insert(names[i]);
        ++restored;
    }
    if (restored) Log::Write("GlobalRanking: " + std::to_string(restored) + " rivals made anew");
}

std::vector<std::string> GlobalRanking::RivalNames() const {
    if (!rivalNames) {
        Log::Error("GlobalRanking on \"" + gameObject().Path() + "\" has no rivalNames; no rivals");
        return {};
    }
    std::vector<std::string> out;
    for (const std::string& line : RivalNameLines(rivalNames->text)) {
        std::string name = RankingName(line);
        if (name.empty()) continue;
        if (name != line)
            Log::Error("GlobalRanking: the rival name \"" + line.substr(0, 40) + "\" is read as \"" +
                       name.substr(0, 40) + "\"");
        out.push_back(std::move(name));
    }
    if (out.empty())
        Log::Error("GlobalRanking: the rival names text \"" + rivalNames->name + "\" holds no names");
    return out;
}

// Without a stored name the default is used, and a new row starts at 0. If both are empty there is
// no player row, and AddPointsToPlayer then changes no score.
void GlobalRanking::EnsurePlayerEntry() {
    if (playerName.empty()) playerName = RankingName(defaultPlayerName);
    if (playerName.empty() || PlayerIndex() >= 0) return;
    entries.push_back({0, playerName});
}

int GlobalRanking::PlayerIndex() const {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == playerName) return static_cast<int>(i);
    return -1;
}

void GlobalRanking::SaveToPrefs() {
    Prefs::SetString(kRankingsKey, FormatRanking(entries));
    Prefs::Save();
}

// One draw per rival is multiplied by the days: 3 days and a draw of 40 add 120. The product is
// taken in 64 bits because INT_MAX times 99 does not fit an int. Saving is left to the caller.
void GlobalRanking::GrowRivals(int multiplier) {
    for (NameAndScore& e : entries)
        if (e.name != playerName) e.score = AddScore(e.score, int64_t{multiplier} * Random::Range(1, 100));
}

void GlobalRanking::AddPointsToAll(int multiplier) {
    EnsureLoaded();
    GrowRivals(multiplier);
    SaveToPrefs();
}

// There is no random draw here, unlike GrowRivals: a multiplier of 1 is worth 100 points to a
// rival.
void GlobalRanking::AddPointsToAllContest(int multiplier) {
    EnsureLoaded();
    for (NameAndScore& e : entries)
        if (e.name != playerName) e.score = AddScore(e.score, int64_t{multiplier} * 100);
    SaveToPrefs();
}

void GlobalRanking::AddPointsToAllAfterTime(int multiplier, float time) {
    Timer::Schedule(*this, time, [this, multiplier] { AddPointsToAll(multiplier); });
}

void GlobalRanking::AddPointsToPlayer(int points) {
    EnsureLoaded();
    const int i = PlayerIndex();
    if (i >= 0)
        entries[static_cast<size_t>(i)].score = AddScore(entries[static_cast<size_t>(i)].score, points);
    SaveToPrefs();
}

bool GlobalRanking::RenamePlayer(const std::string& name) {
    EnsureLoaded();
    const std::string safe = RankingName(name);
    if (safe.empty()) {
        Log::Write("GlobalRanking: the name \"" + name.substr(0, 40) + "\" is empty once made safe; refused");
        return false;
    }
    const int mine = PlayerIndex();
    // Confirming the current name still stores it: the row may stand under the default name, with
    // no "PlayerName" in the preferences yet.
    if (mine >= 0 && safe == playerName) {
        Prefs::SetString(kPlayerNameKey, safe);
        SaveToPrefs();
        return true;
    }
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == safe && static_cast<int>(i) != mine) {
            Log::Write("GlobalRanking: \"" + safe + "\" is a rival's name; refused");
            return false;
        }
    if (mine >= 0)
        entries[static_cast<size_t>(mine)].name = safe;
    else
        entries.push_back({0, safe});
    // Row and playerName must change together; under the old playerName the row would grow as a
    // rival's and PlayerIndex would not find it.
    playerName = safe;
    Prefs::SetString(kPlayerNameKey, safe);
    SaveToPrefs();
    return true;
}

}  // namespace plumage
