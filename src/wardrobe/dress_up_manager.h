#pragma once
#include <cstdint>
#include <memory>

#include "core/effort_tally.h"
#include "core/wardrobe.h"
#include "platform/object/component.h"
#include "platform/object/routine.h"
#include "wardrobe/choice_list.h"

namespace plumage {

template <typename T>
class Fields;
class ParticleSystem;

// The dress-up salon ("DressUp"): five categories behind a category bar, one selection list, and
// the change rules that keep `currentOutfit`, its type and the effort counter in step.
class DressUpManager : public Behaviour {
   public:
    static constexpr const char* kTypeName = "DressUpManager";
    static void Describe(Fields<DressUpManager>& f);

    // The salon of the scene; empty once its scene is gone.
    inline static Ref<DressUpManager> Instance;

    std::shared_ptr<Category> dressesCategoryData;
    Ref<GameObject> dressesHolder;
    std::shared_ptr<Category> pantsCategoryData;
    Ref<GameObject> pantsHolder;
    std::shared_ptr<Category> skirtsCategoryData;
    Ref<GameObject> skirtsHolder;
    std::shared_ptr<Category> shirtsCategoryData;
    Ref<GameObject> shirtsHolder;
    std::shared_ptr<Category> shoesCategoryData;
    Ref<GameObject> shoesHolder;
    Ref<GameObject> fullParticle;
    Ref<ParticleSystem> pantsAndSkirtParticle;
    Ref<ParticleSystem> shirtParticle;
    Ref<ParticleSystem> shoesParticle;
    Ref<GameObject> canvas;
    Ref<GameObject> selectionScroll;
    Ref<GameObject> categoryScroll;
    Ref<GameObject> scrollHolder;
    bool bDress = false, bShoes = false, bSkirt = false, bPants = false, bShirt = false;
    int32_t itemsChanged = 0;
    int32_t indexAds = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OpenDressesCategory();
    void OpenPantsCategory();
    void OpenSkirtsCategory();
    void OpenShirtsCategory();
    void OpenShoesCategory();

    void ChangeDress(DressUpItemRef item);
    void ChangePants(DressUpItemRef item);
    void ChangeSkirt(DressUpItemRef item);
    void ChangeShirt(DressUpItemRef item);
    void ChangeShoes(DressUpItemRef item);

    void HireStylist();
    void PlayParticle();
    void PlayPantsSkirtParticle();
    void PlayShirtParticle();
    void PlayShoesParticle();

    void CleanScroll() { list_.CleanScroll(); }
    // Moves the list's mark to what she wears now (a saved look was put on).
    void ShowWorn();
    // Writes the five categories' unlock lists as they stand, in their canonical form.
    void SaveUnlocked();
    void DeselectChoices() { list_.DeselectChoices(); }

    // Video unlocks: position 0 and position `indexAds` of each category, in bar order.
    void RewardAds(bool check);
    void RewardAds1(bool check);  // coins after a failed purchase
    void RewardAds2(bool check);
    void RewardAds3(bool check);
    void RewardAds4(bool check);
    void RewardAds5(bool check);
    void RewardAds6(bool check);
    void RewardAds7(bool check);
    void RewardAds8(bool check);
    void RewardAds9(bool check);
    void RewardAds10(bool check);

    const ChoiceList& list() const { return list_; }
    ChoiceList& list() { return list_; }

   private:
    enum class Slot { Dress, Pants, Skirt, Shirt, Shoes };
    struct Opener {
        std::shared_ptr<Category> DressUpManager::*category;
        const char* highlight;
        void (DressUpManager::*change)(DressUpItemRef);
        void (DressUpManager::*video0)(bool);
        void (DressUpManager::*videoIndexed)(bool);
        DressUpItemRef Outfit::*worn;
    };
    static const Opener kOpeners[5];

    void OpenCategory(int which);
    Routine OpenCategoryC(int which);
    void Begin();
    // The companion piece a two-piece outfit needs: put on when none shows.
    void Companion(const Ref<GameObject>& holder, const std::shared_ptr<Category>& category,
                   DressUpItemRef& piece);
    void Count(bool& flag);
    void Uncount(bool& flag);
    EffortKind SlotOf(const bool& flag) const;
    void VideoUnlock(const std::shared_ptr<Category>& category, int position, bool check);
    AdsManager::Callback Late(void (DressUpManager::*fn)(bool), std::shared_ptr<Category> category,
                              int position);

    ChoiceList list_;
};

}  // namespace plumage
