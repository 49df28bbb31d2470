/*
 * Runs two screens that hand a random outfit from one to the other through global state. The
 * stylist screen draws it into GlobalVariables::stylistOutfit on start while the figure still
 * shows currentOutfit; the verdict screen shows the proposal and, once it is paid for, makes it
 * the current outfit. The way back travels in MenuManager::lastScene and the static scenecameFrom,
 * which outlive both screen objects. A proposal has to be drawn before the verdict screen opens,
 * or Liked has nothing to sell.
 */
#include "wardrobe/stylist_manager.h"

#include "ads/ads_manager.h"
#include "core/effort_tally.h"
#include "core/game_balance.h"
#include "core/global_variables.h"
#include "core/outfit_forms.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/content/fields.h"
#include "platform/content/scenes.h"
#include "platform/object/world.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "shell/menu_manager.h"
#include "wardrobe/choice_list.h"

namespace plumage {
namespace {

// A missing or empty category gives a null garment and a log line, so the rest of the outfit is
// still drawn. The item count goes in as the upper bound and relies on Range leaving that bound
// out: 4 items need indexes 0 to 3.
DressUpItemRef Draw(const std::shared_ptr<Category>& c) {
    if (!c || c->items.empty()) {
        Log::Error("StylistManager: a category to draw from is missing or empty");
        return nullptr;
    }
    return c->Ref(Random::Range(0, static_cast<int>(c->items.size())));
}

// The same three names are the keys of kLabels in Start. A salon added only here would count as a
// way back but get no label and not be stored in scenecameFrom.
bool IsSalon(const std::string& s) { return s == "DressUp" || s == "MakeUpSalon" || s == "HairSalon"; }

}  // namespace

// `canvas` is not among the fields because Start finds it by name.
void StylistManager::Describe(Fields<StylistManager>& f) {
    f.Field("dressesCategory", &StylistManager::dressesCategory);
    f.Field("pantsCategory", &StylistManager::pantsCategory);
    f.Field("shirtCategory", &StylistManager::shirtCategory);
    f.Field("shoesCategory", &StylistManager::shoesCategory);
    f.Field("skirtsCategory", &StylistManager::skirtsCategory);
    f.Field("dressesHolder", &StylistManager::dressesHolder);
    f.Field("pantsHolder", &StylistManager::pantsHolder);
    f.Field("skirtsHolder", &StylistManager::skirtsHolder);
    f.Field("shirtsHolder", &StylistManager::shirtsHolder);
    f.Field("shoesHolder", &StylistManager::shoesHolder);
    f.Field("hairHolder", &StylistManager::hairHolder);
    f.Operation("GenerateOutfit", &StylistManager::GenerateOutfit);
    f.Operation("LoadDressUpChoices", &StylistManager::LoadDressUpChoices);
    f.Operation("BagClicked", &StylistManager::BagClicked);
}

void StylistManager::Start() {
    canvas = Ref<GameObject>(World::Instance().Find("Canvas"));
    GenerateOutfit();
    LoadDressUpChoices();
    // A reference, so the next line rewrites MenuManager::lastScene itself, which the back button
    // reads later. If it holds the verdict screen's name and scenecameFrom is "HairSalon", it
    // becomes "HairSalon" again.
    std::string& last = MenuManager::lastScene;
    if (!IsSalon(last)) last = scenecameFrom;
    static const std::pair<const char*, const char*> kLabels[] = {{"DressUp", "Go back to dress up salon"},
                                                                  {"MakeUpSalon", "Go back to makeup salon"},
                                                                  {"HairSalon", "Go back to hair salon"}};
    GameObject* back = canvas ? canvas->Find("HireStylist") : nullptr;
    // At most one entry matches. The salon is stored even when the button or its text is absent,
    // and with no salon known the label keeps its text from the scene.
    for (auto& [scene, label] : kLabels)
        if (last == scene) {
            if (GameObject* t = back ? back->Find("Text") : nullptr)
                if (Text* text = t->GetComponent<Text>()) text->SetText(label);
            scenecameFrom = scene;
        }
    if (!back) {
        Log::Error("StylistManager: the scene has no \"Canvas/HireStylist\"");
        return;
    }
    if (Button* b = back->GetComponent<Button>())
        b->onClick.AddListener([] {
            // With no salon known, home is the way back.
            const std::string& to = MenuManager::lastScene;
            // The target is read at the click and the lambda captures nothing, so it does not
            // depend on this object.
            Scenes::Load(to.empty() ? std::string("HomeScene") : to);
        });
}

void StylistManager::GenerateOutfit() {
    // The cast needs the three outfit types to be numbered 0 to 2; a further type also needs a
    // larger bound and a case below.
    const auto type = static_cast<OutfitType>(Random::Range(0, 3));
    // The categories stay loaded for the run: a proposal releases nothing.
    auto outfit = Outfit::OfType(type);
    // Fills just the garments that belong to the drawn type: a SkirtAndShirt outfit gets a skirt
    // and a shirt here and shoes below.
    switch (type) {
        case OutfitType::Dress:
            outfit->dress = Draw(dressesCategory);
            break;
        case OutfitType::PantsAndShirt:
            outfit->pants = Draw(pantsCategory);
            outfit->shirt = Draw(shirtCategory);
            break;
        case OutfitType::SkirtAndShirt:
            outfit->skirt = Draw(skirtsCategory);
            outfit->shirt = Draw(shirtCategory);
            break;
    }
    outfit->shoes = Draw(shoesCategory);
    // Only the pointer is replaced. A proposal accepted earlier lives on through currentOutfit, so
    // a new draw cannot change what the heroine wears.
    GlobalVariables::stylistOutfit = outfit;
}

void StylistManager::LoadDressUpChoices() {
    GarmentHolders h{dressesHolder, pantsHolder, skirtsHolder, shirtsHolder, shoesHolder, hairHolder};
    // Shows the outfit she wears now, not the one GenerateOutfit has just drawn; that one appears
    // on the verdict screen.
    OutfitForms::ShowFullFigure(h, GlobalVariables::currentOutfit.get());
    OutfitForms::ShowHair(h, GlobalVariables::chosenHair.get(), false);
}

void StylistManager::BagClicked() {
    // Looks the canvas up afresh, so the bag does not rely on Start having filled `canvas`.
    GameObject* c = World::Instance().Find("Canvas");
    MenuManager* menu = c ? c->GetComponent<MenuManager>() : nullptr;
    if (!menu) {
        Log::Error("StylistManager: no MenuManager on \"Canvas\"");
        return;
    }
    menu->LoadSceneWithComingTransition("LikeDislikeFashionStylistChoice");
}

void LikeDislikeManager::Describe(Fields<LikeDislikeManager>& f) {
    f.Field("dressesHolder", &LikeDislikeManager::dressesHolder);
    f.Field("pantsHolder", &LikeDislikeManager::pantsHolder);
    f.Field("skirtsHolder", &LikeDislikeManager::skirtsHolder);
    f.Field("shirtsHolder", &LikeDislikeManager::shirtsHolder);
    f.Field("shoesHolder", &LikeDislikeManager::shoesHolder);
    f.Field("hairHolder", &LikeDislikeManager::hairHolder);
    f.Operation("LoadOutfit", &LikeDislikeManager::LoadOutfit);
    f.Operation("LoadHair", &LikeDislikeManager::LoadHair);
    f.Operation("Liked", &LikeDislikeManager::Liked);
    f.Operation("Disliked", &LikeDislikeManager::Disliked);
    f.Operation("RewardAds1", &LikeDislikeManager::RewardAds1);
}

void LikeDislikeManager::Start() {
    LoadOutfit();
    LoadHair();
}

void LikeDislikeManager::LoadOutfit() {
    GarmentHolders h{dressesHolder, pantsHolder, skirtsHolder, shirtsHolder, shoesHolder, hairHolder};
    OutfitForms::ShowProposal(h, GlobalVariables::stylistOutfit.get());
}

void LikeDislikeManager::LoadHair() {
    GarmentHolders h{dressesHolder, pantsHolder, skirtsHolder, shirtsHolder, shoesHolder, hairHolder};
    OutfitForms::ShowHair(h, GlobalVariables::chosenHair.get(), true);
}

// The checks come before the charge, and the outfit changes only after the coins are spent, so
// each early return leaves both the worn outfit and the proposal as they were.
void LikeDislikeManager::Liked() {
    if (!GlobalVariables::stylistOutfit) return;
    GameBalance* balance = GameBalance::Instance();
    if (!balance) {
        Log::Error("LikeDislikeManager: no GameBalance to pay the stylist");
        return;
    }
    if (!balance->SpendCoins(balance->hireStylistPrice)) {
        // The proposal stays in place after a refusal, so the player can accept it again once the
        // video has paid. The callback captures nothing and does not need this screen to be alive.
        if (AdsManager* ads = AdsManager::instance())
            ads->ShowRewardedAd([](bool check) { GrantVideoCoins(check); });
        return;
    }
    GlobalVariables::currentOutfit = GlobalVariables::stylistOutfit;
    GlobalVariables::itemsUsed = 50;
    EffortTally::StylistChose();
    // Only the hair salon is returned to as such. A player who came from "DressUp", or with no
    // salon stored, goes on to "MakeUpSalon".
    Scenes::Load(StylistManager::scenecameFrom == "HairSalon" ? "HairSalon" : "MakeUpSalon");
}

void LikeDislikeManager::RewardAds1(bool check) { GrantVideoCoins(check); }

}  // namespace plumage
