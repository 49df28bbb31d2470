#pragma once
#include "platform/base/math.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/object/ref.h"
#include "platform/object/routine.h"

namespace plumage {

template <typename T>
class Fields;

// Drag sideways on its object to turn `rotationObject` about the vertical axis (1.5 pixels a degree, right
// turns negative); on release she turns back to where she stood at the start.
class Rotator : public Behaviour {
   public:
    static constexpr const char* kTypeName = "Rotator";
    static void Describe(Fields<Rotator>& f);

    Ref<GameObject> rotationObject;
    Vector3 startRotation;  // Euler degrees, world
    Vector3 lastMousePos;   // (0, 0, 0) while no drag runs
    float delta = 0;        // the last step, degrees

    bool HandlesPointer() const override { return true; }
    void Start() override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

   private:
    Routine returnToStartRotation();
};

}  // namespace plumage
