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
        smaller_.emplace_back(w, h);
        Reduce(levelCount() - 2, {0, 0, w, h});
        prev = &smaller_.back();
    }
}

void MipChain::Reduce(int level, const PixelRect& rect) {
    const Bitmap& prev = Level(level);
    Bitmap& next = smaller_[size_t(level)];
    const int last = prev.width() - 1;
    for (int y = rect.y; y < rect.yMax(); ++y) {
        const uint32_t* r0 = prev.Row(2 * y);
        const uint32_t* r1 = prev.Row(std::min(2 * y + 1, prev.height() - 1));
        uint32_t* out = next.Row(y);
        for (int x = rect.x; x < rect.xMax(); ++x) {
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
}

void MipChain::Update(const PixelRect& rect) {
    if (!base_) return;
    PixelRect r = rect.Intersect({0, 0, base_->width(), base_->height()});
    for (int level = 0; level + 1 < levelCount() && !r.empty(); ++level) {
        const Bitmap& next = smaller_[size_t(level)];
        // The texels whose 2 x 2 source block meets the changed ones.
        const int x0 = r.x / 2, y0 = r.y / 2, x1 = (r.xMax() + 1) / 2, y1 = (r.yMax() + 1) / 2;
        r = PixelRect{x0, y0, x1 - x0, y1 - y0}.Intersect({0, 0, next.width(), next.height()});
        Reduce(level, r);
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
    // A new texture at the address of a dead one: build. New pixels in a rectangle (a paint stamp):
    // renew the levels under it; elsewhere, build again.
    if (added || e.texture.lock() != texture) {
        e.texture = texture;
        e.version = texture->version();
        e.chain.Build(base);
    } else if (e.version != texture->version()) {
        const PixelRect r = texture->ChangedSince(e.version);
        if (r == PixelRect{0, 0, texture->width(), texture->height()} || e.chain.levelCount() == 0)
            e.chain.Build(base);
        else
            e.chain.Update({r.x, texture->height() - r.yMax(), r.width, r.height});
        e.version = texture->version();
    }
    // A new texture is rare (a load, a painted copy): drop the chains of dead ones then, so they never
    // hold their pixels past the texture.
    if (added) std::erase_if(cache, [](const auto& kv) { return kv.second.texture.expired(); });
    return e.chain;
}

}  // namespace plumage
