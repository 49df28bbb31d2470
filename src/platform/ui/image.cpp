/*
 * Draws sprites and textures into interface rectangles and reports what that drawing depends on.
 * Image::Draw first asks whether the rectangle is turned: if so, sprite pixels are mapped through
 * a local frame to the screen, otherwise the painter's axis-aligned calls are used. RawImage draws
 * a chosen part of a texture into the axis-aligned screen rectangle. AppendDrawState has to list
 * the inputs that Draw reads, so a new input to Draw belongs there too.
 */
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
    // e is the bottom edge and f the left edge. A lean under 0.01 in both counts as upright, so
    // rounding does not start the turned path.
    const float ex = k[3].x - k[0].x, ey = k[3].y - k[0].y;
    const float fx = k[1].x - k[0].x, fy = k[1].y - k[0].y;
    if (std::fabs(ey) < 0.01f && std::fabs(fx) < 0.01f) return false;
    const float w = std::sqrt(ex * ex + ey * ey), h = std::sqrt(fx * fx + fy * fy);
    // A collapsed edge would divide by zero below.
    if (w <= 0 || h <= 0) return false;
    local = {0, 0, w, h};
    // The unit edge directions are the axes and the bottom-left corner is the offset. A 100 by 50
    // rectangle turned a quarter anticlockwise has e = (0, 100) and f = (-50, 0), so local (100,
    // 0) lands 100 above that corner.
    toScreen = {ex / w, fx / h, ey / w, fy / h, k[0].x, k[0].y};
    return true;
}

// Largest rectangle of the sprite's shape that fits in dst, centred. A 200 by 100 sprite in a 100
// by 100 target has aspect 2, so the height becomes 50 and y moves up by 25. An empty sprite or
// target returns dst unchanged, before any division.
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
    f.Field("sprite", &Image::sprite_);
    f.Field("preserveAspect", &Image::preserveAspect_);
    f.Field("fillCenter", &Image::fillCenter_);
}

void Image::Draw(Painter& painter, float alpha) const {
    Color c = DrawColor(alpha);
    if (c.a <= 0) return;
    Rect local;
    Affine toScreen;
    if (sprite_ && sprite_->texture && TurnedFrame(rectTransform(), local, toScreen)) {
        // A turned sticker, say: drawn turned, not as its upright bounds.
        if (!sprite_->border.IsZero() && !preserveAspect_) {
            // Slicing is done in the upright local frame; the turn is applied to each piece
            // afterwards.
            for (const NineSlicePiece& piece : NineSlice(sprite_->rect, sprite_->border, local, fillCenter_))
                painter.DrawTexture(*sprite_->texture, piece.src,
                                    toScreen * Affine::RectToRect(piece.src, piece.dst), c);
        } else {
            const Rect to = preserveAspect_ ? Fitted(*sprite_, local) : local;
            painter.DrawTexture(*sprite_->texture, sprite_->rect,
                                toScreen * Affine::RectToRect(sprite_->rect, to), c);
        }
        return;
    }
    Rect r = ScreenRect();
    if (!sprite_) {
        painter.FillRect(r, c);
    } else if (!sprite_->border.IsZero() && !preserveAspect_) {
        painter.DrawNineSlice(*sprite_, r, c, fillCenter_);
    } else {
        painter.DrawSprite(*sprite_, r, c, preserveAspect_);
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
    // Addresses and the texture's change stamp stand in for the pixels, which are not copied.
    Append(out, sprite_.get());
    if (sprite_) {
        Append(out, sprite_->texture.get());
        Append(out, sprite_->texture ? sprite_->texture->changeStamp() : uint64_t(0));
        Append(out, sprite_->rect);
        Append(out, sprite_->border);
    }
    // Packs both flags into one byte: aspect off and fill on gives 2.
    Append(out, char(int(preserveAspect_) | int(fillCenter_) << 1));
    return true;
}

// Holds for the exact class only, as a subclass may draw from members whose setters do not mark.
bool Image::MarksChanges() const { return typeid(*this) == typeid(Image); }

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    MarkDrawn();
}

void RawImage::Describe(Fields<RawImage>& f) {
    f.Inherit<Graphic>();
    f.Field("texture", &RawImage::texture_);
    f.Field("uvRect", &RawImage::uvRect_);
}

void RawImage::Draw(Painter& painter, float alpha) const {
    Color c = DrawColor(alpha);
    if (c.a <= 0) return;
    Rect r = ScreenRect();
    if (!texture_) {
        painter.FillRect(r, c);
        return;
    }
    float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    // uvRect_ is in fractions of the texture: on 256 by 128 pixels, (0.5, 0, 0.5, 1) picks the 128
    // by 128 block starting at x = 128.
    Rect src{uvRect_.x * w, uvRect_.y * h, uvRect_.width * w, uvRect_.height * h};
    painter.DrawTexture(*texture_, src, r, c);
}

bool RawImage::AppendDrawState(std::string& out) const {
    if (typeid(*this) != typeid(RawImage)) return false;
    AppendBaseState(out);
    Append(out, texture_.get());
    Append(out, texture_ ? texture_->changeStamp() : uint64_t(0));
    Append(out, uvRect_);
    return true;
}

bool RawImage::MarksChanges() const { return typeid(*this) == typeid(RawImage); }

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
    if (texture == texture_) return;
    texture_ = std::move(texture);
    MarkDrawn();
}

}  // namespace plumage
