/*
 * Offers a coin gift in the home scene and pays it out at most once per component. Start launches
 * a coroutine that compares the stored claim time with the clock, hooks the gift that is due onto
 * the gift boxes and only then opens the pop-up; when nothing is due it ends without showing
 * anything. A press on a box leads to Claim, which writes the new time to Prefs and adds the coins
 * to GameBalance. The stored time is the only state that outlives the scene, while claimed_ guards
 * the presses within it.
 */
#include "shell/daily_coins_reward.h"

#include <chrono>

#include "core/game_balance.h"
#include "platform/animation/animator.h"
#include "platform/base/date_time.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/content/fields.h"
#include "platform/object/game_object.h"
#include "platform/object/world.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "shell/menu_manager.h"

namespace plumage {
namespace {

constexpr const char* kClaimedKey = "DailyRewardClaimed";
constexpr const char* kPopUp = "PopUps/PopUpGift";
constexpr const char* kGifts = "PopUps/PopUpGift/AnimationHolder/Body/GiftsHolder";

// Null stands both for a missing canvas and for a canvas without a MenuManager, so callers test
// one pointer.
MenuManager* MenusOf(const Ref<GameObject>& canvas) {
    return canvas ? canvas->GetComponent<MenuManager>() : nullptr;
}

}  // namespace

void DailyCoinsReward::Describe(Fields<DailyCoinsReward>& f) {
    f.Field("canvas", &DailyCoinsReward::canvas);
    f.Field("firstStartReward", &DailyCoinsReward::firstStartReward, 0, 1'000'000);
    f.Field("possibleRewards", &DailyCoinsReward::possibleRewards);
}

void DailyCoinsReward::Start() { StartRoutine(CheckC()); }

Routine DailyCoinsReward::CheckC() {
    co_await Wait::Seconds(0.5f);
    // Looked up by name here, replacing whatever the content put in the field; Attach, Claim and
    // ClosePopUp rely on this value later.
    canvas = Ref<GameObject>(World::Instance().activeScene().FindPath("Canvas"));
    const std::string stored = Prefs::GetString(kClaimedKey);
    if (stored.empty()) {
        Attach(Gift::First);
    } else if (auto claimed = ParseLocalDateTime(stored)) {
        // The stored time has whole seconds; so has now, or a claim exactly a day ago would count as more.
        const TimePoint now = std::chrono::floor<std::chrono::seconds>(WallClock::Now());
        // Signed and fractional: a claim stored ahead of the clock comes out negative. A claim at
        // 10:00:00 yesterday read at 10:00:00 today gives exactly 24, which is not enough; one
        // second later it is 86401 / 3600, just over 24, and the gift is due.
        const double hours = std::chrono::duration<double, std::ratio<3600>>(now - *claimed).count();
        Log::Write("Sati proslo od daily reward-a: " + std::to_string(hours));
        if (hours > 24) {
            Attach(Gift::Daily);
        } else if (hours < -24) {
            // Not a clock moved back a little: a claim more than a day ahead would hold the gift for as
            // long as it lies ahead.
            Log::Error(std::string("DailyCoinsReward: \"") + kClaimedKey + "\" (" + stored +
                       ") lies more than a day in the future; the gift is offered and the time replaced");
            Attach(Gift::Daily);
        } else {
            // From -24 to 24 hours, both included, no gift is due and the pop-up stays closed. A
            // claim three hours ahead of the clock gives -3 and simply waits.
            co_return;
        }
    } else {
        Log::Error(std::string("DailyCoinsReward: \"") + kClaimedKey + "\" holds \"" + stored.substr(0, 40) +
                   "\", not a date and time; the gift is offered and the time replaced at the claim");
        Attach(Gift::Daily);
    }
    if (MenuManager* menus = MenusOf(canvas)) {
        if (GameObject* popUp = canvas->Find(kPopUp))
            menus->ShowPopUpMenu(popUp);
        else
            Log::Error(std::string("DailyCoinsReward: the scene has no \"Canvas/") + kPopUp + "\"");
    } else {
        Log::Error("DailyCoinsReward: the scene has no \"Canvas\" with a MenuManager");
    }
}

// Each box with a button gets the same gift kind, so the choice of box decides which one plays its
// opening animation, not how much is paid.
void DailyCoinsReward::Attach(Gift gift) {
    GameObject* holder = canvas ? canvas->Find(kGifts) : nullptr;
    if (!holder) {
        Log::Error(std::string("DailyCoinsReward: the scene has no \"Canvas/") + kGifts + "\"");
        return;
    }
    for (int i = 0; i < holder->childCount(); ++i) {
        GameObject* box = holder->GetChild(i);
        if (Button* b = box->GetComponent<Button>())
            b->onClick.AddListener([self = Ref<DailyCoinsReward>(this), gift, ref = Ref<GameObject>(box)] {
                if (self) self->Claim(gift, ref);
            });
    }
}

// The action is on every box and the pop-up takes 0.2 s to close: only the first press counts.
void DailyCoinsReward::Claim(Gift gift, Ref<GameObject> box) {
    if (claimed_) return;
    claimed_ = true;
    if (GameObject* holder = canvas ? canvas->Find(kGifts) : nullptr)
        for (int i = 0; i < holder->childCount(); ++i)
            if (Button* b = holder->GetChild(i)->GetComponent<Button>()) b->interactable = false;
    if (Animator* a = box ? box->GetComponent<Animator>() : nullptr) a->Play("Open");
    MenuManager* menus = MenusOf(canvas);
    if (gift == Gift::First) {
        if (menus)
            menus->ShowPopUpMessage("Reward", "You got " + std::to_string(firstStartReward) + " coins.");
        // CheckC parses this text at the next start, so it must stay in the form that
        // ParseLocalDateTime reads.
        Prefs::SetString(kClaimedKey, FormatLocalDateTime(WallClock::Now()));
        Prefs::Save();
        Pay(firstStartReward);
        ClosePopUp();
        return;
    }
    // Returns before the time is stored, so an empty list does not use up the day: the gift is
    // offered again the next time the scene starts.
    if (possibleRewards.empty()) {
        Log::Error("DailyCoinsReward: possibleRewards is empty; no gift to give");
        ClosePopUp();
        return;
    }
    // Relies on Range leaving out its upper bound: with three rewards the index is 0, 1 or 2.
    const int i = Random::Range(0, static_cast<int>(possibleRewards.size()));
    const int32_t amount = possibleRewards[static_cast<size_t>(i)];
    if (menus) menus->ShowPopUpMessage("Reward", "You got " + std::to_string(amount) + " coins.");
    ClosePopUp();
    Prefs::SetString(kClaimedKey, FormatLocalDateTime(WallClock::Now()));
    Pay(amount);
    Prefs::Save();
}

void DailyCoinsReward::Pay(int32_t amount) {
    if (GameBalance* balance = GameBalance::Instance())
        balance->AddCoins(amount);
    else
        Log::Error("DailyCoinsReward: no GameBalance to pay " + std::to_string(amount) + " coins");
}

void DailyCoinsReward::ClosePopUp() {
    MenuManager* menus = MenusOf(canvas);
    GameObject* popUp = canvas ? canvas->Find(kPopUp) : nullptr;
    if (menus && popUp) menus->ClosePopUpMenu(popUp);
}

}  // namespace plumage
