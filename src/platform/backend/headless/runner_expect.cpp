// The runner's checks: `expect ...` lines.
#include "platform/backend/headless/object_json.h"
#include "platform/backend/headless/runner.h"
#include "platform/backend/headless/runner_outcome.h"
#include "platform/base/log.h"
#include "platform/content/scenes.h"
#include "platform/store/prefs.h"
#include "platform/ui/text.h"

namespace plumage {
namespace {

// Escapes nothing, so a value that holds quotes of its own appears raw; the result only goes into
// messages.
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Tells a failed `expect log` how many lines were searched and shows just the newest. The empty
// case has to return first, because back() needs at least one line.
std::string LastLogLines() {
    const auto& lines = Log::Lines();
    if (lines.empty()) return "(the log is empty)";
    std::string out = "(not among the " + std::to_string(lines.size()) +
                      " log lines; the last: " + Quoted(lines.back()) + ")";
    return out;
}

}  // namespace

// Scene, log and sound checks are decided here, the longer ones in their own methods. A check that
// does not hold comes back as Failed (status 1); a missing hook or unusable game state comes back
// as Error (status 2).
AutomationRunner::Outcome AutomationRunner::Expect(const ScriptCommand& c) {
    using K = ScriptCommandKind;
    switch (c.kind) {
        case K::ExpectScene: {
            const std::string actual = Scenes::ActiveName();
            return actual == c.path ? Outcome::Ok()
                                    : Outcome::Failed(c.path, actual.empty() ? "(no scene)" : actual);
        }
        case K::ExpectActive: {
            Outcome failure;
            GameObject* go = Object(c.path, failure);
            if (!go) return failure;
            // Compares the effective state, not the object's own flag. For an object that is on
            // under a parent that is off, `expect active P true` fails with "false (its own flag
            // is on; a parent is inactive)".
            const bool actual = go->activeInHierarchy();
            if (actual == c.flag) return Outcome::Ok();
            std::string why;
            if (go->activeSelf() && !actual) why = " (its own flag is on; a parent is inactive)";
            return Outcome::Failed(c.flag ? "true" : "false", std::string(actual ? "true" : "false") + why);
        }
        case K::ExpectText:
            return ExpectText(c);
        case K::ExpectPref:
        case K::ExpectNoPref:
            return ExpectPref(c);
        case K::ExpectLog:
            return Log::Contains(c.text) ? Outcome::Ok() : Outcome::Failed(Quoted(c.text), LastLogLines());
        case K::ExpectSound:
            // Calling an empty std::function throws, so the hook is tested before use.
            if (!hooks_.soundPlayed) return Outcome::Missing("expect sound", "the audio");
            return hooks_.soundPlayed(c.text) ? Outcome::Ok()
                                              : Outcome::Failed(c.text + " played", "not played");
        case K::ExpectSilent:
            if (!hooks_.soundPlayed) return Outcome::Missing("expect no-sound", "the audio");
            // Asks the same hook as `expect sound`, with the two outcomes swapped.
            return hooks_.soundPlayed(c.text) ? Outcome::Failed(c.text + " silent", "played") : Outcome::Ok();
        case K::ExpectCoins:
            return ExpectCoins(c);
        case K::ExpectHit:
            return ExpectHit(c);
        case K::ExpectPainted:
            return ExpectPainted(c);
        default:
            return Outcome::Error("this command is not known to the runner");
    }
}

AutomationRunner::Outcome AutomationRunner::ExpectText(const ScriptCommand& c) {
    Outcome failure;
    GameObject* go = Object(c.path, failure);
    if (!go) return failure;
    const Text* text = go->GetComponent<Text>();
    // An object without a Text counts as a failed check, not as a script error.
    if (!text) return Outcome::Failed(Quoted(c.text), "(no text on \"" + c.path + "\")");
    const std::string& actual = text->text();
    return actual == c.text ? Outcome::Ok() : Outcome::Failed(Quoted(c.text), Quoted(actual));
}

AutomationRunner::Outcome AutomationRunner::ExpectPref(const ScriptCommand& c) {
    const Prefs::Entry* found = nullptr;
    // `found` points into this vector, so it must stay alive until the messages below are built.
    // Should a key occur twice, the last entry wins.
    const std::vector<Prefs::Entry> all = Prefs::All();
    for (const Prefs::Entry& e : all)
        if (e.key == c.path) found = &e;
    if (c.kind == ScriptCommandKind::ExpectNoPref) {
        if (!found) return Outcome::Ok();
        return Outcome::Failed("no key " + Quoted(c.path), found->type + " " + Quoted(found->value));
    }
    if (!found) return Outcome::Failed(Quoted(c.text), "(no key " + Quoted(c.path) + ")");
    // Values compare as strings whatever the entry's type, so "1" does not match "1.0"; the type
    // is added to the message to help explain a mismatch.
    if (found->value == c.text) return Outcome::Ok();
    return Outcome::Failed(Quoted(c.text), Quoted(found->value) + " (" + found->type + ")");
}

AutomationRunner::Outcome AutomationRunner::ExpectCoins(const ScriptCommand& c) {
    if (!hooks_.gameState) return Outcome::Missing("expect coins", "the game state");
    const Json state = hooks_.gameState();
    // Each test guards the next: the key is looked up only in an object, and its type is read only
    // once the key is known to exist. A null or fractional value is an error, not a failed expect.
    if (!state.is_object() || !state.contains("coins") || !state["coins"].is_number_integer())
        return Outcome::Error("the game state has no whole number \"coins\"");
    const long long actual = state["coins"].get<long long>();
    return actual == c.count ? Outcome::Ok()
                             : Outcome::Failed(std::to_string(c.count), std::to_string(actual));
}

}  // namespace plumage
