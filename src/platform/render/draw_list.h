#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/math.h"
#include "platform/render/affine.h"
#include "platform/render/pixel_rect.h"
#include "platform/render/text_layout.h"

namespace plumage {

class Bitmap;
class Font;
class Painter;
class Texture;

// One drawing operation as a recording Painter saw it, with the clip it was made under. Two equal commands
// draw the same pixels: textures are named by their change stamp, text by its string and layout settings.
struct DrawCommand {
    enum class Kind : uint8_t {
        Clear,    // set every pixel of the clip to `color`
        Fill,     // FillRect(rect, color)
        Texture,  // texture `stamp` through `toScreen`
        Text,     // `text` laid out in `rect`
        Custom,   // anything else: never equal to another (but a bitmap of the same `stamp` through the
                  // same `toScreen`), so it always repaints its bounds
    };
    Kind kind = Kind::Fill;
    PixelRect clip;    // the painter's clip when recorded
    PixelRect bounds;  // pixels it may change, inside the clip
    PixelRect hides;   // pixels whose value it sets whatever was drawn before (opaque or Clear)
    Color color;       // fill colour, tint or text colour
    Rect rect;         // Fill: the rectangle; Texture: the source; Text: the box
    Affine toScreen;
    const Texture* texture = nullptr;  // valid while its frame is drawn only; compared by stamp
    uint64_t stamp = 0;
    const Font* font = nullptr;
    std::string text;
    int pixelSize = 0;
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool wrap = true;
    float lineSpacing = 1;
    std::function<void(Painter&)> draw;  // Custom
    // A stamped bitmap that was bitmap `since` before, through the same map, but inside `changed` (screen
    // pixels): against a command of that stamp only `changed` is damaged. 0: no such promise.
    uint64_t since = 0;
    PixelRect changed;

    bool SameDrawing(const DrawCommand& o) const;
    // Whether this is `o`'s bitmap changed only inside `changed` (see `since`).
    bool UpdateOf(const DrawCommand& o) const;
};

// The commands of one frame in drawing order, replayable onto a bitmap, and comparable with the previous
// frame's list to find what changed.
class DrawList {
   public:
    void Clear() {
        commands_.clear();
        tail_.reset();
    }
    void Add(DrawCommand command) { commands_.push_back(std::move(command)); }
    // The list's own commands; the tail's follow them.
    const std::vector<DrawCommand>& commands() const { return commands_; }
    bool empty() const { return commands_.empty() && (!tail_ || tail_->empty()); }
    std::vector<DrawCommand> TakeCommands() { return std::move(commands_); }

    // Commands drawn after the list's own, which lists of several frames may share (an interface that did
    // not change keeps the last frame's). Lists are compared part by part: the own commands with the
    // other's own, the tail with its tail, a shared tail not at all.
    using Tail = std::shared_ptr<const std::vector<DrawCommand>>;
    void SetTail(Tail tail) { tail_ = std::move(tail); }
    const Tail& tail() const { return tail_; }

    // The pixels whose value may differ between drawing `previous` and drawing this list onto the same
    // starting bitmap: the bounds of every command that is not the same at its place in the other list.
    // Empty when both draw the same.
    std::vector<PixelRect> Damage(const DrawList& previous) const;

    // Draws the commands onto `target`, each also clipped to `area` (bottom-left pixels). Commands under the
    // last one that covers all of `area` with opaque pixels are skipped, since they cannot show.
    void Replay(Bitmap& target, const PixelRect& area) const;

    // Whether the list starts from a known picture (something opaque covers the whole target); otherwise
    // what it draws depends on what the bitmap held before. Reads only what was recorded, so it may be asked
    // of an old list whose textures are gone.
    bool CoversAll(const Bitmap& target) const;

   private:
    size_t FirstVisible(const PixelRect& area) const;
    size_t size() const { return commands_.size() + (tail_ ? tail_->size() : 0); }
    const DrawCommand& At(size_t i) const {
        return i < commands_.size() ? commands_[i] : (*tail_)[i - commands_.size()];
    }

    std::vector<DrawCommand> commands_;
    Tail tail_;
};

}  // namespace plumage
