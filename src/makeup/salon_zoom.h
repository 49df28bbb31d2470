#pragma once
#include <optional>
#include <vector>

#include "platform/base/math.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace plumage {

template <typename T>
class Fields;
class Camera;
class GameObject;

// The make-up salon's view on her face: a pinch (two fingers) or the mouse wheel zooms about the fingers
// or the pointer, moving the fingers pans, and the zoom button steps in toward the face and back out.
// It moves and narrows the camera, so the painters' rays follow: a stroke lands under the tool at every
// zoom. The view never leaves what the unzoomed camera shows.
class SalonZoom : public Behaviour {
   public:
    static constexpr const char* kTypeName = "SalonZoom";
    static void Describe(Fields<SalonZoom>& f);

    Ref<Camera> camera;       // the main camera when not set
    float maxZoom = 2.5f;     // 1 is the scene as laid out
    float buttonStep = 0.5f;  // each press of the button zooms in this much; past maxZoom it goes back to 1
    float wheelStep = 1.15f;  // zoom factor of one wheel notch
    Vector2 focus{288, 600};  // screen point (at zoom 1) the button zooms toward: her face
    // Interface areas over parts of her (the lashes' target over her eyes): moved and scaled with the view.
    std::vector<Ref<GameObject>> followers;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ZoomButton();
    float zoom() const { return zoom_; }
    // Zooms to `z` (clamped to 1..maxZoom) keeping the world point under screen point `at` where it is.
    void ZoomAbout(Vector2 at, float z);

   private:
    Camera* Cam() const;
    // The camera centred on world (x, y) at the current zoom, held inside the unzoomed view.
    void Place(Vector2 centre);
    void MoveFollowers();

    float zoom_ = 1;
    bool based_ = false;
    float baseSize_ = 0;
    Vector3 basePosition_;
    struct Pinch {
        float distance = 0;
        float zoom = 1;
        Vector2 world;  // the world point between the fingers at the start
    };
    std::optional<Pinch> pinch_;
    struct Follower {
        Ref<GameObject> object;
        Vector2 screen;  // its centre at zoom 1
        Vector2 anchoredPosition;
        Vector3 scale;
    };
    std::vector<Follower> followers_;
};

}  // namespace plumage
