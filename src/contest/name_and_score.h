#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plumage {

// One ranking entry. The higher score comes first; equal scores keep no particular order.
struct NameAndScore {
    int32_t score = 0;
    std::string name;

    // Negative when this entry comes before `other`, positive when after, 0 for equal scores.
    int CompareTo(const NameAndScore& other) const {
        return other.score < score ? -1 : (score < other.score ? 1 : 0);
    }
};

// Highest score first.
void SortRanking(std::vector<NameAndScore>& entries);

// `score` + `points`, held at the ends of the 32-bit range instead of wrapping.
int32_t AddScore(int32_t score, int64_t points);

}  // namespace plumage
