#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace plumage {

// What the effort counter counted, kind by kind, so the contest can say why a photo placed where it did.
// Every writer of GlobalVariables::itemsUsed tells it the same step; the counter stays what decides.
enum class EffortKind : int32_t { MakeUp, Dress, Pants, Skirt, Shirt, Shoes, Hair, Stylist };
constexpr int kEffortKinds = 8;

class EffortTally {
   public:
    static void Count(EffortKind kind);
    // Never below zero: a step taken back that was not counted here changes nothing.
    static void Uncount(EffortKind kind);
    // The stylist's outfit sets the counter outright: what was counted before no longer shows.
    static void StylistChose();
    static void Reset();

    static int Of(EffortKind kind);
    // What the counter holds when every one of its steps was told here.
    static int Expected();

   private:
    inline static std::array<int, kEffortKinds> counts_{};
};

}  // namespace plumage
