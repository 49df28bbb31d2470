#include "contest/name_and_score.h"

#include <algorithm>
#include <limits>

namespace plumage {

void SortRanking(std::vector<NameAndScore>& entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const NameAndScore& a, const NameAndScore& b) { return a.CompareTo(b) < 0; });
}

int32_t AddScore(int32_t score, int64_t points) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    // Both within ±2^63 / 2 in practice; held before adding so the sum cannot overflow either.
    points = std::clamp<int64_t>(points, lo - hi, hi - lo);
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{score} + points, lo, hi));
}

}  // namespace plumage
