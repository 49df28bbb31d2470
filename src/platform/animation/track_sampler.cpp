/*
 * Computes a track's value at a given time by finding the two keys around it and mixing them by
 * the earlier key's ease.
 */
#include "platform/animation/track_sampler.h"

#include <algorithm>

#include "platform/base/math.h"

namespace plumage {

float ApplyEase(Ease ease, float u) {
    u = Clamp01(u);
    // At u = 0.5, In gives 0.25 and Out gives 0.75. InOut joins its halves at 0.5, with 0.125 at u
    // = 0.25 and 0.875 at u = 0.75.
    switch (ease) {
        case Ease::Linear:
            return u;
        case Ease::In:
            return u * u;
        case Ease::Out:
            return 1 - (1 - u) * (1 - u);
        case Ease::InOut:
            return u < 0.5f ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
        case Ease::Step:
            return 0;
    }
    return u;
}

TrackValue SampleTrack(const AnimationTrack& track, float t) {
    const auto& keys = track.keys;
    if (keys.empty()) return {};
    if (t <= keys.front().t) return keys.front().value;
    if (t >= keys.back().t) return keys.back().value;
    // First key later than t; the one before it starts the stretch that holds t.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimationKey& k) { return v < k.t; });
    // The end checks above leave t strictly between the first and last key times, so both
    // neighbours exist. With keys at 1 s and 3 s, t = 1.5 gives progress 0.25; In makes it 0.0625,
    // so values 10 and 20 mix to 10.625.
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    const float span = b.t - a.t;
    const float u = ApplyEase(a.ease, span > 0 ? (t - a.t) / span : 1.0f);
    TrackValue out = a.value;
    for (int i = 0; i < out.count; ++i) out.v[i] = Lerp(a.value.v[i], b.value.v[i], u);
    return out;
}

}  // namespace plumage
