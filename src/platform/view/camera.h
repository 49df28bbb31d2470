#pragma once
#include <memory>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/math.h"
#include "platform/base/matrix4.h"
#include "platform/mesh/ray.h"
#include "platform/object/component.h"
#include "platform/render/render_texture.h"

namespace plumage {

template <typename T>
class Fields;
class Bitmap;
class Painter;

// An orthographic camera looking down -z at the world; screen points are pixels
// of its target (the logical screen unless it renders into a texture), origin bottom-left.
class Camera : public Behaviour {
   public:
    static constexpr const char* kTypeName = "Camera";
    static void Describe(Fields<Camera>& f);

    enum class Clear : int32_t { SolidColor = 0, Nothing = 1 };

    float orthographicSize = 5.12f;  // half the view height, in world units
    Color backgroundColor{0.98f, 0.93f, 0.95f, 1};
    Clear clearFlags = Clear::SolidColor;
    float depth = 0;  // lower draws first
    std::shared_ptr<RenderTexture> targetTexture;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // World points to target pixels (z: the world z less the camera's), as WorldToScreenPoint.
    Matrix4 WorldToScreenMatrix() const;
    // The ray through a screen point: from the camera's plane (its z) straight down -z, so the camera
    // must stand in front of (at a larger z than) what it should hit.
    Ray ScreenPointToRay(Vector3 screen) const;
    // Pixels per world unit on the target.
    float PixelsPerUnit() const;
    // Draws the world into the target texture now (or the screen's framebuffer).
    void Render();
    void RenderInto(Bitmap& target) const;
    void RenderInto(Painter& painter) const;

    void OnEnable() override;
    void OnDisable() override;
    // What draws the canvases that live in a camera's space (set by the interface layer, which sits above
    // this one): those of negative sorting order behind its world, the others after it; target pixels match
    // the screen's 1:1.
    inline static void (*drawCanvases)(Painter& painter, const Camera& camera, Vector2 targetSize,
                                       bool behindWorld) = nullptr;

    static Camera* main();
    // Enabled cameras in depth order.
    static std::vector<Camera*> AllCameras();

   private:
    Vector2 TargetSize() const;
};

// Where drawing goes when no texture is asked for, and what ReadPixels reads.
class RenderTargets {
   public:
    static Bitmap* screen();
    static void SetScreen(Bitmap* framebuffer);
    // The active render target: the screen unless a texture is made active.
    static Bitmap* active();
    static void SetActive(const std::shared_ptr<RenderTexture>& texture);  // null: the screen
    // Counts drawing into the screen outside the frame renderer (a camera rendered on demand), so the next
    // frame repaints all of it.
    static uint64_t screenWrites();
    static void NoteScreenWritten();
};

}  // namespace plumage
