/*
 * Runs the dress-up salon: it opens one of five clothing categories in the shared selection list,
 * then puts the picked item on the figure and into `GlobalVariables::currentOutfit`. An open
 * request plays the scroll animation, waits, and takes its row of `kOpeners`, which supplies the
 * category, the change method and the reward handlers handed to the list. The change methods keep
 * the outfit's slots and type, the visible holders and the counting flags behind `itemsUsed` in
 * step. Start has to attach the list before a category is opened. Reward callbacks can outlive the
 * salon and then work on the captured category alone.
 */
#include "wardrobe/dress_up_manager.h"

#include "core/effort_tally.h"
#include "core/global_variables.h"
#include "core/outfit_forms.h"
#include "core/sound_manager.h"
#include "platform/animation/animator.h"
#include "platform/base/log.h"
#include "platform/content/fields.h"
#include "platform/object/world.h"
#include "platform/particles/particle_system.h"
#include "shell/menu_manager.h"

namespace plumage {
namespace {

// An unset holder is passed over, so a change still updates the outfit and the counters when the
// scene lacks one.
void SetActive(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Asks the children for their own state and not the holder, because Companion calls this before
// the holder is switched on. An unset or childless holder counts as showing nothing.
bool AnyChildOn(const Ref<GameObject>& holder) {
    if (!holder) return false;
    for (int i = 0; i < holder->childCount(); ++i)
        if (holder->GetChild(i)->activeSelf()) return true;
    return false;
}

// The change methods write through this reference, so a missing outfit is replaced by an empty one
// first and the dereference below has an object. Don't keep the reference across code that may
// assign `currentOutfit` anew.
Outfit& Current() {
    if (!GlobalVariables::currentOutfit) {
        Log::Error("DressUpManager: no current outfit; dressing a new one");
        GlobalVariables::currentOutfit = Outfit::Empty();
    }
    return *GlobalVariables::currentOutfit;
}

void PlayClick() {
    if (SoundManager* s = SoundManager::Instance()) s->Play_DressUpButtonClick();
}

// Paths are relative to the canvas, which is why the message puts "Canvas/" in front. A missing
// root takes the same route as a missing child: one log entry and a null result that the caller
// has to handle.
GameObject* Under(const Ref<GameObject>& root, const char* path) {
    GameObject* go = root ? root->Find(path) : nullptr;
    if (!go) Log::Error(std::string("DressUpManager: the scene has no \"Canvas/") + path + "\"");
    return go;
}

// A piece the outfit's type leaves off is not worn, whatever the outfit still holds.
bool Worn(const Outfit& o, DressUpItemRef Outfit::*slot) {
    // Compares member pointers, so the question is which slot is meant and not what it holds. With
    // type Dress, `&Outfit::pants` gives false even while `o.pants` is still filled; shoes go with
    // every type.
    switch (o.type) {
        case OutfitType::Dress:
            return slot == &Outfit::dress || slot == &Outfit::shoes;
        case OutfitType::PantsAndShirt:
            return slot == &Outfit::pants || slot == &Outfit::shirt || slot == &Outfit::shoes;
        case OutfitType::SkirtAndShirt:
            return slot == &Outfit::skirt || slot == &Outfit::shirt || slot == &Outfit::shoes;
    }
    // Reached only when `type` holds a value outside the three cases; nothing counts as worn then.
    return false;
}

}  // namespace

// The row order is a contract: the Open methods pass 0 to 4 as plain indexes, so moving a row
// means changing them too. In each row the first reward handler serves position 0 and the second
// serves the other positions through `indexAds`. The last entry names the outfit slot that
// ShowWorn compares with the list.
const DressUpManager::Opener DressUpManager::kOpeners[5] = {
    {&DressUpManager::dressesCategoryData, "DressCategory/Selected", &DressUpManager::ChangeDress,
     &DressUpManager::RewardAds, &DressUpManager::RewardAds2, &Outfit::dress},
    {&DressUpManager::pantsCategoryData, "PantsCategory/Selected", &DressUpManager::ChangePants,
     &DressUpManager::RewardAds3, &DressUpManager::RewardAds4, &Outfit::pants},
    {&DressUpManager::skirtsCategoryData, "SkirtCategory/Selected", &DressUpManager::ChangeSkirt,
     &DressUpManager::RewardAds5, &DressUpManager::RewardAds6, &Outfit::skirt},
    {&DressUpManager::shirtsCategoryData, "ShirtCategory/Selected", &DressUpManager::ChangeShirt,
     &DressUpManager::RewardAds7, &DressUpManager::RewardAds8, &Outfit::shirt},
    {&DressUpManager::shoesCategoryData, "ShoesCategory/Selected", &DressUpManager::ChangeShoes,
     &DressUpManager::RewardAds9, &DressUpManager::RewardAds10, &Outfit::shoes},
};

// Registers fields and operations by name. `canvas` and the three scroll references are left out
// because Start looks them up in the scene.
void DressUpManager::Describe(Fields<DressUpManager>& f) {
    f.Field("dressesCategoryData", &DressUpManager::dressesCategoryData);
    f.Field("dressesHolder", &DressUpManager::dressesHolder);
    f.Field("pantsCategoryData", &DressUpManager::pantsCategoryData);
    f.Field("pantsHolder", &DressUpManager::pantsHolder);
    f.Field("skirtsCategoryData", &DressUpManager::skirtsCategoryData);
    f.Field("skirtsHolder", &DressUpManager::skirtsHolder);
    f.Field("shirtsCategoryData", &DressUpManager::shirtsCategoryData);
    f.Field("shirtsHolder", &DressUpManager::shirtsHolder);
    f.Field("shoesCategoryData", &DressUpManager::shoesCategoryData);
    f.Field("shoesHolder", &DressUpManager::shoesHolder);
    f.Field("fullParticle", &DressUpManager::fullParticle);
    f.Field("pantsAndSkirtParticle", &DressUpManager::pantsAndSkirtParticle);
    f.Field("shirtParticle", &DressUpManager::shirtParticle);
    f.Field("shoesParticle", &DressUpManager::shoesParticle);
    f.Field("bDress", &DressUpManager::bDress);
    f.Field("bShoes", &DressUpManager::bShoes);
    f.Field("bSkirt", &DressUpManager::bSkirt);
    f.Field("bPants", &DressUpManager::bPants);
    f.Field("bShirt", &DressUpManager::bShirt);
    f.Field("itemsChanged", &DressUpManager::itemsChanged);
    f.Field("indexAds", &DressUpManager::indexAds);
    f.Operation("OpenDressesCategory", &DressUpManager::OpenDressesCategory);
    f.Operation("OpenPantsCategory", &DressUpManager::OpenPantsCategory);
    f.Operation("OpenSkirtsCategory", &DressUpManager::OpenSkirtsCategory);
    f.Operation("OpenShirtsCategory", &DressUpManager::OpenShirtsCategory);
    f.Operation("OpenShoesCategory", &DressUpManager::OpenShoesCategory);
    f.Operation("ShowWorn", &DressUpManager::ShowWorn);
    f.Operation("ChangeDress", &DressUpManager::ChangeDress);
    f.Operation("ChangePants", &DressUpManager::ChangePants);
    f.Operation("ChangeSkirt", &DressUpManager::ChangeSkirt);
    f.Operation("ChangeShirt", &DressUpManager::ChangeShirt);
    f.Operation("ChangeShoes", &DressUpManager::ChangeShoes);
    f.Operation("HireStylist", &DressUpManager::HireStylist);
    f.Operation("PlayParticle", &DressUpManager::PlayParticle);
    f.Operation("CleanScroll", &DressUpManager::CleanScroll);
    f.Operation("SaveUnlocked", &DressUpManager::SaveUnlocked);
    f.Operation("DeselectChoices", &DressUpManager::DeselectChoices);
    f.Operation("RewardAds", &DressUpManager::RewardAds);
    f.Operation("RewardAds1", &DressUpManager::RewardAds1);
    f.Operation("RewardAds2", &DressUpManager::RewardAds2);
    f.Operation("RewardAds3", &DressUpManager::RewardAds3);
    f.Operation("RewardAds4", &DressUpManager::RewardAds4);
    f.Operation("RewardAds5", &DressUpManager::RewardAds5);
    f.Operation("RewardAds6", &DressUpManager::RewardAds6);
    f.Operation("RewardAds7", &DressUpManager::RewardAds7);
    f.Operation("RewardAds8", &DressUpManager::RewardAds8);
    f.Operation("RewardAds9", &DressUpManager::RewardAds9);
    f.Operation("RewardAds10", &DressUpManager::RewardAds10);
}

void DressUpManager::Awake() {
    // A second salon removes its own object and returns before it touches `Instance` or loads
    // anything, so the first one stays in charge.
    if (Instance && Instance.get() != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = Ref<DressUpManager>(this);
    // Walks over the addresses of the members, which avoids copying the shared pointers. A
    // category that is not set is skipped.
    for (auto* c : {&shoesCategoryData, &skirtsCategoryData, &pantsCategoryData, &dressesCategoryData,
                    &shirtsCategoryData})
        if (*c) (*c)->LoadUnlocked();
}

void DressUpManager::OnDestroy() {
    // The check matters for a duplicate that Awake destroyed: its end must not clear the reference
    // to the salon that is still running.
    if (Instance.get() == this) Instance = nullptr;
}

void DressUpManager::Start() {
    // The lookups below all hang on the canvas. Without it each of them logs its own error and
    // leaves its reference empty, and the later code tests for that.
    canvas = Ref<GameObject>(World::Instance().Find("Canvas"));
    if (!canvas) Log::Error("DressUpManager: the scene has no \"Canvas\"");
    selectionScroll =
        Ref<GameObject>(Under(canvas, "DressUp/ScrollHolder/SelectionScrollView/Viewport/Content"));
    categoryScroll =
        Ref<GameObject>(Under(canvas, "DressUp/ScrollHolder/CategoryScrollView/Viewport/Content"));
    scrollHolder = Ref<GameObject>(Under(canvas, "DressUp/ScrollHolder"));
    // Comes after the lookup because the list works on the content object found above; `this`
    // becomes the owner that guards its handlers.
    list_.Attach(this, selectionScroll.get());
}

void DressUpManager::OpenDressesCategory() { OpenCategory(0); }
void DressUpManager::OpenPantsCategory() { OpenCategory(1); }
void DressUpManager::OpenSkirtsCategory() { OpenCategory(2); }
void DressUpManager::OpenShirtsCategory() { OpenCategory(3); }
void DressUpManager::OpenShoesCategory() { OpenCategory(4); }

// The click sounds at once, while the list itself changes only after the wait inside the routine.
void DressUpManager::OpenCategory(int which) {
    PlayClick();
    StartRoutine(OpenCategoryC(which));
}

// `which` is taken by value, so it is still valid when the routine resumes after the wait.
Routine DressUpManager::OpenCategoryC(int which) {
    if (scrollHolder)
        if (Animator* a = scrollHolder->GetComponent<Animator>()) a->SetTrigger("show");
    // The old list stays in place for 0.4 seconds after the "show" trigger; only then are its
    // choices removed and replaced.
    co_await Wait::Seconds(0.4f);
    const Opener& o = kOpeners[which];
    list_.CleanScroll();
    // Every row's highlight goes off first, so that only the opened category is lit whichever one
    // was open before.
    if (categoryScroll)
        for (const auto& other : kOpeners)
            if (GameObject* h = categoryScroll->Find(other.highlight)) h->SetActive(false);
    list_.DeselectChoices();
    if (GameObject* h = categoryScroll ? categoryScroll->Find(o.highlight) : nullptr) h->SetActive(true);
    ChoiceList::Setup s;
    s.category = this->*o.category;
    // By now the old choices are gone and the new highlight is on; an unset category ends here,
    // before Build is called.
    if (!s.category) {
        Log::Error("DressUpManager: category " + std::to_string(which) + " is not set");
        co_return;
    }
    s.change = [this, fn = o.change](DressUpItemRef item) { (this->*fn)(std::move(item)); };
    // Copies the table row and shares ownership of the category, so the callback made for a
    // position keeps the category it was requested for even if another one is opened meanwhile.
    // Position 0 takes `video0`; position 3 takes `videoIndexed`, which finds the 3 in `indexAds`.
    s.video = [this, o, category = s.category](int position) {
        return Late(position == 0 ? o.video0 : o.videoIndexed, category, position);
    };
    // The null category is what tells Late that this reward pays coins; the position has no use
    // here and is passed as 0.
    s.coins = [this](int) { return Late(&DressUpManager::RewardAds1, nullptr, 0); };
    // Has to be set before an indexed reward handler runs, since those take only `check` and read
    // the position from here.
    s.videoRequested = [this](int position) { indexAds = position; };
    s.messagePrefix = "Unlock item for ";
    list_.Build(std::move(s));
}

void DressUpManager::ShowWorn() {
    const Outfit& o = Current();
    // Finds the row whose category the list shows by comparing addresses. A piece that the type
    // leaves off is passed as an empty reference: with a dress on and the pants list open, the
    // pants still held in the outfit are not marked.
    for (const Opener& op : kOpeners) {
        if ((this->*op.category).get() != list_.shows()) continue;
        list_.MarkWorn(Worn(o, op.worn) ? o.*op.worn : DressUpItemRef());
    }
}

AdsManager::Callback DressUpManager::Late(void (DressUpManager::*fn)(bool),
                                          std::shared_ptr<Category> category, int position) {
    // Holds a Ref to the salon and asks it when the reward arrives. With the salon alive, the
    // member handler does the work. With it gone, a null category means coins, and otherwise a
    // granted reward goes straight into the stored unlocks. The captured shared pointer keeps the
    // category alive until then.
    return [self = Ref<DressUpManager>(this), fn, category, position](bool check) {
        if (DressUpManager* s = self.get())
            (s->*fn)(check);
        else if (!category)
            GrantVideoCoins(check);
        else if (check)
            ChoiceList::StoreUnlock(*category, position);
    };
}

void DressUpManager::Begin() {
    PlayClick();
    // Counts before testing, so a phrase plays on the 5th, 10th and 15th change and not on the
    // first. The change methods return on an empty item before they call this, so such calls don't
    // count.
    if (++itemsChanged % 5 == 0)
        if (SoundManager* s = SoundManager::Instance()) s->Play_RandomPhrase();
}

// The slot a counting flag stands for, as the contest names it.
EffortKind DressUpManager::SlotOf(const bool& flag) const {
    // Tells the flags apart by address, not by value, so the argument must be the member itself. A
    // reference to a copy would match none of the four tests and come out as Dress.
    if (&flag == &bPants) return EffortKind::Pants;
    if (&flag == &bSkirt) return EffortKind::Skirt;
    if (&flag == &bShirt) return EffortKind::Shirt;
    if (&flag == &bShoes) return EffortKind::Shoes;
    return EffortKind::Dress;
}

// The flag makes this take effect once per slot: putting on three dresses in a row raises
// `itemsUsed` by 1, not 3. Go through this pair when changing a flag, or the shared counter and
// the tally drift apart from it.
void DressUpManager::Count(bool& flag) {
    if (flag) return;
    flag = true;
    ++GlobalVariables::itemsUsed;
    EffortTally::Count(SlotOf(flag));
}

// Takes back only what Count added. A slot whose flag is off is left alone, so the change methods
// can call this for each piece they replace without knowing whether it was counted.
void DressUpManager::Uncount(bool& flag) {
    if (!flag) return;
    flag = false;
    --GlobalVariables::itemsUsed;
    EffortTally::Uncount(SlotOf(flag));
}

void DressUpManager::Companion(const Ref<GameObject>& holder, const std::shared_ptr<Category>& category,
                               DressUpItemRef& piece) {
    // Both conditions are needed: a child that shows without a piece in the outfit, or a piece
    // with no child showing, still leads to a fresh pick.
    if (AnyChildOn(holder) && piece) return;
    if (!category || category->items.empty()) {
        Log::Error("DressUpManager: no companion piece to put on");
        return;
    }
    // Index 0 stands unless an item is marked default, and the first marked one wins. With
    // defaults at 2 and 5 the pick is 2. The empty check above is what makes index 0 valid.
    int pick = 0;
    for (size_t i = 0; i < category->items.size(); ++i)
        if (category->items[i].isDefault) {
            pick = static_cast<int>(i);
            break;
        }
    OutfitForms::ClearHolder(holder);
    OutfitForms::ShowItem(holder, &category->items[static_cast<size_t>(pick)]);
    // `piece` refers to the caller's outfit slot, so this line puts the companion into the outfit.
    // No flag is touched: a companion does not count as a used item.
    piece = category->Ref(pick);
}

// A dress replaces both halves of a two-piece outfit. The pants, skirt and shirt slots keep their
// contents and their holders are only switched off; the type is what marks them as not worn. Shoes
// are left as they are.
void DressUpManager::ChangeDress(DressUpItemRef item) {
    if (!item) return;
    Begin();
    PlayParticle();
    Outfit& o = Current();
    o.dress = item;
    o.type = OutfitType::Dress;
    OutfitForms::ClearHolder(dressesHolder);
    SetActive(dressesHolder, true);
    SetActive(pantsHolder, false);
    SetActive(shirtsHolder, false);
    SetActive(skirtsHolder, false);
    OutfitForms::ShowItem(dressesHolder, item.get());
    Count(bDress);
    Uncount(bSkirt);
    Uncount(bShirt);
    Uncount(bPants);
}

// Pants need a shirt, so Companion fills that slot when none shows. Going from a counted dress to
// pants leaves `itemsUsed` unchanged: pants add 1, the dress takes 1 away, and the added shirt is
// not counted. `bShirt` stays as it is because a shirt goes with pants as well.
void DressUpManager::ChangePants(DressUpItemRef item) {
    if (!item) return;
    Begin();
    PlayPantsSkirtParticle();
    Outfit& o = Current();
    o.pants = item;
    o.type = OutfitType::PantsAndShirt;
    OutfitForms::ClearHolder(pantsHolder);
    Companion(shirtsHolder, shirtsCategoryData, o.shirt);
    SetActive(pantsHolder, true);
    SetActive(shirtsHolder, true);
    SetActive(dressesHolder, false);
    SetActive(skirtsHolder, false);
    OutfitForms::ShowItem(pantsHolder, item.get());
    Count(bPants);
    Uncount(bDress);
    Uncount(bSkirt);
}

// Mirrors ChangePants with the two lower pieces swapped; a shirt already showing is kept, and so
// is its count.
void DressUpManager::ChangeSkirt(DressUpItemRef item) {
    if (!item) return;
    Begin();
    PlayPantsSkirtParticle();
    Outfit& o = Current();
    o.skirt = item;
    o.type = OutfitType::SkirtAndShirt;
    OutfitForms::ClearHolder(skirtsHolder);
    Companion(shirtsHolder, shirtsCategoryData, o.shirt);
    SetActive(skirtsHolder, true);
    SetActive(shirtsHolder, true);
    SetActive(pantsHolder, false);
    SetActive(dressesHolder, false);
    OutfitForms::ShowItem(skirtsHolder, item.get());
    Count(bSkirt);
    Uncount(bPants);
    Uncount(bDress);
}

void DressUpManager::ChangeShirt(DressUpItemRef item) {
    if (!item) return;
    Begin();
    PlayShirtParticle();
    Outfit& o = Current();
    o.shirt = item;
    // A shirt can't go with a dress, so the outfit turns into pants and shirt. An outfit with a
    // skirt keeps its type. The type must be settled before `pants` is read on the next line.
    if (o.type == OutfitType::Dress) o.type = OutfitType::PantsAndShirt;
    const bool pants = o.type == OutfitType::PantsAndShirt;
    OutfitForms::ClearHolder(shirtsHolder);
    // Only the pants case looks for a lower piece; in the skirt case the skirt and its holder are
    // left untouched.
    if (pants) Companion(pantsHolder, pantsCategoryData, o.pants);
    SetActive(shirtsHolder, true);
    if (pants) SetActive(pantsHolder, true);
    SetActive(dressesHolder, false);
    OutfitForms::ShowItem(shirtsHolder, item.get());
    Count(bShirt);
    Uncount(bDress);
}

// Shoes go with all three types, so the type, the other holders and the other flags stay as they
// are.
void DressUpManager::ChangeShoes(DressUpItemRef item) {
    if (!item) return;
    Begin();
    PlayShoesParticle();
    Current().shoes = item;
    OutfitForms::ClearHolder(shoesHolder);
    SetActive(shoesHolder, true);
    OutfitForms::ShowItem(shoesHolder, item.get());
    Count(bShoes);
}

void DressUpManager::HireStylist() {
    MenuManager* menu = canvas ? canvas->GetComponent<MenuManager>() : nullptr;
    if (!menu) {
        Log::Error("DressUpManager: no MenuManager on \"Canvas\" to reach the stylist");
        return;
    }
    menu->LoadSceneWithComingTransition("HireStylist");
}

void DressUpManager::PlayParticle() {
    if (!fullParticle) return;
    // Starts the system on each direct child that has one; the animator is looked up on the holder
    // itself.
    for (int i = 0; i < fullParticle->childCount(); ++i)
        if (auto* p = fullParticle->GetChild(i)->GetComponent<ParticleSystem>()) p->Play();
    if (Animator* a = fullParticle->GetComponent<Animator>()) {
        a->Rebind();
        a->Play("Particle");
    }
}

// Shared by ChangePants and ChangeSkirt. Like the two effects below, it does nothing when no
// particle system is assigned.
void DressUpManager::PlayPantsSkirtParticle() {
    if (pantsAndSkirtParticle) pantsAndSkirtParticle->Play();
}
void DressUpManager::PlayShirtParticle() {
    if (shirtParticle) shirtParticle->Play();
}
void DressUpManager::PlayShoesParticle() {
    if (shoesParticle) shoesParticle->Play();
}

// The category is passed along explicitly because the list may show another one by the time the
// reward arrives. A false `check` leaves the lock in place.
void DressUpManager::VideoUnlock(const std::shared_ptr<Category>& category, int position, bool check) {
    if (check) list_.CompleteUnlock(category, position);
}

// The handlers differ only in category and position. For shoes at position 4, `indexAds` is 4 and
// RewardAds10 completes item 4, while RewardAds9 is fixed to item 0. RewardAds1 stands apart: it
// pays coins and unlocks nothing.
void DressUpManager::RewardAds(bool check) { VideoUnlock(dressesCategoryData, 0, check); }
void DressUpManager::RewardAds1(bool check) { GrantVideoCoins(check); }
void DressUpManager::RewardAds2(bool check) { VideoUnlock(dressesCategoryData, indexAds, check); }
void DressUpManager::RewardAds3(bool check) { VideoUnlock(pantsCategoryData, 0, check); }
void DressUpManager::RewardAds4(bool check) { VideoUnlock(pantsCategoryData, indexAds, check); }
void DressUpManager::RewardAds5(bool check) { VideoUnlock(skirtsCategoryData, 0, check); }
void DressUpManager::RewardAds6(bool check) { VideoUnlock(skirtsCategoryData, indexAds, check); }
void DressUpManager::RewardAds7(bool check) { VideoUnlock(shirtsCategoryData, 0, check); }
void DressUpManager::RewardAds8(bool check) {
    if (check) Log::Write("CUvam unlock za shirt " + std::to_string(indexAds));
    VideoUnlock(shirtsCategoryData, indexAds, check);
}
void DressUpManager::RewardAds9(bool check) { VideoUnlock(shoesCategoryData, 0, check); }
void DressUpManager::RewardAds10(bool check) { VideoUnlock(shoesCategoryData, indexAds, check); }

void DressUpManager::SaveUnlocked() {
    for (const auto& c :
         {dressesCategoryData, pantsCategoryData, skirtsCategoryData, shirtsCategoryData, shoesCategoryData})
        if (c) c->SaveUnlocked();
}

}  // namespace plumage
