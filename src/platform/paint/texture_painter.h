#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/mesh/ray.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/paint/lock_mask.h"
#include "platform/paint/paint_brush.h"
#include "platform/render/pixel_rect.h"

namespace plumage {

template <typename T>
class Fields;
class GameObject;
class Material;
class MeshCollider;
class Texture;

// Paints into the texture of its object's first material where a ray meets its own mesh collider.
// While drawing is enabled and the pointer is held, every frame it casts a ray from the main camera
// through the pointer (or, with the alternative ray, through the ray source's screen point) and stamps
// its brush at the hit's texture coordinate. It works on a writable copy in a material of its own, so
// the shared picture and material stay as loaded; each frame re-uploads only the rectangle it touched.
class TexturePainter : public Behaviour {
   public:
    static constexpr const char* kTypeName = "TexturePainter";
    static void Describe(Fields<TexturePainter>& f);

    float alphaStrength = 1;  // share of an additive brush's colour alpha applied per stamp
    bool drawingEnabled = false;
    Ref<GameObject> raySource;
    bool alternativeRay = false;
    bool connectStrokes = false;
    bool restrictedToLockArea = false;  // with an area lock: only that area is painted
    bool maskLayerOnly = false;         // kept for the scenes that set it; painting does not read it
    // A vertical line of the canvas, in texels from its left edge: set, every stamp is repeated at its
    // mirror image across it.
    std::optional<float> mirrorX;
    // Told before every stamp (and its mirror image) writes, with the rectangle it may change, clipped to
    // the canvas: what an undo keeps.
    std::function<void(TexturePainter&, const PixelRect&)> onBeforeStamp;

    void Awake() override;
    void Update() override;

    // The texture being painted (the material shows it); a writable copy of the material's is made on
    // first use.
    const std::shared_ptr<Texture>& canvas();
    // The canvas becomes a new writable copy of `texture`, and the material shows it. An unreadable or
    // missing texture is reported by name and the canvas stays.
    void SetDrawingTexture(const std::shared_ptr<Texture>& texture);
    // Texels whose alpha is exactly 0 become paintable. A mask of another size than the canvas is
    // refused with a log line and drawing is switched off (false).
    bool SetDrawingMask(const std::shared_ptr<Texture>& mask);
    void SetVectorBrush(const PaintBrush& brush);
    const PaintBrush& brush() const { return brush_; }
    // Keeps only the paintable area around texel (x, y) of the mask; used with restrictedToLockArea.
    void CreateAreaLock(int x, int y);

    // One stamp at a texture coordinate (0..1, bottom-left), joined to the previous one of the stroke
    // when connecting; the rectangle is applied at the end of the frame's painting (Flush).
    void PaintAt(Vector2 uv);
    // Ends the stroke: the next stamp is not joined to the last.
    void EndStroke() { lastTexel_.reset(); }
    // Publishes the rectangle painted since the last flush.
    void Flush();

    // The screen point this frame's ray goes through; none when the ray source is gone or hidden.
    std::optional<Vector2> RayScreenPoint() const;

   private:
    bool EnsureCanvas();
    MeshCollider* OwnCollider() const;
    const LockMask* ActiveMask() const;
    // A stamp at (x, y), or at its mirror image across `mirror`, joined to `from` when connecting.
    void Stamp(int x, int y, const std::optional<std::pair<int, int>>& from, std::optional<float> mirror);

    std::shared_ptr<Texture> canvas_;     // held here and by the material
    std::shared_ptr<Material> material_;  // this painter's own copy of the renderer's first material
    LockMask mask_;
    LockMask areaLock_;
    PaintBrush brush_;
    PixelRect pending_;
    std::optional<std::pair<int, int>> lastTexel_;
};

}  // namespace plumage
