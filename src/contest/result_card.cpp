/*
 * Turns the effort counts behind a contest look into a sentence and fades it in on a card.
 * EffortSummary::Current takes a snapshot of the shared counters, and ExplainResult words it from
 * that snapshot and the place alone. ResultCard::Show writes the words and starts the fade by
 * setting shown_ to 0; Update then raises the opacity until the result message closes, which hides
 * the card and sets shown_ back to -1.
 */
#include "contest/result_card.h"

#include <algorithm>
#include <vector>

#include "core/effort_tally.h"
#include "core/global_variables.h"
#include "platform/base/log.h"
#include "platform/base/time.h"
#include "platform/content/fields.h"
#include "platform/object/game_object.h"
#include "platform/object/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace plumage {
namespace {

// The counter that wins first place (the contest's own table).
constexpr int kFirstPlaceCounter = 5;

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        // The last part is joined with "and", the earlier ones with commas: "a, b and c".
        if (i > 0) out += i + 1 == parts.size() ? " and " : ", ";
        out += parts[i];
    }
    return out;
}

// `more` goes between number and noun and brings its own leading space: Kinds(1, " more") gives "1
// more kind of make-up".
std::string Kinds(int n, const char* more) {
    return std::to_string(n) + more + (n == 1 ? " kind of make-up" : " kinds of make-up");
}

// "a new dress", "2 new dresses".
std::string Piece(int n, const char* one, const char* many) {
    return n == 1 ? one : std::to_string(n) + " " + many;
}

std::vector<std::string> Used(const EffortSummary& e) {
    std::vector<std::string> parts;
    if (e.stylist) parts.emplace_back("the stylist's outfit");
    if (e.makeUp > 0) parts.push_back(Kinds(e.makeUp, ""));
    if (e.dress > 0) parts.push_back(Piece(e.dress, "a new dress", "new dresses"));
    if (e.skirt > 0) parts.push_back(Piece(e.skirt, "a new skirt", "new skirts"));
    if (e.pants > 0) parts.push_back(Piece(e.pants, "new pants", "pairs of new pants"));
    if (e.shirt > 0) parts.push_back(Piece(e.shirt, "a new top", "new tops"));
    if (e.shoes > 0) parts.push_back(Piece(e.shoes, "new shoes", "pairs of new shoes"));
    // Hair has one fixed phrase, whatever its count.
    if (e.hair > 0) parts.emplace_back("a new hairstyle");
    return parts;
}

// What to add for first place: `need` more counted steps, a hairstyle and a dress before more make-up.
std::vector<std::string> Tips(const EffortSummary& e, int need) {
    // With need 3, no hairstyle, no garment and no make-up, this gives a hairstyle, a new dress
    // and "some make-up". Each tip uses up one step, and make-up takes all that remain.
    std::vector<std::string> tips;
    if (need > 0 && e.hair == 0 && e.hairCanCount) tips.emplace_back("a hairstyle"), --need;
    if (need > 0 && e.garments() == 0) tips.emplace_back("a new dress"), --need;
    if (need > 0) {
        if (e.makeUp > 0)
            tips.push_back(Kinds(need, " more"));
        else
            tips.push_back(need == 1 ? std::string("some make-up") : Kinds(need, ""));
    }
    return tips;
}

}  // namespace

EffortSummary EffortSummary::Current() {
    EffortSummary e;
    e.counter = GlobalVariables::itemsUsed;
    e.makeUp = EffortTally::Of(EffortKind::MakeUp);
    e.dress = EffortTally::Of(EffortKind::Dress);
    e.pants = EffortTally::Of(EffortKind::Pants);
    e.skirt = EffortTally::Of(EffortKind::Skirt);
    e.shirt = EffortTally::Of(EffortKind::Shirt);
    e.shoes = EffortTally::Of(EffortKind::Shoes);
    e.hair = EffortTally::Of(EffortKind::Hair);
    e.stylist = EffortTally::Of(EffortKind::Stylist) > 0;
    e.hairCanCount = !GlobalVariables::chosenHair;
    // If some step reached the counter but not the tally, the two differ and the kinds cannot be
    // trusted to explain the place.
    e.known = EffortTally::Expected() == e.counter;
    return e;
}

std::string ExplainResult(const EffortSummary& e, int place) {
    // At least 1, so that Tips returns something to join even when the counter has reached 5
    // without first place: 5 - 7 = -2 becomes 1.
    const int need = std::max(1, kFirstPlaceCounter - e.counter);
    if (!e.known) {
        const int n = std::max(0, e.counter);
        std::string s =
            "Your look counted " + std::to_string(n) + (n == 1 ? " styling step." : " styling steps.");
        if (place == 1) return s + " That is a lot: first place!";
        return s + " Add " + std::to_string(need) + " more for first place: make-up, clothes or a hairstyle!";
    }
    // Two kinds of make-up and one dress, with counter 3 and hair still open, read: "You used 2
    // kinds of make-up and a new dress. Try a hairstyle and 1 more kind of make-up too for first
    // place!"
    const std::vector<std::string> used = Used(e);
    std::string s = used.empty() ? "You did not add make-up, clothes or a hairstyle this time."
                                 : "You used " + Join(used) + ".";
    if (place == 1)
        return s + (e.stylist ? " The stylist's look won first place!" : " So much styling won first place!");
    return s + " Try " + Join(Tips(e, need)) + (used.empty() ? "" : " too") + " for first place!";
}

void ResultCard::Describe(Fields<ResultCard>& f) {
    f.Field("text", &ResultCard::text);
    f.Field("message", &ResultCard::message);
    f.Field("fadeSeconds", &ResultCard::fadeSeconds);
}

ResultCard* ResultCard::OfScene() {
    // Found by object name, so the scene's card has to be called "ResultCard".
    GameObject* go = World::Instance().Find("ResultCard");
    return go ? go->GetComponent<ResultCard>() : nullptr;
}

void ResultCard::Show(int place) {
    const std::string words = ExplainResult(EffortSummary::Current(), place);
    // Logged before the label check, so the words are on record even when there is nowhere to show
    // them.
    Log::Write("Result card: " + words);
    if (!text) {
        Log::Error("ResultCard: no text to write \"" + words + "\" in");
        return;
    }
    text->SetText(words);
    shown_ = 0;
    // Made transparent before the children are switched on, so the card does not flash at full
    // opacity. The CanvasGroup is optional; without one the card appears at once.
    if (CanvasGroup* g = gameObject().GetComponent<CanvasGroup>()) g->alpha = 0;
    for (int i = 0; i < gameObject().childCount(); ++i) gameObject().GetChild(i)->SetActive(true);
}

void ResultCard::Update() {
    // Negative means hidden, so nothing is done until Show.
    if (shown_ < 0) return;
    // With the message gone (OK opens the leaderboard) the card would stand over it.
    if (message && !message->activeInHierarchy()) {
        shown_ = -1;
        for (int i = 0; i < gameObject().childCount(); ++i) gameObject().GetChild(i)->SetActive(false);
        return;
    }
    // With the default 0.3 seconds, opacity is 0.5 after 0.15 seconds and stays at 1 from 0.3 on.
    // A fade time of 0 skips the division and shows the card fully.
    shown_ += Time::deltaTime;
    if (CanvasGroup* g = gameObject().GetComponent<CanvasGroup>())
        g->alpha = fadeSeconds > 0 ? std::min(1.0f, shown_ / fadeSeconds) : 1.0f;
}

}  // namespace plumage
