/*
 * Tells the player about trouble with the saved game. SaveDamageNotice looks once, at its start,
 * for a copy that Prefs moved aside and shows its panel until dismissed. SaveProblemBanner asks
 * Prefs at each update whether saving is failing and keeps its banner in step. The path of the
 * dismissed copy is held in a static, so it lasts across scenes but not across runs.
 */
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

// Puts the file name and its folder on separate lines: "saves/old.bak" reads as "old.bak" and then
// "in saves".
std::string SaveDamageNotice::MessageFor(const std::string& copy, bool carried) {
    const std::filesystem::path p(copy);
    if (carried)
        return "Your saved game could not be written, so it was copied into a fresh file.\nThe old file was "
               "kept as\n" +
               p.filename().string() + "\nin " + p.parent_path().string();
    return "Your saved game was damaged, so the game started afresh.\nThe damaged copy was kept as\n" +
           p.filename().string() + "\nin " + p.parent_path().string();
}

void SaveDamageNotice::Start() {
    const auto& moved = Prefs::LastMovedAside();
    const bool show = !moved.copy.empty() && moved.copy != Acknowledged();
    if (show && message) message->SetText(MessageFor(moved.copy.string(), moved.carried));
    // Set in both cases, so a panel left active in the scene is hidden when there is nothing to
    // tell.
    if (panel) panel->SetActive(show);
}

void SaveDamageNotice::Dismiss() {
    // Remembers the path, not just that a notice was dismissed, so a different copy moved aside
    // later is still announced at the next start.
    Acknowledged() = Prefs::LastMovedAside().copy;
    if (panel) panel->SetActive(false);
}

}  // namespace plumage

namespace plumage {

void SaveProblemBanner::Describe(Fields<SaveProblemBanner>& f) {
    f.Field("banner", &SaveProblemBanner::banner);
    f.Field("message", &SaveProblemBanner::message);
}

std::string SaveProblemBanner::MessageFor(const std::string& problem) {
    return "Your progress is not being saved; the game keeps trying.\n" + problem;
}

void SaveProblemBanner::Update() {
    const bool failing = Prefs::SaveFailing();
    if (failing && message) {
        std::string text = MessageFor(Prefs::SaveProblem());
        // Compared first, so an unchanged problem does not set the text again at each update.
        if (message->text() != text) message->SetText(std::move(text));
    }
    if (banner && banner->activeSelf() != failing) banner->SetActive(failing);
}

}  // namespace plumage
