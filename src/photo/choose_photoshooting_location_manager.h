#pragma once
#include <memory>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/object/ref.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace plumage {

template <typename T>
class Fields;

// Pages through the photo backgrounds with their prices; choosing pays and opens the photo shoot.
class ChoosePhotoshootingLocationManager : public Behaviour {
   public:
    static constexpr const char* kTypeName = "ChoosePhotoshootingLocationManager";
    static void Describe(Fields<ChoosePhotoshootingLocationManager>& f);

    Ref<GameObject> canvas;
    std::vector<std::shared_ptr<Sprite>> locations;
    std::vector<int32_t> prices;  // 0 = free
    Ref<Image> imageToChange;
    Ref<Text> priceText;
    int32_t index = 0;  // signed: the position shown is |index|

    void Start() override;
    void NextBG();
    void PrevBG();
    void ChooseLocation();
    void RewardAds(bool ok);

   private:
    // The lists can be paged: at least one location, a price for each (logged once otherwise).
    bool Configured();
    void Show();
    bool configErrorLogged_ = false;
    bool choosing_ = false;  // paid, the transition to the photo shoot runs
};

}  // namespace plumage
