#pragma once
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;
class Button;
class Text;
class InputField;

// The name entry panel's guard: the confirm button is pressable only while the field holds a name.
class NameInput : public Behaviour {
   public:
    static constexpr const char* kTypeName = "NameInput";
    static void Describe(Fields<NameInput>& f);

    Ref<Button> ok;
    Ref<Text> input;        // the typed text as shown
    Ref<InputField> field;  // where the typed text lives (the label also shows the caret); optional
    Ref<Text> hint;         // tells the player why a name cannot be confirmed; optional
    bool lookName = false;  // the name of a saved look, not the player's

    void Start() override { ValueChanged(); }
    // Bound to the field's change event.
    void ValueChanged();
    // The text as typed, without the caret.
    std::string Typed() const;
    void Tell(const std::string& message);
};

}  // namespace plumage
