/*
 * Drives an element from its scrolling list onto its targets and back. Pointer events scroll the
 * list until a sideways threshold is passed; from then on the element hangs under the canvas and
 * follows the pointer, at once or smoothed. Trigger events connect it to one target at a time,
 * whose condition runs once, on every fixed step or on rubbing, and reports back through
 * TargetDone. When the finished targets equal the required number, the element is switched off and
 * itemDone fires a second later. Start must run first, because it saves the place and look that
 * the return restores.
 */
#include "makeup/item_drag.h"

#include <algorithm>
#include <cmath>

#include "makeup/target_condition.h"
#include "platform/base/log.h"
#include "platform/base/screen.h"
#include "platform/base/time.h"
#include "platform/content/fields.h"
#include "platform/input/input.h"
#include "platform/object/game_object.h"
#include "platform/object/pointer_event.h"
#include "platform/object/rect_transform.h"
#include "platform/object/world.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/ui/scroll_rect.h"
#include "platform/view/camera.h"

namespace plumage {
namespace {

// Gives the rect only when the parent has one too, since anchors are measured against a parent
// rect. In all other cases the result is null and callers use the plain local position.
RectTransform* LaidOut(Transform& t) {
    auto* rt = dynamic_cast<RectTransform*>(&t);
    const GameObject* parent = t.gameObject().parent();
    return rt && parent && dynamic_cast<const RectTransform*>(&parent->transform()) ? rt : nullptr;
}

// An interface element's local position is its anchored position (and depth).
Vector3 LocalPos(Transform& t) {
    if (RectTransform* rt = LaidOut(t))
        return {rt->anchoredPosition().x, rt->anchoredPosition().y, t.localPosition().z};
    return t.localPosition();
}

void SetLocalPos(Transform& t, Vector3 p) {
    if (RectTransform* rt = LaidOut(t)) rt->SetAnchoredPosition({p.x, p.y});
    // For a laid-out element x and y are read back after the anchored position is set, so this
    // call changes only the depth.
    t.SetLocalPosition(LaidOut(t) ? Vector3{t.localPosition().x, t.localPosition().y, p.z} : p);
}

// The world point is first turned into the parent's space; without a parent, world and local are
// the same.
void SetWorldPos(Transform& t, Vector3 world) {
    const GameObject* parent = t.gameObject().parent();
    const Vector3 local = parent ? parent->transform().WorldToLocal().MultiplyPoint(world) : world;
    if (RectTransform* rt = LaidOut(t)) {
        // The laid-out origin less the anchored position is where the anchors put it.
        const Vector3 origin = rt->LocalMatrix().MultiplyPoint({});
        // If the origin lies at x 150 with an anchored x of 50, the anchors sit at 100, so a
        // wanted local x of 120 becomes an anchored x of 20.
        rt->SetAnchoredPosition({local.x - (origin.x - rt->anchoredPosition().x),
                                 local.y - (origin.y - rt->anchoredPosition().y)});
        t.SetLocalPosition({t.localPosition().x, t.localPosition().y, local.z});
    } else {
        t.SetLocalPosition(local);
    }
}

float Distance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// The quoted names are separate from the C++ ones: renaming a member leaves its string as it is,
// odd spellings included.
void ItemDrag::Describe(Fields<ItemDrag>& f) {
    f.Field("isDraggable", &ItemDrag::isDraggable);
    f.Field("targetsToBeDone", &ItemDrag::targetsToBeDone);
    f.Field("targets", &ItemDrag::targets);
    f.Field("lepring", &ItemDrag::lepring);
    f.Field("draggingSpeed", &ItemDrag::draggingSpeed);
    f.Field("backToStartPosition", &ItemDrag::backToStartPosition);
    f.Field("scaleWhenGrabbed", &ItemDrag::scaleWhenGrabbed);
    f.Field("scaleVector", &ItemDrag::scaleVector);
    f.Field("resizeWhenGrabbed", &ItemDrag::resizeWhenGrabbed);
    f.Field("resizeVector", &ItemDrag::resizeVector);
    f.Field("rotateWenGrabbed", &ItemDrag::rotateWenGrabbed);
    f.Field("rotationVector", &ItemDrag::rotationVector);
    f.Field("offsetVector", &ItemDrag::offsetVector);
    f.Field("itemDone", &ItemDrag::itemDone);
    f.Field("onBeginDrag", &ItemDrag::onBeginDrag);
    f.Field("onEndDrag", &ItemDrag::onEndDrag);
    f.Field("onTriggerEnter", &ItemDrag::onTriggerEnter);
    f.Operation("DecreseTargetsToBeDone", &ItemDrag::DecreseTargetsToBeDone);
}

void ItemDrag::Start() {
    Transform& t = transform();
    // Saved in the parent's space, as anchored position for a laid-out element, so it has meaning
    // only under startParent.
    startPos = LocalPos(t);
    startParent = Ref<GameObject>(gameObject().parent());
    startScale = t.localScale();
    if (auto* rt = dynamic_cast<RectTransform*>(&t)) startDeltaSize = rt->sizeDelta();
    startRot = t.localEulerAngles();
    targetsDone = 0;
    // element -> entry -> content -> viewport -> scroll view
    GameObject* up = &gameObject();
    // With fewer than four ancestors, or no ScrollRect on the fourth, list_ stays empty: drags
    // scroll nothing, but pick-up still works.
    for (int i = 0; i < 4 && up; ++i) up = up->parent();
    if (up) list_ = Ref<ScrollRect>(up->GetComponent<ScrollRect>());
    GameObject* limit = World::Instance().Find("Canvas/TopLimit");
    if (!limit) {
        Log::Error("There is no 'TopLimit' game object on the scene!");
        return;
    }
    topLimit = limit->transform().position();
}

void ItemDrag::OnBeginDrag(PointerEventData& data) {
    dragStartPointer_ = data.position;
    BeginDragStep(data.position);
}

// Does its work once per pick-up, and only after OnDrag has set startedDraging; the call from
// OnBeginDrag normally returns at once. With isDraggable off, onBeginDrag still fires but the
// element keeps its size and parent.
void ItemDrag::BeginDragStep(Vector2 pointer) {
    if (!startedDraging || beginDragInvoked) return;
    onBeginDrag.Invoke();
    if (!isDraggable) return;
    Transform& t = transform();
    if (scaleWhenGrabbed) t.SetLocalScale(scaleVector);
    if (resizeWhenGrabbed)
        if (auto* rt = dynamic_cast<RectTransform*>(&t)) rt->SetSize(resizeVector);
    if (rotateWenGrabbed) t.SetLocalEulerAngles(rotationVector);
    if (GameObject* canvas = World::Instance().Find("Canvas")) Reparent(canvas);
    beginDragInvoked = true;
    // Gives RubC a first position to compare with.
    lastFramePointerPos = {pointer.x, pointer.y, 0};
}

void ItemDrag::OnDrag(PointerEventData& data) {
    if (!startedDraging) {
        // The list gets the first move as the start of its drag and later ones as its
        // continuation.
        if (ScrollRect* list = list_.get()) {
            if (!begidDragScrollInvoked)
                list->OnBeginDrag(data);
            else
                list->OnDrag(data);
        }
        begidDragScrollInvoked = true;
        // Only sideways travel counts, so scrolling up and down never picks the element up. On a
        // screen 1000 pixels wide it takes more than 225 pixels from where the drag began, in
        // either direction.
        if (std::abs(dragStartPointer_.x - data.position.x) > 0.225f * float(Screen::width)) {
            startedDraging = true;
            following_ = false;
            // The list's own drag ends here, before BeginDragStep moves the element out of it.
            // Following starts with the next move.
            if (ScrollRect* list = list_.get()) list->OnEndDrag(data);
            BeginDragStep(data.position);
        }
        return;
    }
    if (isDraggable) Follow(data.position);
}

void ItemDrag::Follow(Vector2 pointer) {
    // A pointer at (300, 400) with an offset of (1, 2) aims at (350, 500).
    const Vector2 screen{pointer.x + 50 * offsetVector.x, pointer.y + 50 * offsetVector.y};
    Vector3 p{screen.x, screen.y, 0};
    // Interface elements live in screen pixels; a world element goes through the camera.
    if (!dynamic_cast<RectTransform*>(&transform()))
        if (Camera* cam = Camera::main()) p = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    // The height is capped at the TopLimit object's, while x is left free. The depth is fixed at
    // 90.
    targetMovePosition = {p.x, std::min(p.y, topLimit.y), 90};
    if (!lepring) {
        SetWorldPos(transform(), targetMovePosition);
        return;
    }
    following_ = true;
    Ease();
}

void ItemDrag::Update() {
    // Smoothing goes on between pointer moves, so the element arrives where the pointer stopped.
    if (following_ && startedDraging && isDraggable && lepring) Ease();
}

void ItemDrag::Ease() {
    // A share of the way per frame from the frame's time, as the return to the start place does: the
    // time since the game started would make the smoothing vanish after a second or two of play.
    const Vector3 now = transform().position();
    // A speed of 15 and a frame of 0.02 seconds give 0.2, a fifth of the remaining way. The clamp
    // keeps a long frame from overshooting the target.
    const float k = std::clamp(draggingSpeed * Time::deltaTime / 1.5f, 0.0f, 1.0f);
    Vector3 next = now + (targetMovePosition - now) * k;
    // Each step covers only a share of the rest, so without this snap the element would creep
    // toward the target without quite landing.
    if (Distance(next, targetMovePosition) < 0.2f) next = targetMovePosition;
    SetWorldPos(transform(), next);
}

void ItemDrag::OnEndDrag(PointerEventData& data) { EndDragStep(&data); }

// A pause ends the drag as a release would, but there is no pointer event to pass to the list.
void ItemDrag::OnApplicationPause(bool paused) {
    if (paused) EndDragStep(nullptr);
}

void ItemDrag::EndDragStep(PointerEventData* data) {
    if (startedDraging) {
        // Fires before the flags are cleared, so listeners still see pickedUp() as true.
        onEndDrag.Invoke();
        if (backToStartPosition) {
            ReturnToStart();
        } else if (startParent) {
            // Back under its old parent but left where it was dropped, with the grabbed scale,
            // size and rotation kept.
            Reparent(startParent.get());
        } else {
            // Its list entry was cleaned away while it was carried: nothing to go back to.
            World::Instance().Destroy(&gameObject());
        }
        startedDraging = false;
        following_ = false;
        beginDragInvoked = false;
    }
    begidDragScrollInvoked = false;
    if (data)
        if (ScrollRect* list = list_.get()) list->OnEndDrag(*data);
}

void ItemDrag::Reparent(GameObject* parent) {
    // Must be read before SetParent, because the same local values mean another place under a new
    // parent.
    const Vector3 world = transform().position();
    gameObject().SetParent(parent);
    SetWorldPos(transform(), world);
}

// Puts the element back under its first parent, undoes the changes made at pick-up and lets
// ReturnC glide it home. If that parent is gone, the element is destroyed instead.
void ItemDrag::ReturnToStart() {
    GameObject* parent = startParent.get();
    if (!parent || parent->destroyed()) {
        World::Instance().Destroy(&gameObject());
        return;
    }
    // Comes before the rest because the saved position, scale and rotation are relative to this
    // parent.
    Reparent(parent);
    Transform& t = transform();
    if (scaleWhenGrabbed) t.SetLocalScale(startScale);
    if (resizeWhenGrabbed)
        if (auto* rt = dynamic_cast<RectTransform*>(&t)) rt->SetSizeDelta(startDeltaSize);
    if (rotateWenGrabbed) t.SetLocalEulerAngles(startRot);
    StartRoutine(ReturnC());
}

Routine ItemDrag::ReturnC() {
    co_await Wait::FixedStep();
    for (;;) {
        Transform& t = transform();
        const Vector3 now = LocalPos(t);
        // With a step of 0.02 seconds the share is 0.4: from 100 units away, 60 remain after one
        // step and 36 after two. It takes 13 steps to come within 0.2, where the position is set
        // exactly.
        SetLocalPos(t, now + (startPos - now) * std::clamp(Time::deltaTime * 30 / 1.5f, 0.0f, 1.0f));
        if (Distance(LocalPos(t), startPos) < 0.2f) {
            SetLocalPos(t, startPos);
            co_return;
        }
        co_await Wait::FixedStep();
    }
}

// onTriggerEnter fires for every collider touched, listed or not; only those in targets go on to
// be connected.
void ItemDrag::OnTriggerEnter2D(Collider2D* other) {
    onTriggerEnter.Invoke();
    Log::Write("Colission: " + gameObject().name + " " +
               (other ? other->gameObject().name : std::string("?")));
    auto it = std::find_if(targets.begin(), targets.end(),
                           [other](const Ref<Collider2D>& t) { return t.get() == other; });
    if (!other || it == targets.end()) return;
    // A new target replaces the current one only after leaving it properly.
    Disconnect();
    currentTargetIndex = int32_t(it - targets.begin());
    // If this is missing, the previous target has already been let go, so currentTarget is empty
    // and the later exit is ignored.
    TargetConditionBase* condition = other->gameObject().GetComponent<TargetConditionBase>();
    if (!condition) {
        Log::Error("You are missing a TargetCondition component");
        return;
    }
    currentTarget = Ref<TargetConditionBase>(condition);
    // Registered before the condition first runs, so a target that finishes within that very call
    // is still counted.
    condition->AddDoneListener(this);
    switch (condition->effectTriggerEnum) {
        case EEffectTriggerEnum::OnTriggerEnter:
            condition->TargetCondition();
            break;
        case EEffectTriggerEnum::OnTriggerStay:
            // Set before the routine starts, since its loop ends as soon as this is false.
            onTargetPlace = true;
            StopRoutine(lastRoutine);
            lastRoutine = StartRoutine(StayC());
            break;
        case EEffectTriggerEnum::OnRub:
            Log::Write("OnRub switch");
            onTargetPlace = true;
            StopRoutine(lastRoutine);
            lastRoutine = StartRoutine(RubC());
            break;
        default:
            Log::Write("EffectTriggerEnum type not handeled");
    }
}

void ItemDrag::OnTriggerExit2D(Collider2D* other) {
    if (currentTargetIndex < 0 || currentTargetIndex >= int32_t(targets.size())) return;
    // Only the current target's exit matters. If areas A and B overlap, entering B has already
    // disconnected A, so leaving A afterwards must not stop B.
    if (targets[size_t(currentTargetIndex)].get() != other || !currentTarget) return;
    currentTarget->TargetEffects_Stop();
    Disconnect();
}

// Ends the link with the current target: its polling routine, its listener and the reference.
// Calling it without a target does nothing. It does not stop the target's effects, which
// OnTriggerExit2D does beforehand.
void ItemDrag::Disconnect() {
    TargetConditionBase* condition = currentTarget.get();
    if (!condition) return;
    Log::Write("DisconnectFromTarget");
    onTargetPlace = false;
    StopRoutine(lastRoutine);
    condition->RemoveDoneListener(this);
    currentTarget = {};
}

// Runs the condition once per fixed step, so its pace does not depend on the frame rate.
// Disconnect ends it by clearing onTargetPlace as well as by stopping the routine.
Routine ItemDrag::StayC() {
    while (onTargetPlace) {
        if (TargetConditionBase* c = currentTarget.get()) {
            c->TargetCondition();
            Log::Write("TriggerStay: " + c->gameObject().name);
        }
        co_await Wait::FixedStep();
    }
    co_await Wait::NextFrame();
}

Routine ItemDrag::RubC() {
    while (onTargetPlace) {
        const Vector2 p = Input::pointerPosition();
        currentPointerPos = {p.x, p.y, 0};
        const float dx = lastFramePointerPos.x - p.x, dy = lastFramePointerPos.y - p.y;
        // The squared distance is compared, so the pointer must move more than about 0.7 pixels
        // between steps: (1, 0) counts, while (0.5, 0.5) gives exactly 0.5 and does not. A pointer
        // held still makes no progress.
        if (dx * dx + dy * dy > 0.5f)
            if (TargetConditionBase* c = currentTarget.get()) {
                c->TargetCondition();
                Log::Write("Rubbing: " + c->gameObject().name);
            }
        lastFramePointerPos = currentPointerPos;
        co_await Wait::FixedStep();
    }
}

void ItemDrag::TargetDone(TargetConditionBase& condition) {
    Log::Write("Target done");
    // A target with countTarget off is disconnected like the others but does not add to the total.
    if (condition.countTarget) targetsDone += 1;
    Disconnect();
    if (targetsToBeDone == targetsDone) ElementDone();
}

// Lowers the goal rather than raising the count: with two targets done out of three, one call
// makes the goal two and finishes the element.
void ItemDrag::DecreseTargetsToBeDone() {
    targetsToBeDone -= 1;
    if (targetsToBeDone == targetsDone) ElementDone();
}

void ItemDrag::ElementDone() {
    Log::Write("Item is done: " + gameObject().name);
    // With collider and body off, the element sets off no more targets on its way back.
    if (auto* c = gameObject().GetComponent<Collider2D>()) c->SetEnabled(false);
    if (auto* body = gameObject().GetComponent<Rigidbody2D>()) body->SetSimulated(false);
    // Stops the element following a pointer that is still down; the release still goes through
    // EndDragStep.
    isDraggable = false;
    if (backToStartPosition) ReturnToStart();
    Log::Write("crtn started");
    StartRoutine(DoneC());
}

Routine ItemDrag::DoneC() {
    // The wait runs alongside the return glide, and itemDone does not check whether the glide has
    // ended.
    co_await Wait::Seconds(1);
    itemDone.Invoke();
}

}  // namespace plumage
