#pragma once
#include <cstdint>
#include <memory>

#include "core/wardrobe.h"
#include "platform/object/component.h"
#include "wardrobe/choice_list.h"

namespace plumage {

template <typename T>
class Fields;

// The hair salon ("HairSalon"): the heroine in her upper garment and painted make-up, one list of
// every hairstyle; the chosen one becomes `chosenHair`.
class HairSalonManager : public Behaviour {
   public:
    static constexpr const char* kTypeName = "HairSalonManager";
    static void Describe(Fields<HairSalonManager>& f);

    std::shared_ptr<Category> hairCategoryData;
    Ref<GameObject> hairHolder;
    Ref<GameObject> canvas;
    Ref<GameObject> selectionScroll;
    Ref<GameObject> dressesHolder;
    Ref<GameObject> shirtsHolder;
    Ref<GameObject> chickBody;
    Ref<GameObject> chickEyebrows;
    Ref<GameObject> chickEyes;
    int32_t indexAds = 0;

    void Start() override;

    // Builds the hairstyle list; a second call rebuilds it instead of adding to it.
    void OpenHairCategory();
    void ChangeHair(DressUpItemRef hair);
    void LoadDressUpChoices();
    void LoadHair();

    void RewardAds(bool check);
    void RewardAds1(bool check);
    void RewardAds2(bool check);
    void RewardAds3(bool check);

    const ChoiceList& list() const { return list_; }

   private:
    AdsManager::Callback Late(void (HairSalonManager::*fn)(bool), bool unlock, int position);

    ChoiceList list_;
};

}  // namespace plumage
