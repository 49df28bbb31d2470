#pragma once
#include <functional>

#include "platform/base/math.h"
#include "platform/object/pointer_event.h"
#include "platform/object/ref.h"

namespace plumage {

class Behaviour;
class GameObject;

// Routes the frame's pointer events to interface objects: the top-most raycast
// target receives, and the nearest handler above it takes each kind of event.
class EventSystem {
   public:
    // Drag starts once the pointer has moved this far from the press (pixels).
    inline static float dragThreshold = 10;

    // Consumes the frame's input queue (pointer, text, back key).
    static void Process();
    // Hands the current drag from `from` to the nearest drag handler above it
    // (a list taking over from an entry that does not move); it gets OnBeginDrag now.
    static void PassDragToParent(Behaviour& from, PointerEventData& data);
    // Gets each press that no interface element takes, with the graphic hit there (or nullptr):
    // the scene's colliders (OnMouseDown). Survives Reset.
    inline static std::function<void(Vector2 point, GameObject* uiHit)> unhandledPress;
    // The press in progress ends without a click: a hold that meant something else (a name shown).
    static void CancelClick();
    // The object that the text keys go to, if any.
    static Ref<Behaviour> focused;
    static void Reset();
    // The first behaviour on `go` or above it that takes this kind of event (HandlesPointer,
    // HandlesDrag): the one a press or drag there is handed to.
    using Wants = bool (Behaviour::*)() const;
    static Behaviour* HandlerAbove(GameObject* go, Wants wants);
};

}  // namespace plumage
