#pragma once
#include <memory>
#include <string>

#include "core/wardrobe.h"
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;

// The stylist screen ("HireStylist"): draws a new proposal on every start while the heroine still
// wears her own outfit; the back button returns to the salon she came from, the bag opens the verdict.
class StylistManager : public Behaviour {
   public:
    static constexpr const char* kTypeName = "StylistManager";
    static void Describe(Fields<StylistManager>& f);

    std::shared_ptr<Category> dressesCategory;
    std::shared_ptr<Category> pantsCategory;
    std::shared_ptr<Category> shirtCategory;
    std::shared_ptr<Category> shoesCategory;
    std::shared_ptr<Category> skirtsCategory;
    Ref<GameObject> dressesHolder, pantsHolder, skirtsHolder, shirtsHolder, shoesHolder, hairHolder;
    Ref<GameObject> canvas;
    // The salon the player came from; lives for the run.
    inline static std::string scenecameFrom;

    void Start() override;

    void GenerateOutfit();
    void LoadDressUpChoices();
    void BagClicked();
};

// The verdict screen ("LikeDislikeFashionStylistChoice"): the heroine in the proposal.
class LikeDislikeManager : public Behaviour {
   public:
    static constexpr const char* kTypeName = "LikeDislikeManager";
    static void Describe(Fields<LikeDislikeManager>& f);

    Ref<GameObject> dressesHolder, pantsHolder, skirtsHolder, shirtsHolder, shoesHolder, hairHolder;

    void Start() override;

    void LoadOutfit();
    void LoadHair();
    // Charges the stylist's price and wears the proposal; refused (with the coin video offered) when
    // the balance is short, ignored when there is no proposal.
    void Liked();
    void Disliked() {}
    void RewardAds1(bool check);
};

}  // namespace plumage
