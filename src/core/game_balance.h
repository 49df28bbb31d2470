#pragma once
#include <cstdint>
#include <vector>

#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;
class CurrencyHolder;

// The coin balance for the whole run: stored under "CurrentCoins" after every change,
// shown by every registered coin display. The amounts the screens grant and charge are
// settings of the scene content.
class GameBalance : public Behaviour {
   public:
    static constexpr const char* kTypeName = "GameBalance";
    static void Describe(Fields<GameBalance>& f);

    // The live balance object; nullptr until the first one is created.
    static GameBalance* Instance() { return instance_.get(); }

    inline static int32_t currentCoins = 0;  // 0 until the balance is read
    // Registered displays in registration order; dead entries leave on the next change.
    inline static std::vector<Ref<CurrencyHolder>> holders;

    int32_t startingCoins = 0;
    int32_t videoRewardCoins = 0;
    int32_t firstPlaceReward = 0;
    int32_t secondPlaceReward = 0;
    int32_t thirdPlaceReward = 0;
    int32_t hireStylistPrice = 0;

    void Awake() override;
    void Start() override;

    // A sum below 0 or past the plausible balance (1,000,000,000) stays at that end, with a log line;
    // the coin sound plays only when the balance grew.
    void AddCoins(int32_t amount);
    // False, with nothing changed, when the balance is smaller than `amount`.
    bool SpendCoins(int32_t amount);
    void SaveCurrentCoins();

    // Back to program start (tests): no instance, balance 0, no displays.
    static void ResetShared();

   private:
    void ReadStoredCoins();
    void UpdateHolders();

    inline static Ref<GameBalance> instance_;
};

}  // namespace plumage
