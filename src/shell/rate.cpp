/*
 * Answers presses on the rating pop-up and records that the player has responded. RateClicked
 * stores the answer and starts StarC, which lights the stars, opens the store page and, after a
 * wait, closes the pop-up through the scene's MenuManager. NoThanks stores the same flag and
 * closes the pop-up without opening the page.
 */
#include "shell/rate.h"

#include "platform/animation/animator.h"
#include "platform/base/log.h"
#include "platform/base/url_opener.h"
#include "platform/content/fields.h"
#include "platform/object/game_object.h"
#include "platform/store/prefs.h"
#include "shell/menu_manager.h"

namespace plumage {

void Rate::Describe(Fields<Rate>& f) {
    f.Field("rateURL", &Rate::rateURL);
    f.Field("rateClicked", &Rate::rateClicked);
    f.Operation("RateClicked", &Rate::RateClicked);
    f.Operation("ShowRateMenu", &Rate::ShowRateMenu);
    f.Operation("HideRateMenu", &Rate::HideRateMenu);
    f.Operation("NoThanks", &Rate::NoThanks);
}

void Rate::Start() {
    if (!UrlOpener::IsSafe(rateURL))
        Log::Error("Rate on \"" + gameObject().Path() + "\": rateURL \"" + rateURL.substr(0, 80) +
                   "\" is not an http(s) address; the store page cannot be opened");
}

// Sets the shared flag and the stored one together, because the home scene's start checks read the
// flag again from Prefs.
void Rate::StoreRated() {
    alreadyRated = 1;
    Prefs::SetInt("alreadyRated", 1);
    Prefs::Save();
}

void Rate::RateClicked(int32_t number) {
    // Nothing in this class sets the flag back, so further presses on the same component do
    // nothing.
    if (rateClicked) return;
    StoreRated();
    rateClicked = true;
    StartRoutine(StarC(number));
}

Routine Rate::StarC(int32_t number) {
    // Number 3 lights stars 1, 2 and 3; a number outside 1 to 5 goes straight to the last store.
    if (number >= 1 && number <= 5) {
        for (int32_t i = 1; i <= number; ++i) {
            const std::string path = "AnimationHolder/Body/StarsHolder/Star" + std::to_string(i) + "/Star";
            if (GameObject* star = gameObject().Find(path))
                star->SetActive(true);
            else
                Log::Error("Rate: the pop-up has no \"PopUpRate/" + path + "\"");
        }
        UrlOpener::Open(rateURL);
        co_await Wait::Seconds(0.5f);
        HideRateMenu(&gameObject());
        if (number >= 4) co_await Wait::Seconds(0.5f);
    }
    co_await Wait::NextFrame();
    StoreRated();
}

void Rate::ShowRateMenu() {
    if (Animator* a = gameObject().GetComponent<Animator>())
        a->Play("Open");
    else
        Log::Error("Rate: \"" + gameObject().Path() + "\" has no Animator");
}

void Rate::HideRateMenu(GameObject* menu) {
    // The closing delay runs as a routine of the MenuManager, not of this object, which is
    // switched off at its end.
    if (MenuManager* m = MenuManager::OfScene())
        m->ClosePopUpMenu(menu);
    else
        Log::Error("Rate: the scene has no \"Canvas\" with a MenuManager");
}

void Rate::NoThanks() {
    StoreRated();
    HideRateMenu(&gameObject());
}

}  // namespace plumage
