/*
 * Keeps one shared count per effort kind and rebuilds from them the counter value they should add
 * up to. An ordinary step is worth 1 and the stylist's outfit 50, so two make-up steps and a dress
 * give 3, and a hairstyle counted after StylistChose gives 51.
 */
#include "core/effort_tally.h"

namespace plumage {

namespace {
// The counter's value for an accepted proposal.
constexpr int kStylistCounter = 50;
}  // namespace

void EffortTally::Count(EffortKind kind) { ++counts_[static_cast<std::size_t>(kind)]; }

void EffortTally::Uncount(EffortKind kind) {
    int& n = counts_[static_cast<std::size_t>(kind)];
    if (n > 0) --n;
}

void EffortTally::StylistChose() {
    counts_ = {};
    counts_[static_cast<std::size_t>(EffortKind::Stylist)] = 1;
}

void EffortTally::Reset() { counts_ = {}; }

int EffortTally::Of(EffortKind kind) { return counts_[static_cast<std::size_t>(kind)]; }

int EffortTally::Expected() {
    int sum = 0;
    for (int k = 0; k < kEffortKinds; ++k)
        sum += k == static_cast<int>(EffortKind::Stylist) ? counts_[std::size_t(k)] * kStylistCounter
                                                          : counts_[std::size_t(k)];
    return sum;
}

}  // namespace plumage
