/*
 * Checks the typed name at the start and on each change, then sets whether the confirm button can
 * be pressed and what the hint says. ValueChanged reads the text through Typed and cleans it by
 * the rules for a look or for a player.
 */
#include "shell/name_input.h"

#include "core/saved_looks.h"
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
    f.Field("lookName", &NameInput::lookName);
    f.Operation("ValueChanged", &NameInput::ValueChanged);
}

std::string NameInput::Typed() const {
    if (field) return field->text();
    return input ? input->text() : std::string();
}

void NameInput::Tell(const std::string& message) {
    if (hint) hint->SetText(message);
}

void NameInput::ValueChanged() {
    const std::string typed = Typed();
    std::string name, problem;
    if (lookName) {
        SavedLooks::Cleaned cleaned = SavedLooks::CleanName(typed);
        name = std::move(cleaned.name);
        problem = std::move(cleaned.problem);
    } else {
        PlayerName::Cleaned cleaned = PlayerName::Clean(typed);
        name = std::move(cleaned.name);
        problem = std::move(cleaned.problem);
    }
    // A problem alone does not block the button: a player name of 20 letters is cut to 16 and can
    // be confirmed.
    if (ok) ok->interactable = !name.empty();
    // An empty field shows no hint, although cleaning reports a problem for it; a field of spaces
    // does.
    Tell(typed.empty() ? std::string() : problem);
}

}  // namespace plumage
