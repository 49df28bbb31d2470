/*
 * Shows the coin balance in a label and counts it up or down when the balance changes. Start
 * registers the display in GameBalance::holders and shows the balance at once; UpdateHolder later
 * starts a routine that runs from the number in the label to the current balance.
 */
#include "core/currency_holder.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

#include "core/game_balance.h"
#include "platform/base/log.h"
#include "platform/content/fields.h"
#include "platform/object/game_object.h"
#include "platform/ui/text.h"

namespace plumage {
namespace {

bool ParseWhole(const std::string& s, int32_t& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    // The entire text must be a number; "1,000" is refused.
    return ec == std::errc() && ptr == end && !s.empty();
}

}  // namespace

void CurrencyHolder::Describe(Fields<CurrencyHolder>& f) {
    f.Field("text", &CurrencyHolder::text);
    f.Operation("UpdateHolder", &CurrencyHolder::UpdateHolder);
}

void CurrencyHolder::Start() {
    if (!text) text = Ref<Text>(gameObject().GetComponent<Text>());
    // Without a balance there is nothing to show, so the display hides itself and does not
    // register.
    if (!GameBalance::Instance()) {
        gameObject().SetActive(false);
        return;
    }
    if (!text) Log::Error("CurrencyHolder on \"" + gameObject().Path() + "\" has no text label");
    GameBalance::holders.push_back(Ref<CurrencyHolder>(this));
    UpdateWithoutFill();
}

void CurrencyHolder::UpdateHolder() { UpdateWithFill(); }

void CurrencyHolder::UpdateWithFill() {
    // An inactive display keeps its number until a change finds it shown.
    if (!isActiveAndEnabled()) return;
    StartRoutine(FillHolder());
}

void CurrencyHolder::UpdateWithoutFill() {
    if (text) text->SetText(std::to_string(GameBalance::currentCoins));
}

Routine CurrencyHolder::FillHolder() {
    int32_t start = 0;
    // The label's own text is the starting point; if it is not a whole number, the label stays as
    // it is.
    if (!text || !ParseWhole(text->text(), start)) co_return;
    const int32_t target = GameBalance::currentCoins;
    // The difference of two 32-bit values needs 33 bits.
    const float span = static_cast<float>(int64_t{target} - start);
    float t = 0;
    do {
        co_await Wait::Seconds(0.01f);
        t += 0.01f;
        // The label may have gone during the wait.
        if (!text) co_return;
        // Single precision cannot hold every balance above 2^24; the last step shows the target itself.
        const float shown = static_cast<float>(start) + span * std::min(t, 1.0f);
        // Going from 100 to 150, the label reads about 125 halfway; fractions are cut off.
        text->SetText(t < 1 ? std::to_string(static_cast<int64_t>(shown)) : std::to_string(target));
    } while (t < 1);
}

}  // namespace plumage
