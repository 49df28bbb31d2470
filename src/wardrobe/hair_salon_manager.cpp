/*
 * Runs the hair salon, which has a single category: it fills the shared selection list with hair,
 * puts the picked one on and remembers it in `GlobalVariables::chosenHair`. Start loads the
 * unlocks, attaches the list and builds it, then dresses the figure from the choices held in the
 * globals. A pick comes back through ChangeHair. Video and coin rewards come back through
 * callbacks made by Late, which still store or pay them once the salon is gone.
 */
#include "wardrobe/hair_salon_manager.h"

#include "core/effort_tally.h"
#include "core/global_variables.h"
#include "core/outfit_forms.h"
#include "core/sound_manager.h"
#include "platform/base/log.h"
#include "platform/content/fields.h"
#include "platform/object/world.h"

namespace plumage {

// `canvas` and `selectionScroll` are not registered; Start finds them in the scene.
void HairSalonManager::Describe(Fields<HairSalonManager>& f) {
    f.Field("hairCategoryData", &HairSalonManager::hairCategoryData);
    f.Field("hairHolder", &HairSalonManager::hairHolder);
    f.Field("dressesHolder", &HairSalonManager::dressesHolder);
    f.Field("shirtsHolder", &HairSalonManager::shirtsHolder);
    f.Field("chickBody", &HairSalonManager::chickBody);
    f.Field("chickEyebrows", &HairSalonManager::chickEyebrows);
    f.Field("chickEyes", &HairSalonManager::chickEyes);
    f.Field("indexAds", &HairSalonManager::indexAds);
    f.Operation("OpenHairCategory", &HairSalonManager::OpenHairCategory);
    f.Operation("ChangeHair", &HairSalonManager::ChangeHair);
    f.Operation("LoadDressUpChoices", &HairSalonManager::LoadDressUpChoices);
    f.Operation("LoadHair", &HairSalonManager::LoadHair);
    f.Operation("RewardAds", &HairSalonManager::RewardAds);
    f.Operation("RewardAds1", &HairSalonManager::RewardAds1);
    f.Operation("RewardAds2", &HairSalonManager::RewardAds2);
    f.Operation("RewardAds3", &HairSalonManager::RewardAds3);
}

void HairSalonManager::Start() {
    // Goes ahead of OpenHairCategory, so that the list is built from the locks as they were saved.
    if (hairCategoryData) hairCategoryData->LoadUnlocked();
    canvas = Ref<GameObject>(World::Instance().Find("Canvas"));
    GameObject* content =
        canvas ? canvas->Find("HairSalon/ScrollHolder/CategoryScrollView/Viewport/Content") : nullptr;
    if (!content)
        Log::Error(
            "HairSalonManager: the scene has no "
            "\"Canvas/HairSalon/ScrollHolder/CategoryScrollView/Viewport/Content\"");
    selectionScroll = Ref<GameObject>(content);
    // OpenHairCategory returns early on a list that is not attached, so this must come first. If
    // the content is missing, the list stays empty but the figure still gets its clothes and hair
    // below.
    list_.Attach(this, content);
    OpenHairCategory();
    LoadDressUpChoices();
    LoadHair();
}

void HairSalonManager::OpenHairCategory() {
    if (!list_.attached()) return;
    if (!hairCategoryData) {
        Log::Error("HairSalonManager: no hairCategoryData");
        return;
    }
    list_.CleanScroll();  // called again, it rebuilds rather than doubles the list
    list_.DeselectChoices();
    ChoiceList::Setup s;
    s.category = hairCategoryData;
    s.change = [this](DressUpItemRef hair) { ChangeHair(std::move(hair)); };
    // Position 0 has a handler of its own; the others share RewardAds2, which reads `indexAds`. A
    // video for position 2 stores 2 there and unlocks item 2.
    s.video = [this](int position) {
        return Late(position == 0 ? &HairSalonManager::RewardAds : &HairSalonManager::RewardAds2, true,
                    position);
    };
    // Both handlers pay the same coins, so the position is not needed later and 0 is passed.
    s.coins = [this](int position) {
        return Late(position == 0 ? &HairSalonManager::RewardAds1 : &HairSalonManager::RewardAds3, false, 0);
    };
    s.videoRequested = [this](int position) { indexAds = position; };
    s.messagePrefix = "Unlock for ";
    list_.Build(std::move(s));
}

AdsManager::Callback HairSalonManager::Late(void (HairSalonManager::*fn)(bool), bool unlock, int position) {
    // The category is captured as a shared pointer when the callback is made, so an unlock can be
    // stored after the salon is gone. `unlock` separates the two kinds of reward in that case;
    // while the salon lives, the handler in `fn` decides.
    return
        [self = Ref<HairSalonManager>(this), fn, unlock, category = hairCategoryData, position](bool check) {
            if (HairSalonManager* s = self.get())
                (s->*fn)(check);
            else if (!unlock)
                GrantVideoCoins(check);
            else if (check && category)
                ChoiceList::StoreUnlock(*category, position);
        };
}

void HairSalonManager::ChangeHair(DressUpItemRef hair) {
    if (!hair) return;
    OutfitForms::ClearHolder(hairHolder);
    if (hairHolder) hairHolder->SetActive(true);
    // Must run before `chosenHair` is assigned below. Only the first hair counts: trying three in
    // a row raises `itemsUsed` by 1, because from the second on there is already a chosen one.
    if (!GlobalVariables::chosenHair) {
        ++GlobalVariables::itemsUsed;
        EffortTally::Count(EffortKind::Hair);
    }
    OutfitForms::ShowItem(hairHolder, hair.get());
    // The move comes last because ShowItem above still needs `hair`.
    GlobalVariables::chosenHair = std::move(hair);
    if (SoundManager* s = SoundManager::Instance()) s->Play_DressUpButtonClick();
}

void HairSalonManager::LoadDressUpChoices() {
    // Only the dress and shirt holders are filled in, as this salon has no others for garments.
    GarmentHolders h;
    h.dressesHolder = dressesHolder;
    h.shirtsHolder = shirtsHolder;
    OutfitForms::ShowUpperBody(h, GlobalVariables::currentOutfit.get());
    FaceRenderers r;
    // A face part that is not set leaves its renderer reference empty.
    if (chickBody) r.body = Ref<MeshRenderer>(chickBody->GetComponent<MeshRenderer>());
    if (chickEyebrows) r.eyebrows = Ref<MeshRenderer>(chickEyebrows->GetComponent<MeshRenderer>());
    if (chickEyes) r.eyes = Ref<MeshRenderer>(chickEyes->GetComponent<MeshRenderer>());
    OutfitForms::ApplyMakeUp(r);
}

// Shows the hair chosen earlier without going through ChangeHair, whose click and count belong to
// a new pick.
void HairSalonManager::LoadHair() {
    GarmentHolders h;
    h.hairHolder = hairHolder;
    OutfitForms::ShowHair(h, GlobalVariables::chosenHair.get(), true);
}

void HairSalonManager::RewardAds(bool check) {
    if (check) list_.CompleteUnlock(hairCategoryData, 0);
}
void HairSalonManager::RewardAds1(bool check) { GrantVideoCoins(check); }
// Relies on `videoRequested` having stored the position in `indexAds` before the reward arrives.
void HairSalonManager::RewardAds2(bool check) {
    if (check) list_.CompleteUnlock(hairCategoryData, indexAds);
}
void HairSalonManager::RewardAds3(bool check) { GrantVideoCoins(check); }

}  // namespace plumage
