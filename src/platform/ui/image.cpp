#include "platform/ui/image.h"

#include <cmath>
#include <typeinfo>

#include "platform/content/fields.h"
#include "platform/object/rect_transform.h"
#include "platform/render/nine_slice.h"
#include "platform/render/painter.h"
#include "platform/render/texture.h"

namespace plumage {
namespace {

// A turned rectangle: its own size and the map from its local pixels (origin bottom-left) to the screen.
// False when it is upright, where the axis-aligned drawing is exact.
bool TurnedFrame(const RectTransform* rt, Rect& local, Affine& toScreen) {
    if (!rt) return false;
    const auto k = rt->GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
    const float ex = k[3].x - k[0].x, ey = k[3].y - k[0].y;
    const float fx = k[1].x - k[0].x, fy = k[1].y - k[0].y;
    if (std::fabs(ey) < 0.01f && std::fabs(fx) < 0.01f) return false;
    const float w = std::sqrt(ex * ex + ey * ey), h = std::sqrt(fx * fx + fy * fy);
    if (w <= 0 || h <= 0) return false;
    local = {0, 0, w, h};
    toScreen = {ex / w, fx / h, ey / w, fy / h, k[0].x, k[0].y};
    return true;
}

Rect Fitted(const Sprite& sprite, const Rect& dst) {
    Rect to = dst;
    if (sprite.rect.width <= 0 || sprite.rect.height <= 0 || dst.width <= 0 || dst.height <= 0) return to;
    const float aspect = sprite.rect.width / sprite.rect.height;
    if (dst.width / dst.height > aspect) {
        to.width = dst.height * aspect;
        to.x = dst.x + (dst.width - to.width) / 2;
    } else {
        to.height = dst.width / aspect;
        to.y = dst.y + (dst.height - to.height) / 2;
    }
    return to;
}

}  // namespace

void Image::Describe(Fields<Image>& f) {
    f.Inherit<Graphic>();
    f.Field("sprite", &Image::sprite);
    f.Field("preserveAspect", &Image::preserveAspect);
    f.Field("fillCenter", &Image::fillCenter);
}

void Image::Draw(Painter& painter, float alpha) const {
    Color c = DrawColor(alpha);
    if (c.a <= 0) return;
    Rect local;
    Affine toScreen;
    if (sprite && sprite->texture && TurnedFrame(rectTransform(), local, toScreen)) {
        // A turned sticker, say: drawn turned, not as its upright bounds.
        if (!sprite->border.IsZero() && !preserveAspect) {
            for (const NineSlicePiece& piece : NineSlice(sprite->rect, sprite->border, local, fillCenter))
                painter.DrawTexture(*sprite->texture, piece.src,
                                    toScreen * Affine::RectToRect(piece.src, piece.dst), c);
        } else {
            const Rect to = preserveAspect ? Fitted(*sprite, local) : local;
            painter.DrawTexture(*sprite->texture, sprite->rect,
                                toScreen * Affine::RectToRect(sprite->rect, to), c);
        }
        return;
    }
    Rect r = ScreenRect();
    if (!sprite) {
        painter.FillRect(r, c);
    } else if (!sprite->border.IsZero() && !preserveAspect) {
        painter.DrawNineSlice(*sprite, r, c, fillCenter);
    } else {
        painter.DrawSprite(*sprite, r, c, preserveAspect);
    }
}

namespace {

template <typename T>
void Append(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

}  // namespace

bool Image::AppendDrawState(std::string& out) const {
    // A kind drawn from an Image may read more than these.
    if (typeid(*this) != typeid(Image)) return false;
    AppendBaseState(out);
    Append(out, sprite.get());
    if (sprite) {
        Append(out, sprite->texture.get());
        Append(out, sprite->texture ? sprite->texture->changeStamp() : uint64_t(0));
        Append(out, sprite->rect);
        Append(out, sprite->border);
    }
    Append(out, char(int(preserveAspect) | int(fillCenter) << 1));
    return true;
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

bool RawImage::AppendDrawState(std::string& out) const {
    if (typeid(*this) != typeid(RawImage)) return false;
    AppendBaseState(out);
    Append(out, texture.get());
    Append(out, texture ? texture->changeStamp() : uint64_t(0));
    Append(out, uvRect);
    return true;
}

}  // namespace plumage
