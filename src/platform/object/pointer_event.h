#pragma once
#include "platform/base/math.h"
#include "platform/object/ref.h"

namespace plumage {

class GameObject;

// What a pointer handler learns about the pointer (screen pixels, origin bottom-left).
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;       // current
    Vector2 delta;          // since the previous move
    Vector2 pressPosition;  // where it went down
    bool dragging = false;
    bool used = false;             // a handler may set this to stop the event travelling on
    Ref<GameObject> pointerPress;  // object that received the down
    Ref<GameObject> pointerDrag;   // object that receives the drag
    Ref<GameObject> hovered;       // top-most raycast target under the pointer
};

}  // namespace plumage
