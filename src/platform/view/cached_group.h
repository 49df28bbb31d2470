#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/matrix4.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/render/affine.h"
#include "platform/render/bitmap.h"
#include "platform/render/pixel_rect.h"
#include "platform/view/world_items.h"

namespace plumage {

template <typename T>
class Fields;
class Camera;
class Mesh;
struct LayerEntry;

// Draws its subtree's meshes and sprites once into an offscreen premultiplied layer and shows that layer
// through the group's current 2D transform. The layer is drawn again only when what the subtree draws
// changes: its own list (meshes and their poses, materials, textures by change stamp, what is enabled,
// transforms below the group's common parent) is compared with the last one, so a breathing scale or a
// sway of the whole group only resamples the picture, while a turn that shows depth redraws it.
// The group draws as one, at the place of its first item; other objects do not interleave with it.
// Cameras that render into a texture draw the subtree directly.
class CachedGroup : public Behaviour {
   public:
    static constexpr const char* kTypeName = "CachedGroup";
    static void Describe(Fields<CachedGroup>& f);

    // Pixels kept around the screen in the layer, so a small move or scale brings nothing in from
    // outside it.
    static constexpr int kMargin = 64;

    CachedGroup();
    ~CachedGroup() override;

    // Collects the subtree's items (called by the world's drawing each frame).
    void Gather();
    const WorldItem* FirstItem() const { return items_.empty() ? nullptr : &items_.front(); }
    void Draw(Painter& painter, const Camera& camera, const Matrix4& toScreen);

    // The next frame draws the layer again, whatever changed.
    void Invalidate() { valid_ = false; }

    // Where only some of what it draws changed, only the layer's rows those changes touch are cleared and
    // drawn again, every item clipped to them in the same order: the pixels a whole redraw gives. Tests and
    // measurements switch it off to compare.
    bool partialRedraw = true;
    // The layer is shown through the map of the frame before while the group moved less than half a pixel at
    // every corner of its picture since: that frame repaints nothing for it. Tests switch it off to see
    // every move.
    bool holdSubpixelMoves = true;

    // For measurements and tests.
    uint64_t redraws() const { return redraws_; }
    uint64_t partialRedraws() const { return partialRedraws_; }
    int lastRedrawRows() const { return lastRedrawRows_; }
    // The layer pixels the last redraw drew (bottom-left origin).
    const PixelRect& lastRedrawArea() const { return lastRedrawArea_; }
    bool drawnFromLayer() const { return fromLayer_; }
    const Bitmap& layer() const { return layer_; }
    // The layer's place on the screen when it was drawn (pixels, bottom-left origin).
    const PixelRect& layerRect() const { return layerRect_; }
    size_t layerBytes() const { return size_t(layer_.width()) * size_t(layer_.height()) * 4; }

   private:
    void DrawDirect(Painter& painter, const Matrix4& toScreen);
    bool Redraw(const Bitmap& target, const Matrix4& toScreen, const Affine& groupToScreen,
                const Matrix4& groupToWorld);
    bool RedrawPart(const Bitmap& target, const Matrix4& toScreenNow, const Matrix4& groupToWorld);
    // Clears `area` of the layer (its pixels) and draws every item into it.
    void DrawItems(const PixelRect& area, const Matrix4& toScreen, int frameHeight);
    static PixelRect LayerPlace(const PixelRect& content, const Bitmap& target);
    void Signature(const Camera& camera, const Matrix4& groupToWorld, std::vector<LayerEntry>& out) const;
    const GameObject* CommonParent() const;
    void Fallback(const std::string& why);

    std::vector<WorldItem> items_;
    std::vector<WorldItem> found_;   // in tree order, as last walked
    uint64_t gatheredAt_ = 0;        // the world's tree stamp then
    std::vector<LayerEntry> drawn_;  // what the layer holds
    std::vector<LayerEntry> now_;    // scratch: what the subtree draws now
    Bitmap layer_;
    bool valid_ = false;
    Affine drawnToScreen_;     // the group's 2D map when the layer was drawn
    Matrix4 drawnMatrix_;      // the world's map to the screen then
    Matrix4 drawnGroup_;       // the common parent's world matrix then
    PixelRect layerRect_;      // the layer's place on the screen then
    PixelRect content_;        // where the subtree drew then, in layer pixels, unclipped
    uint64_t layerStamp_ = 0;  // names the layer's pixels, renewed by every redraw
    Affine shown_;             // the map the layer was last shown through
    uint64_t shownStamp_ = 0;  // the layer shown then
    uint64_t redraws_ = 0;
    uint64_t partialRedraws_ = 0;
    int lastRedrawRows_ = 0;
    PixelRect lastRedrawArea_;
    // What partial redraws changed in the layer since it was last shown, unless a whole one happened.
    PixelRect changedSinceShown_;
    bool wholeSinceShown_ = true;
    bool fromLayer_ = false;
    std::string fallback_;  // why it draws directly, logged once until the layer works again
};

}  // namespace plumage
