#pragma once
#include <vector>

#include "platform/base/math.h"
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;

// The root of an interface tree drawn over the screen. Its rectangle is the
// screen divided by the scale factor, so children lay out in reference pixels.
class Canvas : public Behaviour {
   public:
    static constexpr const char* kTypeName = "Canvas";
    static void Describe(Fields<Canvas>& f);

    Vector2 referenceResolution{576, 1024};
    int32_t sortingOrder = 0;  // higher draws on top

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
