/*
 * Turns pointer calls into a pressed state, a click and a tint. Down and up only set `pressed_`;
 * the actions run on the separate click call, which checks `interactable` again, so a button
 * disabled while held runs nothing.
 */
#include "platform/ui/button.h"

#include "platform/content/fields.h"
#include "platform/object/game_object.h"

namespace plumage {

void Button::Describe(Fields<Button>& f) {
    f.Field("onClick", &Button::onClick);
    f.Field("interactable", &Button::interactable);
    f.Field("targetGraphic", &Button::targetGraphic);
    f.Field("pressedColor", &Button::pressedColor);
    f.Field("disabledColor", &Button::disabledColor);
    f.Operation("SetInteractable", &Button::SetInteractable);
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = Ref<Graphic>(gameObject().GetComponent<Graphic>());
}

void Button::OnPointerDown(PointerEventData&) { pressed_ = interactable; }
void Button::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Button::OnPointerClick(PointerEventData&) {
    if (interactable) onClick.Invoke();
}

void Button::SetInteractable(bool on) {
    interactable = on;
    // Without this, a button disabled while held and enabled again before release would return in
    // its pressed colour.
    if (!on) pressed_ = false;
}

// The tint follows the state every frame, so content may change `interactable` directly.
void Button::LateUpdate() {
    if (!targetGraphic) return;
    targetGraphic->SetStateTint(!interactable ? disabledColor : pressed_ ? pressedColor : Color::White());
}

}  // namespace plumage
