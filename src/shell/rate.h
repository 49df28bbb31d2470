#pragma once
#include <cstdint>
#include <string>

#include "platform/object/component.h"
#include "platform/object/routine.h"

namespace plumage {

template <typename T>
class Fields;

// The rating pop-up "PopUps/PopUpRate": five stars, each bound to RateClicked with its number. The
// first press on a shown pop-up lights the stars up to it, opens the store page and closes the pop-up.
class Rate : public Behaviour {
   public:
    static constexpr const char* kTypeName = "Rate";
    static void Describe(Fields<Rate>& f);

    std::string rateURL;  // the game's store page (content); checked when the pop-up starts
    // Read and reset by the home scene's start checks; live for the run.
    inline static int32_t appStartedNumber = 0;
    inline static int32_t alreadyRated = 0;
    bool rateClicked = false;

    void Start() override;
    void RateClicked(int32_t number);
    void ShowRateMenu();
    void HideRateMenu(GameObject* menu);
    void NoThanks();

    static void ResetShared() { appStartedNumber = alreadyRated = 0; }

   private:
    Routine StarC(int32_t number);
    static void StoreRated();
};

}  // namespace plumage
