/*
 * Holds one coin count for the run in static storage and keeps it, the stored copy and the
 * registered displays in step. Awake settles which object is the keeper, and Start then fills the
 * balance from the preferences, or from startingCoins when nothing usable is stored. After that
 * AddCoins and SpendCoins take the same path: change the count, save it, then tell the displays.
 * The count stays within 0..kPlausibleCoins on these paths, the same range that Start accepts when
 * reading back.
 */
#include "core/game_balance.h"

#include <algorithm>
#include <climits>
#include <string>

#include "core/currency_holder.h"
#include "core/sound_manager.h"
#include "platform/base/log.h"
#include "platform/content/fields.h"
#include "platform/object/world.h"
#include "platform/store/prefs.h"

namespace plumage {
namespace {

constexpr const char* kCoinsKey = "CurrentCoins";
// Far beyond what any play earns; a stored balance outside [0, this] is a damaged value.
constexpr int32_t kPlausibleCoins = 1'000'000'000;

}  // namespace

void GameBalance::Describe(Fields<GameBalance>& f) {
    f.Field("startingCoins", &GameBalance::startingCoins);
    f.Field("videoRewardCoins", &GameBalance::videoRewardCoins);
    f.Field("firstPlaceReward", &GameBalance::firstPlaceReward);
    f.Field("secondPlaceReward", &GameBalance::secondPlaceReward);
    f.Field("thirdPlaceReward", &GameBalance::thirdPlaceReward);
    f.Field("hireStylistPrice", &GameBalance::hireStylistPrice);
    f.Operation("AddCoins", &GameBalance::AddCoins);
    f.Operation("SpendCoins", &GameBalance::SpendCoins);
    f.Operation("SaveCurrentCoins", &GameBalance::SaveCurrentCoins);
}

void GameBalance::Awake() {
    if (instance_ && instance_.get() != this) {
        Destroy(&gameObject());
        return;
    }
    instance_ = this;
    DontDestroyOnLoad(&gameObject());
}

void GameBalance::Start() {
    // An object that Awake turned away must not read the balance again over the running one.
    if (instance_.get() != this) return;
    // Checked before the store is read, because each fallback below starts from this value; -5
    // becomes 0.
    if (startingCoins < 0 || startingCoins > kPlausibleCoins) {
        Log::Error("GameBalance: startingCoins " + std::to_string(startingCoins) + " is outside 0.." +
                   std::to_string(kPlausibleCoins) + "; using " +
                   std::to_string(std::clamp(startingCoins, 0, kPlausibleCoins)));
        startingCoins = std::clamp(startingCoins, 0, kPlausibleCoins);
    }
    // The first run writes its balance at once, so later starts take the stored value even if
    // startingCoins is changed.
    if (!Prefs::HasKey(kCoinsKey)) {
        currentCoins = startingCoins;
        SaveCurrentCoins();
        return;
    }
    ReadStoredCoins();
}

// A key of another type reads as the default, so two different defaults tell it apart.
void GameBalance::ReadStoredCoins() {
    // A stored 250 reads as 250 both times, while a text reads as INT_MIN and then INT_MAX.
    const int low = Prefs::GetInt(kCoinsKey, INT_MIN);
    if (low != Prefs::GetInt(kCoinsKey, INT_MAX)) {
        Log::Error(std::string("GameBalance: \"") + kCoinsKey +
                   "\" in the preferences is not a whole number (\"" +
                   Prefs::GetString(kCoinsKey).substr(0, 40) + "\"); starting from " +
                   std::to_string(startingCoins) + " coins");
        currentCoins = startingCoins;
        SaveCurrentCoins();
        return;
    }
    // A stored -40 becomes 0 and 2,000,000,000 becomes 1,000,000,000; saving the result keeps the
    // next start from reporting it again.
    if (low < 0 || low > kPlausibleCoins) {
        Log::Error(std::string("GameBalance: \"") + kCoinsKey + "\" holds the impossible balance " +
                   std::to_string(low) + "; keeping it within 0.." + std::to_string(kPlausibleCoins));
        currentCoins = std::clamp(low, 0, kPlausibleCoins);
        SaveCurrentCoins();
        return;
    }
    currentCoins = low;
}

// Kept within what a start reads back as sound, so a large sum is not taken for a damaged one.
// A sum cut at either end is logged; the coin sound plays only for coins actually gained.
void GameBalance::AddCoins(int32_t amount) {
    // Summed in 64 bits because 999,999,990 + 2,000,000,000 does not fit in 32.
    const int64_t wanted = int64_t{currentCoins} + amount;
    const auto kept = static_cast<int32_t>(std::clamp<int64_t>(wanted, 0, kPlausibleCoins));
    if (kept != wanted)
        Log::Write("GameBalance: " + std::to_string(currentCoins) + " + " + std::to_string(amount) +
                   " kept at " + std::to_string(kept) + " coins (the balance holds 0.." +
                   std::to_string(kPlausibleCoins) + ")");
    // Must be taken before currentCoins is overwritten. At the upper limit a further gain leaves
    // the count equal, so no sound plays.
    const bool gained = kept > currentCoins;
    currentCoins = kept;
    SaveCurrentCoins();
    UpdateHolders();
    if (!gained) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_CoinsSound();
}

bool GameBalance::SpendCoins(int32_t amount) {
    // A negative amount would pass the test below and raise the balance: 100 - (-50) is 150.
    if (amount < 0) {
        Log::Error("GameBalance: SpendCoins of a negative amount (" + std::to_string(amount) + ") refused");
        return false;
    }
    if (currentCoins < amount) return false;
    currentCoins -= amount;
    SaveCurrentCoins();
    UpdateHolders();
    return true;
}

void GameBalance::SaveCurrentCoins() {
    Prefs::SetInt(kCoinsKey, currentCoins);
    Prefs::Save();
}

void GameBalance::UpdateHolders() {
    size_t i = 0;
    // The index stays put after an erase, since the next entry has moved into that place.
    while (i < holders.size()) {
        if (!holders[i]) {
            holders.erase(holders.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        holders[i]->UpdateHolder();
        ++i;
    }
}

// The stored balance is left alone, so a later Start reads it again.
void GameBalance::ResetShared() {
    instance_ = nullptr;
    currentCoins = 0;
    holders.clear();
}

}  // namespace plumage
