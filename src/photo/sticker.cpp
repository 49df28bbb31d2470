/*
 * Turns touches on a sticker into moving, turning and resizing, and fades its controls.
 * OnBeginDrag stores the name of the object under the pointer, and OnDrag picks MoveTo or
 * TurnAndResizeTo by that name until OnEndDrag clears it. Both gestures take screen points, do
 * their arithmetic in the main camera's world and then write the transform. A touch stops the fade
 * held in coro and shows the controls; the end of a drag or a click starts a new fade.
 */
#include "photo/sticker.h"

#include <algorithm>
#include <cmath>

#include "platform/content/fields.h"
#include "platform/object/pointer_event.h"
#include "platform/object/rect_transform.h"
#include "platform/object/world.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/view/camera.h"

namespace plumage {
namespace {

// Interface positions are target pixels of the camera that draws them; the formulas work in its world.
Vector3 ToWorld(const Camera* cam, Vector3 pixel) {
    // Without a camera, pixels stand in for world units.
    return cam ? cam->ScreenToWorldPoint({pixel.x, pixel.y, 0}) : pixel;
}
Vector3 ToPixels(const Camera* cam, Vector3 world) {
    if (!cam) return world;
    Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y, 0};
}

// The first matrix column is the local x axis seen in the world; its direction is the turn in
// degrees, -180 to 180.
float AngleOf(const Transform& t) {
    const Matrix4 m = t.LocalToWorld();
    return std::atan2(m.m[1][0], m.m[0][0]) * 57.29578f;
}

}  // namespace

void Sticker::Describe(Fields<Sticker>& f) {
    f.Field("dragLimitBL", &Sticker::dragLimitBL);
    f.Field("dragLimitTR", &Sticker::dragLimitTR);
    f.Field("posToSet", &Sticker::posToSet);
    f.Field("deltaY", &Sticker::deltaY);
    f.Field("deltaX", &Sticker::deltaX);
    f.Field("deltaTouch", &Sticker::deltaTouch);
    f.Field("startedDraggingOn", &Sticker::startedDraggingOn);
    f.Field("rectSizeDelta", &Sticker::rectSizeDelta);
    f.Field("alreadyStopped", &Sticker::alreadyStopped);
    f.Operation("DeleteSticker", &Sticker::DeleteSticker);
}

// Keeps the frame's authored size: resizing multiplies this value, since multiplying the current
// size would compound with every drag event.
void Sticker::Start() {
    if (GameObject* r = gameObject().Find("Rect"))
        if (auto* rt = dynamic_cast<RectTransform*>(&r->transform())) rectSizeDelta = rt->sizeDelta();
    if (auto* img = gameObject().GetComponent<Image>()) img->SetPreserveAspect(true);
}

Vector3 Sticker::WorldPosition() const { return ToWorld(Camera::main(), transform().position()); }
float Sticker::WorldAngle() const { return AngleOf(transform()); }

void Sticker::SetControlsAlpha(float a) {
    // Starts at the children, so the sticker's own picture never fades. Any tint on the controls
    // is replaced by white.
    for (auto& child : gameObject().children()) {
        if (auto* g = child->GetComponent<Image>()) g->SetColor({1, 1, 1, a});
        for (auto& grand : child->children())
            if (auto* g = grand->GetComponent<Image>()) g->SetColor({1, 1, 1, a});
    }
}

void Sticker::StopFade() {
    if (coro.running()) StopRoutine(coro);
    coro = {};
}

// Overwrites the handle, and StopFade reaches only the routine held there, so callers stop the old
// fade first.
void Sticker::StartFade() { coro = StartRoutine(hideRectAndButtons()); }

void Sticker::showRectAndButtons() {
    StopFade();
    SetControlsAlpha(1);
}

Routine Sticker::hideRectAndButtons() {
    // Takes about 20 steps of 0.05 s. The wait comes before the write, so full alpha lasts one
    // step longer, and the clamp catches a last step that rounding takes below 0.
    float a = 1;
    do {
        a -= 0.05f;
        co_await Wait::Seconds(0.05f);
        SetControlsAlpha(std::max(a, 0.0f));
    } while (a > 0);
}

void Sticker::OnBeginDrag(PointerEventData& e) {
    GameObject* under = e.hovered.get();
    startedDraggingOn = under ? under->name : "";
    // A touch on a control's inner picture counts as the control.
    if (under && under->parent() && under->parent() != &gameObject() &&
        under->parent()->parent() == &gameObject())
        startedDraggingOn = under->parent()->name;
    StopFade();
    showRectAndButtons();
}

void Sticker::OnDrag(PointerEventData& e) {
    // Runs once per drag; OnEndDrag clears the flag for the next one.
    if (!alreadyStopped) {
        showRectAndButtons();
        StopFade();
        alreadyStopped = true;
    }
    // The name stored at the start decides, so the gesture stays the same when the pointer slides
    // onto another control. A drag begun on "Delete" matches neither branch.
    if (startedDraggingOn == "Sticker(Clone)" || startedDraggingOn == "Sticker" ||
        startedDraggingOn == gameObject().name)
        MoveTo(e.position);
    else if (startedDraggingOn == "RotationAndResize")
        TurnAndResizeTo(e.position);
}

void Sticker::OnEndDrag(PointerEventData&) {
    startedDraggingOn.clear();
    StopFade();
    StartFade();
    alreadyStopped = false;
}

void Sticker::OnPointerClick(PointerEventData&) {
    showRectAndButtons();
    StopFade();
    StartFade();
}

void Sticker::DeleteSticker() { Destroy(&gameObject()); }

void Sticker::MoveTo(Vector2 p) {
    const Camera* cam = Camera::main();
    const Vector3 w = ToWorld(cam, {p.x, p.y, 0});
    posToSet = {w.x, w.y, 10};
    GameObject* trObj = dragLimitTR.get();
    GameObject* blObj = dragLimitBL.get();
    // The limits apply only when both markers exist. With corners (-2, -3) and (2, 3), a pointer
    // at (5, -4) gives (2, -3).
    if (trObj && blObj) {
        const Vector3 tr = ToWorld(cam, trObj->transform().position());
        const Vector3 bl = ToWorld(cam, blObj->transform().position());
        if (tr.y < posToSet.y) posToSet.y = tr.y;
        if (posToSet.x > tr.x) posToSet.x = tr.x;
        if (posToSet.x < bl.x) posToSet.x = bl.x;
        if (posToSet.y < bl.y) posToSet.y = bl.y;
    }
    Vector3 px = ToPixels(cam, posToSet);
    px.z = transform().position().z;
    if (auto* rt = dynamic_cast<RectTransform*>(&transform()); rt && rt->parent()) {
        // An interface rectangle is placed by its anchored position: move that by the step in its parent.
        const Matrix4 toParent = rt->parent()->WorldToLocal();
        // Subtracting two mapped points cancels the parent's own offset. Under an unturned parent
        // of scale 2, a move of 10 pixels is a step of 5.
        const Vector3 step = toParent.MultiplyPoint(px) - toParent.MultiplyPoint(rt->position());
        rt->SetAnchoredPosition(rt->anchoredPosition() + Vector2{step.x, step.y});
    } else {
        transform().SetPosition(px);
    }
}

void Sticker::TurnAndResizeTo(Vector2 p) {
    const Camera* cam = Camera::main();
    posToSet = ToWorld(cam, {p.x, p.y, 0});
    const Vector3 centre = WorldPosition();
    deltaX = posToSet.x - centre.x;
    deltaY = posToSet.y - centre.y;
    // A pointer at 37 degrees from the centre means no turn. The offset (0.4, 0.3) lies at about
    // 36.9 degrees, so the sticker ends up almost level.
    const float angle = std::atan2(deltaY, deltaX) * 57.29578f - 37;
    const float parentAngle = transform().parent() ? AngleOf(*transform().parent()) : 0;
    transform().SetLocalEulerAngles({0, 0, angle - parentAngle});
    // Twice the distance from the centre is the scale: 0.5 units give 1, and anything beyond 0.875
    // stays at 1.75.
    deltaTouch = std::clamp(2 * std::sqrt(deltaX * deltaX + deltaY * deltaY), 0.9f, 1.75f);
    transform().SetLocalScale({deltaTouch, deltaTouch, 1});
    if (GameObject* r = gameObject().Find("Rect")) {
        const float s = transform().localScale().x;
        // The frame grows by its size, not its scale, so its border keeps its thickness. At 1.5 it
        // gets scale 2/3 and 1.5 times the stored size.
        r->transform().SetLocalScale({1 / s, 1 / s, 1 / s});
        if (auto* rt = dynamic_cast<RectTransform*>(&r->transform()))
            rt->SetSizeDelta(rectSizeDelta * deltaTouch);
    }
    // The sticker's world turn is `angle`, so the opposite local turn keeps these controls level.
    for (const char* upright : {"RotationAndResize", "Delete"})
        if (GameObject* c = gameObject().Find(upright)) c->transform().SetLocalEulerAngles({0, 0, -angle});
}

}  // namespace plumage
