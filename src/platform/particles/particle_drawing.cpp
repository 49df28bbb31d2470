// Drawing of particle systems: each particle a sprite, turned and tinted by its look.
#include <algorithm>
#include <cmath>

#include "platform/particles/particle_system.h"
#include "platform/render/painter.h"

namespace plumage {

void ParticleSystem::Draw(Painter& painter, float alpha) const {
    Color tint = DrawColor(alpha);
    for (const Particle& p : particles_) {
        ParticleLook look = Look(p);
        Color c = look.color * tint;
        if (!(c.a > 0 && look.size > 0 && std::isfinite(look.size) && std::isfinite(p.position.x) &&
              std::isfinite(p.position.y)))
            continue;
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
