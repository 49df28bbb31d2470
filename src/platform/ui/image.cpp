#include "platform/ui/image.h"

#include "platform/content/fields.h"
#include "platform/render/painter.h"

namespace plumage {

void Image::Describe(Fields<Image>& f) {
    f.Inherit<Graphic>();
    f.Field("sprite", &Image::sprite);
    f.Field("preserveAspect", &Image::preserveAspect);
    f.Field("fillCenter", &Image::fillCenter);
}

void Image::Draw(Painter& painter, float alpha) const {
    Color c = DrawColor(alpha);
    if (c.a <= 0) return;
    Rect r = ScreenRect();
    if (!sprite) {
        painter.FillRect(r, c);
    } else if (!sprite->border.IsZero() && !preserveAspect) {
        painter.DrawNineSlice(*sprite, r, c, fillCenter);
    } else {
        painter.DrawSprite(*sprite, r, c, preserveAspect);
    }
}

void RawImage::Describe(Fields<RawImage>& f) {
    f.Inherit<Graphic>();
    f.Field("texture", &RawImage::texture);
    f.Field("uvRect", &RawImage::uvRect);
}

void RawImage::Draw(Painter& painter, float alpha) const {
    Color c = DrawColor(alpha);
    if (c.a <= 0) return;
    Rect r = ScreenRect();
    if (!texture) {
        painter.FillRect(r, c);
        return;
    }
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    Rect src{uvRect.x * w, uvRect.y * h, uvRect.width * w, uvRect.height * h};
    painter.DrawTexture(*texture, src, r, c);
}

}  // namespace plumage
