#pragma once
#include <vector>

#include "platform/base/math.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace plumage {

template <typename T>
class Fields;
class Camera;

// The root of an interface tree drawn over the screen. Its rectangle is the
// screen divided by the scale factor, so children lay out in reference pixels.
// A camera-space canvas lays out the same way but is drawn by `worldCamera` right after that camera's
// world, into whatever the camera renders into (a photo capture holds it), below the overlay canvases.
class Canvas : public Behaviour {
   public:
    static constexpr const char* kTypeName = "Canvas";
    static void Describe(Fields<Canvas>& f);

    enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

    Vector2 referenceResolution{576, 1024};
    int32_t sortingOrder = 0;  // higher draws on top
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;  // camera space: the camera that draws it; without one it draws as an overlay

    // Drawn by `camera` (camera space with that camera) rather than over the screen.
    bool DrawnBy(const Camera* camera) const;

    float scaleFactor() const;
    // Fits the root rectangle to the screen (also done every frame before drawing).
    void Fit();

    void Awake() override { Fit(); }
    void OnEnable() override;
    void OnDisable() override;
    // The live canvases in tree order.
    static const std::vector<Canvas*>& Live();
    void LateUpdate() override { Fit(); }
};

// Clips the drawing and the pointer hits of everything below it to its rectangle.
class RectMask2D : public Behaviour {
   public:
    static constexpr const char* kTypeName = "RectMask2D";
};

}  // namespace plumage
