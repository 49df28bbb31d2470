/*
 * Keeps the text of a one-line box and shows it, with a blinking caret while focused. Key events
 * edit text_ through SetText, which cuts to the limit, refreshes the label and then tells the
 * listeners. A click sets both focused_ and EventSystem::focused; Submit clears both, while
 * Deactivate by itself clears only the field's own flag.
 */
#include "platform/ui/input_field.h"

#include "platform/base/time.h"
#include "platform/content/fields.h"
#include "platform/object/game_object.h"
#include "platform/ui/event_system.h"

namespace plumage {
namespace {

// Counts the bytes that start a UTF-8 character, skipping continuation bytes (10xxxxxx): the three
// bytes of a euro sign count as one.
size_t CountChars(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Cuts a UTF-8 text after `limit` characters, never inside one.
std::string CutToChars(const std::string& s, size_t limit) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // i is the first byte of the character after the limit, so the cut falls between
            // characters.
            if (n == limit) return s.substr(0, i);
            ++n;
        }
    }
    return s;
}

}  // namespace

void InputField::Describe(Fields<InputField>& f) {
    f.Field("textComponent", &InputField::textComponent);
    f.Field("placeholder", &InputField::placeholder);
    f.Field("characterLimit", &InputField::characterLimit);
    f.Field("interactable", &InputField::interactable);
    f.Field("onValueChanged", &InputField::onValueChanged);
    f.Field("onEndEdit", &InputField::onEndEdit);
    f.Field("text", &InputField::text_);
    f.Operation("SetText", &InputField::SetText);
}

void InputField::SetText(std::string value) {
    if (characterLimit > 0) value = CutToChars(value, static_cast<size_t>(characterLimit));
    // Setting the same text is silent, which also stops a listener that writes the same value back
    // from looping.
    if (value == text_) return;
    text_ = std::move(value);
    Refresh();
    onValueChanged.Invoke();
    for (auto& fn : valueListeners_) fn(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
    if (!interactable) return;
    focused_ = true;
    caretClock_ = 0;
    EventSystem::focused = Ref<Behaviour>(this);
    Refresh();
}

void InputField::OnKey(const InputEvent& e) {
    if (!focused_) return;
    switch (e.kind) {
        case InputEvent::Kind::Text:
            if (characterLimit <= 0 || CountChars(text_) < static_cast<size_t>(characterLimit))
                SetText(text_ + e.text);
            break;
        case InputEvent::Kind::Backspace: {
            if (text_.empty()) break;
            // Steps back over continuation bytes, so a whole character goes and not just its last
            // byte.
            size_t i = text_.size() - 1;
            while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
            SetText(text_.substr(0, i));
            break;
        }
        case InputEvent::Kind::Submit:
            Deactivate();
            if (EventSystem::focused.get() == this) EventSystem::focused = {};
            break;
        default:
            break;
    }
}

void InputField::Deactivate() {
    // A second call does nothing, so onEndEdit fires once for each edit.
    if (!focused_) return;
    focused_ = false;
    Refresh();
    onEndEdit.Invoke();
}

void InputField::Update() {
    if (!focused_) return;
    caretClock_ += Time::unscaledDeltaTime;
    Refresh();
}

void InputField::Refresh() {
    if (placeholder) placeholder->SetActive(text_.empty() && !focused_);
    if (!textComponent) return;
    // A blinking bar shows where typing goes.
    bool caret = focused_ && static_cast<int>(caretClock_ * 2) % 2 == 0;
    // The bar is on for half a second and off for the next: at 0.6 s the clock gives int(1.2) = 1,
    // which is odd, so no bar. It goes into the label only, never into text_.
    textComponent->SetText(text_ + (caret ? "|" : ""));
}

}  // namespace plumage
