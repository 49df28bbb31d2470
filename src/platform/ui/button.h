#pragma once
#include "platform/content/action_list.h"
#include "platform/object/component.h"
#include "platform/ui/graphic.h"

namespace plumage {

template <typename T>
class Fields;

// A clickable control: runs its configured click actions, then the added ones.
// Its target graphic is tinted while pressed or not interactable.
class Button : public Behaviour {
   public:
    static constexpr const char* kTypeName = "Button";
    static void Describe(Fields<Button>& f);

    ActionList onClick;
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // the graphic on this object when not set
    Color pressedColor{0.82f, 0.78f, 0.85f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.55f};

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerClick(PointerEventData&) override;
    void SetInteractable(bool on);
    bool pressed() const { return pressed_; }

    void Awake() override;
    void LateUpdate() override;

   private:
    bool pressed_ = false;
};

}  // namespace plumage
