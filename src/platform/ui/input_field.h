#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/content/action_list.h"
#include "platform/input/input.h"
#include "platform/object/component.h"
#include "platform/ui/text.h"

namespace plumage {

template <typename T>
class Fields;

// A one-line text box: a tap focuses it, typed text goes in, Enter ends the edit.
class InputField : public Behaviour {
   public:
    static constexpr const char* kTypeName = "InputField";
    static void Describe(Fields<InputField>& f);

    Ref<Text> textComponent;
    Ref<GameObject> placeholder;  // shown while the text is empty
    int32_t characterLimit = 0;   // 0: no limit (counted in characters, not bytes)
    bool interactable = true;
    ActionList onValueChanged;
    ActionList onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text (cut to the limit) and reports the change.
    void SetText(std::string value);
    // Listeners that receive the new text on every change.
    void AddValueChangedListener(std::function<void(const std::string&)> fn) {
        valueListeners_.push_back(std::move(fn));
    }

    bool HandlesPointer() const override { return true; }
    void OnPointerClick(PointerEventData&) override;
    void OnKey(const InputEvent& e);
    void Deactivate();
    bool focused() const { return focused_; }

    void Start() override { Refresh(); }
    void Update() override;

   private:
    void Refresh();
    std::string text_;
    bool focused_ = false;
    float caretClock_ = 0;
    std::vector<std::function<void(const std::string&)>> valueListeners_;
};

}  // namespace plumage
