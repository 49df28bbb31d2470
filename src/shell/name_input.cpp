#include "shell/name_input.h"

#include "platform/content/fields.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "shell/player_name.h"

namespace plumage {

void NameInput::Describe(Fields<NameInput>& f) {
    f.Field("ok", &NameInput::ok);
    f.Field("input", &NameInput::input);
    f.Field("field", &NameInput::field);
    f.Field("hint", &NameInput::hint);
    f.Operation("ValueChanged", &NameInput::ValueChanged);
}

std::string NameInput::Typed() const {
    if (field) return field->text();
    return input ? input->text : std::string();
}

void NameInput::Tell(const std::string& message) {
    if (hint) hint->text = message;
}

void NameInput::ValueChanged() {
    const std::string typed = Typed();
    const PlayerName::Cleaned cleaned = PlayerName::Clean(typed);
    if (ok) ok->interactable = !cleaned.name.empty();
    Tell(typed.empty() ? std::string() : cleaned.problem);
}

}  // namespace plumage
