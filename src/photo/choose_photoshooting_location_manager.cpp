/*
 * Lets the player page through photo backgrounds and pay for one. Start resets the page and shows
 * it; NextBG and PrevBG move index and call Show again; ChooseLocation charges for the page shown,
 * stores its sprite in GlobalVariables and starts the scene change. When the coins cannot be spent
 * it offers a rewarded ad instead. Paging and choosing first pass through Configured, which is
 * what makes indexing both lists by the same position valid.
 */
#include "photo/choose_photoshooting_location_manager.h"

#include <cstdlib>

#include "ads/ads_manager.h"
#include "core/game_balance.h"
#include "core/global_variables.h"
#include "photo/photo_chick.h"
#include "photo/shooting_locations_data.h"
#include "platform/base/log.h"
#include "platform/content/fields.h"
#include "platform/object/world.h"
#include "shell/menu_manager.h"

namespace plumage {

void ShootingLocationsData::Describe(Fields<ShootingLocationsData>& f) {
    f.Field("locationBGs", &ShootingLocationsData::locationBGs);
}

void ChoosePhotoshootingLocationManager::Describe(Fields<ChoosePhotoshootingLocationManager>& f) {
    f.Field("canvas", &ChoosePhotoshootingLocationManager::canvas);
    f.Field("locations", &ChoosePhotoshootingLocationManager::locations);
    f.Field("prices", &ChoosePhotoshootingLocationManager::prices);
    f.Field("imageToChange", &ChoosePhotoshootingLocationManager::imageToChange);
    f.Field("priceText", &ChoosePhotoshootingLocationManager::priceText);
    f.Field("index", &ChoosePhotoshootingLocationManager::index);
    f.Operation("NextBG", &ChoosePhotoshootingLocationManager::NextBG);
    f.Operation("PrevBG", &ChoosePhotoshootingLocationManager::PrevBG);
    f.Operation("ChooseLocation", &ChoosePhotoshootingLocationManager::ChooseLocation);
}

bool ChoosePhotoshootingLocationManager::Configured() {
    // Surplus prices are accepted and ignored; a missing price would let prices[at] run past the
    // end.
    if (!locations.empty() && prices.size() >= locations.size()) return true;
    if (!configErrorLogged_)
        Log::Error("ChoosePhotoshootingLocationManager: " + std::to_string(locations.size()) +
                   " locations and " + std::to_string(prices.size()) +
                   " prices; every location needs a price and there must be one at least. A plain backdrop "
                   "is shown");
    configErrorLogged_ = true;
    return false;
}

void ChoosePhotoshootingLocationManager::Start() {
    canvas = Ref<GameObject>(World::Instance().Find("Canvas"));
    // She stands in front of the backgrounds dressed and made up as she will be photographed.
    if (GameObject* holder = World::Instance().Find("ChickHolder")) DressPhotoChick(FindPhotoChick(holder));
    // Discards any index set in the content.
    index = 0;
    Show();
}

void ChoosePhotoshootingLocationManager::Show() {
    Image* image = imageToChange.get();
    Text* label = priceText.get();
    if (!Configured()) {
        if (image) image->SetSprite(nullptr);  // a plain coloured backdrop
        if (label) label->SetText("");
        return;
    }
    // index may be negative after PrevBG, but its size stays below the number of locations, so its
    // absolute value fits both lists.
    const size_t at = size_t(std::abs(index));
    if (image) {
        image->SetSprite(locations[at]);
        // A location without a picture keeps its place and its price, and can still be chosen.
        if (!locations[at])
            Log::Error("ChoosePhotoshootingLocationManager: location " + std::to_string(at) +
                       " has no picture; a plain backdrop is shown");
    }
    if (label) label->SetText(prices[at] == 0 ? "FREE" : "Cost: " + std::to_string(prices[at]) + " coins.");
}

void ChoosePhotoshootingLocationManager::NextBG() {
    if (!Configured()) return;
    index = (index + 1) % int32_t(locations.size());
    Show();
}

void ChoosePhotoshootingLocationManager::PrevBG() {
    if (!Configured()) return;
    // The cast keeps the division signed: with an unsigned size, index - 1 at 0 would wrap to a
    // huge number. The remainder takes the sign of the left side, so with three locations 0 goes
    // to -1, then -2, then back to 0.
    index = (index - 1) % int32_t(locations.size());
    Show();
}

void ChoosePhotoshootingLocationManager::ChooseLocation() {
    // A second press while the transition runs must not pay again.
    if (choosing_ || !Configured()) return;
    GameBalance* balance = GameBalance::Instance();
    const int32_t price = prices[size_t(std::abs(index))];
    // A free location never touches the balance. For a priced one, a missing GameBalance counts as
    // not paid.
    const bool paid = price == 0 || (balance && balance->SpendCoins(price));
    if (paid) {
        choosing_ = true;
        Image* image = imageToChange.get();
        // Stored before the transition starts, so the choice is in place when the next scene
        // loads. It is the sprite on display, which is null if there is no image.
        GlobalVariables::shootingLocation = image ? image->sprite() : nullptr;
        MenuManager* menu = canvas ? canvas->GetComponent<MenuManager>() : nullptr;
        if (menu)
            menu->LoadSceneWithComingTransition("PhotoShootingScene");
        else
            Log::Error("ChoosePhotoshootingLocationManager: no MenuManager on \"Canvas\"");
        return;
    }
    if (AdsManager* ads = AdsManager::instance())
        ads->ShowRewardedAd(AdsManager::Bound(this, &ChoosePhotoshootingLocationManager::RewardAds));
}

// The reward only adds coins; the location is not bought here, so the player has to choose again.
void ChoosePhotoshootingLocationManager::RewardAds(bool ok) {
    if (!ok) return;
    if (GameBalance* balance = GameBalance::Instance()) balance->AddCoins(balance->videoRewardCoins);
}

}  // namespace plumage
