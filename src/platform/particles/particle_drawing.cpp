// Drawing of particle systems: each particle a sprite, turned and tinted by its look.
#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/object/game_object.h"
#include "platform/particles/particle_system.h"
#include "platform/render/painter.h"

namespace plumage {

void ParticleSystem::Draw(Painter& painter, float alpha) const {
    Color tint = DrawColor(alpha);
    // Each particle costs the pixels it covers of the clip; past a few clips' worth a frame the rest wait.
    const PixelRect clip = painter.clip();
    const double clipArea = double(std::max(0, clip.width)) * double(std::max(0, clip.height));
    double budget = clipArea * kMaxDrawnScreens;
    for (const Particle& p : particles_) {
        ParticleLook look = Look(p);
        Color c = look.color * tint;
        if (!(c.a > 0 && look.size > 0 && std::isfinite(look.size) && std::isfinite(p.position.x) &&
              std::isfinite(p.position.y)))
            continue;
        // What the particle can touch of the clip: turned any way about its pivot, wherever that sits in
        // the sprite, it stays within size * sqrt(2) of the particle.
        const double reach = double(look.size) * 1.415;
        const double w = std::min<double>(clip.xMax(), p.position.x + reach) -
                         std::max<double>(clip.x, p.position.x - reach);
        const double t = std::min<double>(clip.yMax(), p.position.y + reach) -
                         std::max<double>(clip.y, p.position.y - reach);
        if (w <= 0 || t <= 0) continue;
        budget -= w * t;
        if (budget < 0) {
            if (!overdrawReported_) {
                overdrawReported_ = true;
                Log::Error("ParticleSystem on " + gameObject().Path() + ": its particles cover more than " +
                           std::to_string(kMaxDrawnScreens) +
                           " times the area drawn; the rest are not drawn");
            }
            break;
        }
        if (!sprite || !sprite->texture || sprite->rect.width <= 0 || sprite->rect.height <= 0) {
            float h = look.size / 2;
            painter.FillRect({p.position.x - h, p.position.y - h, look.size, look.size}, c);
            continue;
        }
        const Rect& src = sprite->rect;
        // The sprite's longer side spans the particle's size; its pivot sits on the particle.
        float k = look.size / std::max(src.width, src.height);
        Vector2 pivot{src.x + src.width * sprite->pivot.x, src.y + src.height * sprite->pivot.y};
        Affine toScreen = Affine::Translate(p.position) * Affine::Rotate(p.rotation) * Affine::Scale({k, k}) *
                          Affine::Translate({-pivot.x, -pivot.y});
        painter.DrawTexture(*sprite->texture, src, toScreen, c);
    }
}

}  // namespace plumage
