#include "platform/render/mip_chain.h"

#include <unordered_map>

#include "platform/render/texture.h"

namespace plumage {

void MipChain::Build(const Bitmap& base, int maxLevels) {
    base_ = &base;
    smaller_.clear();
    const Bitmap* prev = &base;
    while ((prev->width() > 1 || prev->height() > 1) && levelCount() < maxLevels) {
        const int w = (prev->width() + 1) / 2, h = (prev->height() + 1) / 2;
        Bitmap next(w, h);
        for (int y = 0; y < h; ++y) {
            const uint32_t* r0 = prev->Row(2 * y);
            const uint32_t* r1 = prev->Row(std::min(2 * y + 1, prev->height() - 1));
            uint32_t* out = next.Row(y);
            const int last = prev->width() - 1;
            for (int x = 0; x < w; ++x) {
                const int a = 2 * x, b = std::min(2 * x + 1, last);
                const uint32_t p[4] = {r0[a], r0[b], r1[a], r1[b]};
                uint32_t v = 0;
                for (int c = 0; c < 32; c += 8) {
                    uint32_t sum = 2;
                    for (uint32_t q : p) sum += (q >> c) & 255;
                    v |= (sum >> 2) << c;
                }
                out[x] = v;
            }
        }
        smaller_.push_back(std::move(next));
        prev = &smaller_.back();
    }
}

const MipChain& TextureMips(const std::shared_ptr<Texture>& texture) {
    struct Entry {
        std::weak_ptr<Texture> texture;
        uint64_t version = 0;
        MipChain chain;
    };
    static std::unordered_map<const Texture*, Entry> cache;
    static const MipChain none;
    if (!texture) return none;
    const Bitmap& base = texture->Premultiplied();
    auto [it, added] = cache.try_emplace(texture.get());
    Entry& e = it->second;
    // A new texture at the address of a dead one, or new pixels: build again.
    if (added || e.texture.lock() != texture || e.version != texture->version()) {
        e.texture = texture;
        e.version = texture->version();
        e.chain.Build(base);
    }
    // A new texture is rare (a load, a painted copy): drop the chains of dead ones then, so they never
    // hold their pixels past the texture.
    if (added) std::erase_if(cache, [](const auto& kv) { return kv.second.texture.expired(); });
    return e.chain;
}

}  // namespace plumage
