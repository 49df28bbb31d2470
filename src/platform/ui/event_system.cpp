/*
 * Turns queued input events into press, drag, click and key calls on behaviours. Down() picks a
 * press handler and a drag handler separately and keeps both in one shared PointerState until
 * Up(). Move() settles between them once the pointer has travelled far enough, and Up() delivers
 * the click and the end of the drag. Text keys bypass that state and go to `focused`.
 */
#include "platform/ui/event_system.h"

#include "platform/input/input.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_tree.h"

namespace plumage {

Ref<Behaviour> EventSystem::focused;

namespace {

struct PointerState {
    bool down = false;
    bool eligibleForClick = false;
    Ref<Behaviour> press;
    Ref<Behaviour> drag;
    PointerEventData data;
};

PointerState& P() {
    static PointerState s;
    return s;
}

GameObject* HitObject(Vector2 p) {
    Graphic* g = RaycastUi(p);
    return g ? &g->gameObject() : nullptr;
}

void Down(Vector2 p) {
    PointerState& s = P();
    s.data = PointerEventData{};
    s.data.position = s.data.pressPosition = p;
    GameObject* hit = HitObject(p);
    s.data.hovered = Ref<GameObject>(hit);
    s.press = Ref<Behaviour>(EventSystem::HandlerAbove(hit, &Behaviour::HandlesPointer));
    s.drag = Ref<Behaviour>(EventSystem::HandlerAbove(hit, &Behaviour::HandlesDrag));
    s.down = true;
    s.eligibleForClick = true;
    // A press elsewhere ends typing into the focused field.
    if (EventSystem::focused && s.press.get() != EventSystem::focused.get()) {
        if (auto* f = dynamic_cast<InputField*>(EventSystem::focused.get())) f->Deactivate();
        EventSystem::focused = {};
    }
    if (s.press) {
        s.data.pointerPress = Ref<GameObject>(&s.press->gameObject());
        s.press->OnPointerDown(s.data);
    } else if (!s.drag && EventSystem::unhandledPress) {
        EventSystem::unhandledPress(p, hit);
    }
}

void Move(Vector2 p) {
    PointerState& s = P();
    if (!s.down) return;
    s.data.delta = p - s.data.position;
    s.data.position = p;
    // Measured from the press, not the last move: with a threshold of 10, three moves of 4 pixels
    // to the right give 4, 8 and 12, so the third starts the drag.
    if (!s.data.dragging && (p - s.data.pressPosition).Length() >= EventSystem::dragThreshold) {
        s.data.dragging = true;
        // A press that turns into someone else's drag is no click.
        if (s.press && s.press.get() != s.drag.get()) {
            // Up() cannot reach this handler once `press` is cleared, so its release is sent now.
            // With no drag handler `s.drag` is null and differs too, so a plain button also loses
            // its click here.
            s.press->OnPointerUp(s.data);
            s.eligibleForClick = false;
            s.press = {};
        }
        if (s.drag) {
            s.data.pointerDrag = Ref<GameObject>(&s.drag->gameObject());
            s.drag->OnBeginDrag(s.data);
        }
    }
    if (s.data.dragging && s.drag) s.drag->OnDrag(s.data);
}

void Up(Vector2 p) {
    PointerState& s = P();
    if (!s.down) return;
    // A release may come at a new position with no move before it; going through Move() lets a
    // fast swipe still begin its drag or lose its click.
    if (p.x != s.data.position.x || p.y != s.data.position.y) Move(p);
    s.data.position = p;
    s.down = false;
    if (s.press) {
        s.press->OnPointerUp(s.data);
        Behaviour* under = EventSystem::HandlerAbove(HitObject(p), &Behaviour::HandlesPointer);
        if (s.eligibleForClick && under == s.press.get()) s.press->OnPointerClick(s.data);
    }
    if (s.data.dragging && s.drag) s.drag->OnEndDrag(s.data);
    s.press = {};
    s.drag = {};
}

}  // namespace

Behaviour* EventSystem::HandlerAbove(GameObject* go, Wants wants) {
    // The search starts at `go` itself and skips disabled behaviours; a null `go` gives null.
    for (GameObject* g = go; g; g = g->parent())
        for (auto& c : g->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled() && (b->*wants)())
                return b;
    return nullptr;
}

void EventSystem::Process() {
    for (const InputEvent& e : Input::Take()) {
        switch (e.kind) {
            case InputEvent::Kind::PointerDown:
                Down(e.position);
                break;
            case InputEvent::Kind::PointerMove:
                Move(e.position);
                break;
            case InputEvent::Kind::PointerUp:
                Up(e.position);
                break;
            case InputEvent::Kind::Text:
            case InputEvent::Kind::Backspace:
            case InputEvent::Kind::Submit:
                if (auto* f = dynamic_cast<InputField*>(focused.get())) f->OnKey(e);
                break;
            case InputEvent::Kind::KeyBack:
                break;  // read by the game through Input::backPressed
            default:
                break;  // the wheel and a second finger are read through Input
        }
    }
}

// The handler still gets its OnPointerUp, and the next Down() allows clicks again.
void EventSystem::CancelClick() { P().eligibleForClick = false; }

void EventSystem::PassDragToParent(Behaviour& from, PointerEventData& data) {
    PointerState& s = P();
    GameObject* parent = from.gameObject().parent();
    Behaviour* next = EventSystem::HandlerAbove(parent, &Behaviour::HandlesDrag);
    // Only the drag's current holder can pass it on. When called from OnBeginDrag, the OnDrag that
    // ends the same Move() already goes to `next`.
    if (s.drag.get() == &from) {
        s.drag = Ref<Behaviour>(next);
        if (next) {
            data.pointerDrag = Ref<GameObject>(&next->gameObject());
            next->OnBeginDrag(data);
        }
    }
}

void EventSystem::Reset() {
    // Sends no OnPointerUp or OnEndDrag; moves and releases are then ignored until a new press.
    P() = PointerState{};
    focused = {};
}

}  // namespace plumage
