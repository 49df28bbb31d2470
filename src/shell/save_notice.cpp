#include "shell/save_notice.h"

#include <filesystem>

#include "platform/content/fields.h"
#include "platform/store/prefs.h"
#include "platform/ui/text.h"

namespace plumage {
namespace {

// The copy the player has already been told about: coming back home must not show it again.
std::filesystem::path& Acknowledged() {
    static std::filesystem::path copy;
    return copy;
}

}  // namespace

void SaveDamageNotice::Describe(Fields<SaveDamageNotice>& f) {
    f.Field("panel", &SaveDamageNotice::panel);
    f.Field("message", &SaveDamageNotice::message);
    f.Operation("Dismiss", &SaveDamageNotice::Dismiss);
}

std::string SaveDamageNotice::MessageFor(const std::string& copy) {
    const std::filesystem::path p(copy);
    return "Your saved game was damaged, so the game started afresh.\nThe damaged copy was kept as\n" +
           p.filename().string() + "\nin " + p.parent_path().string();
}

void SaveDamageNotice::Start() {
    const auto& moved = Prefs::LastMovedAside();
    const bool show = !moved.copy.empty() && moved.copy != Acknowledged();
    if (show && message) message->text = MessageFor(moved.copy.string());
    if (panel) panel->SetActive(show);
}

void SaveDamageNotice::Dismiss() {
    Acknowledged() = Prefs::LastMovedAside().copy;
    if (panel) panel->SetActive(false);
}

}  // namespace plumage
