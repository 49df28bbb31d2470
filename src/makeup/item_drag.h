#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/math.h"
#include "platform/content/action_list.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/object/routine.h"

namespace plumage {

template <typename T>
class Fields;
class Collider2D;
class GameObject;
class ScrollRect;
class TargetConditionBase;

// An interface element pulled out of a scrolling list and dragged over the scene (a brush, a lipstick):
// while it stays in its list the drag scrolls the list; past a sideways threshold it follows the
// pointer. Its target areas (2D triggers with a TargetConditionBase) decide when it is done.
class ItemDrag : public Behaviour {
   public:
    static constexpr const char* kTypeName = "ItemDrag";
    static void Describe(Fields<ItemDrag>& f);

    bool isDraggable = true;
    int32_t targetsToBeDone = 0;
    std::vector<Ref<Collider2D>> targets;
    bool lepring = false;
    float draggingSpeed = 0;
    bool backToStartPosition = false;
    bool scaleWhenGrabbed = false;
    Vector3 scaleVector{1, 1, 1};
    bool resizeWhenGrabbed = false;
    Vector2 resizeVector;
    bool rotateWenGrabbed = false;
    Vector3 rotationVector;  // Euler degrees
    Vector2 offsetVector;    // from the pointer, in units of 50 screen pixels
    ActionList itemDone, onBeginDrag, onEndDrag, onTriggerEnter;

    void Start() override;
    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    void OnApplicationPause(bool paused) override;
    void Update() override;

    int GetCurrentTargetIndex() const { return currentTargetIndex; }
    void DecreseTargetsToBeDone();
    // Listener of the current target's event_TargetDone.
    void TargetDone(TargetConditionBase& condition);

    bool pickedUp() const { return startedDraging; }
    int32_t doneCount() const { return targetsDone; }

   private:
    void BeginDragStep(Vector2 pointer);
    void EndDragStep(PointerEventData* data);
    void Follow(Vector2 pointer);
    void Ease();  // one smoothing step toward targetMovePosition
    void ReturnToStart();
    void Disconnect();
    void ElementDone();
    // Under `parent` with the world position kept.
    void Reparent(GameObject* parent);
    Routine StayC();
    Routine RubC();
    Routine ReturnC();
    Routine DoneC();

    Ref<GameObject> startParent;
    Vector3 startPos, startScale, startRot;
    Vector2 startDeltaSize;
    Vector3 targetMovePosition;
    bool onTargetPlace = false;
    Vector3 lastFramePointerPos, currentPointerPos;
    Vector2 dragStartPointer_;  // where this drag began: the pick-up threshold's origin
    Vector3 topLimit;
    Ref<TargetConditionBase> currentTarget;
    int32_t currentTargetIndex = -1;
    int32_t targetsDone = 0;
    RoutineHandle lastRoutine;
    bool startedDraging = false, beginDragInvoked = false, begidDragScrollInvoked = false;
    bool following_ = false;  // a target to move to was set since the pick-up
    Ref<ScrollRect> list_;    // found at start: after pick-up the element is no longer inside it
};

}  // namespace plumage
