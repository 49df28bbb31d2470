/*
 * Draws a sprite as an axis-aligned rectangle, sized in world units from its pixels and then
 * mapped to the target. Of the object's transform only position and scale are read, so rotation
 * has no effect on the picture.
 */
#include "platform/view/sprite_renderer.h"

#include "platform/base/matrix4.h"
#include "platform/content/fields.h"
#include "platform/object/transform.h"
#include "platform/render/painter.h"
#include "platform/render/texture.h"
#include "platform/view/camera.h"

namespace plumage {

void SpriteRenderer::Describe(Fields<SpriteRenderer>& f) {
    f.Field("sprite", &SpriteRenderer::sprite);
    f.Field("color", &SpriteRenderer::color);
    f.Field("sortingOrder", &SpriteRenderer::sortingOrder);
    f.Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
}

void SpriteRenderer::Draw(Painter& painter, const Camera& camera) const {
    Draw(painter, camera.WorldToScreenMatrix());
}

void SpriteRenderer::Draw(Painter& painter, const Matrix4& worldToTarget) const {
    if (!sprite || !sprite->texture || pixelsPerUnit <= 0) return;
    // World size of the sprite follows its pixels; the object's scale stretches it.
    Vector3 scale = transform().lossyScale();
    // A 200-pixel-wide sprite at 100 pixels per unit and scale 2 is 4 world units wide.
    float w = sprite->rect.width / pixelsPerUnit * scale.x, h = sprite->rect.height / pixelsPerUnit * scale.y;
    Vector3 pos = transform().position();
    // The pivot is a fraction of the size: 0.5 with width 4 at x = 10 puts the left edge at 8.
    Vector3 bl =
        worldToTarget.MultiplyPoint({pos.x - sprite->pivot.x * w, pos.y - sprite->pivot.y * h, pos.z});
    // One scale serves both axes, which holds only for maps that scale x and y alike.
    float ppu = worldToTarget.m[1][1];
    painter.DrawTexture(*sprite->texture, sprite->rect, Rect{bl.x, bl.y, w * ppu, h * ppu}, color);
}

}  // namespace plumage
