#pragma once
#include <cstdint>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/routine.h"

namespace plumage {

template <typename T>
class Fields;

// The home scene's coin gift: 0.5 s after the scene starts, the first gift on the very first run,
// later a random one once more than 24 hours have passed since the last claim ("DailyRewardClaimed",
// the fixed local date-time form). Only the first press on a gift box pays.
class DailyCoinsReward : public Behaviour {
   public:
    static constexpr const char* kTypeName = "DailyCoinsReward";
    static void Describe(Fields<DailyCoinsReward>& f);

    Ref<GameObject> canvas;
    int32_t firstStartReward = 0;
    std::vector<int32_t> possibleRewards;

    void Start() override;

   private:
    enum class Gift { First, Daily };
    Routine CheckC();
    void Attach(Gift gift);
    void Claim(Gift gift, Ref<GameObject> box);
    void Pay(int32_t amount);
    void ClosePopUp();

    bool claimed_ = false;
};

}  // namespace plumage
