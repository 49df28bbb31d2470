#pragma once
#include <string>

#include "platform/base/math.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/object/ref.h"
#include "platform/object/routine.h"

namespace plumage {

template <typename T>
class Fields;
class Camera;

// A sticker placed on the photo: drag its picture to move it (its centre stays between the photo's corner
// markers), drag the handle to turn and resize it, tap Delete to remove it. Its controls (children 0..2:
// the frame "Rect", "RotationAndResize", "Delete") show on touch and fade out over about a second.
// Positions are reckoned in the main camera's world units, so the formulas hold on a camera-space canvas.
class Sticker : public Behaviour {
   public:
    static constexpr const char* kTypeName = "Sticker";
    static void Describe(Fields<Sticker>& f);

    Ref<GameObject> dragLimitBL, dragLimitTR;
    Vector3 posToSet;
    float deltaY = 0, deltaX = 0;
    float deltaTouch = 1;
    float newWidth = 0, newHeight = 0;  // unused
    std::string startedDraggingOn;
    Vector2 rectSizeDelta;
    bool alreadyStopped = false;

    bool HandlesPointer() const override { return true; }
    void Start() override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void DeleteSticker();
    void showRectAndButtons();

    // The two gestures for a pointer at screen point `p` (also what the drag handlers call).
    void MoveTo(Vector2 p);
    void TurnAndResizeTo(Vector2 p);
    // World (main camera) position and turn of the sticker.
    Vector3 WorldPosition() const;
    float WorldAngle() const;

   private:
    Routine hideRectAndButtons();
    void SetControlsAlpha(float a);
    void StopFade();
    void StartFade();
    RoutineHandle coro;
};

}  // namespace plumage
