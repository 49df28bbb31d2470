// MakeUpManager's lists: the category openers, the entries with their badges, the taps that arm a
// choice or unlock it, and the hand-over of the painted look when the player moves on.
#include "ads/ads_manager.h"
#include "core/game_balance.h"
#include "core/global_variables.h"
#include "core/outfit_forms.h"
#include "makeup/colour_names.h"
#include "makeup/item_drag.h"
#include "makeup/make_up_manager.h"
#include "makeup/make_up_pallete.h"
#include "platform/animation/animator.h"
#include "platform/base/log.h"
#include "platform/content/object_loader.h"
#include "platform/object/game_object.h"
#include "platform/object/world.h"
#include "platform/paint/texture_painter.h"
#include "platform/render/material.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/view/mesh_collider.h"
#include "platform/view/mesh_renderer.h"
#include "platform/view/skinned_mesh_renderer.h"
#include "shell/menu_manager.h"

namespace plumage {

using Kind = MakeUpManager::Kind;

// One row per Kind, so a single set of methods can serve nine lists. The member pointers name a
// field or method of the manager and are applied with this->*, which must not be done on a null
// one. Lip gloss has a null palette, so code that may meet it has to test first or return early.
struct MakeUpManager::CategoryInfo {
    const char* label;
    std::shared_ptr<MakeUpPallete> MakeUpManager::*palette;  // null: the lip gloss has one fixed entry
    Ref<GameObject> MakeUpManager::*entryTemplate;
    const char* mark;  // under the category bar's content
    bool remover;      // the remover is child 0, palette choice i child i + 1
    const char* tool;  // the entry's draggable tool; null for eye colours
    int32_t MakeUpManager::*counter;
    void (MakeUpManager::*unlock)(bool);
    // TapLocked and Buy only test this for null, to tell whether the category can be bought with
    // coins. The coins for a watched video are paid by CoinReward.
    void (MakeUpManager::*coins)(bool);  // null: no coin flow (blushes)
    // FillC reads both before its first wait. drawingOff cancels what Open has just set on the
    // body painter.
    bool sound, drawingOff;              // first step of the fill
    // Turns a palette index into a child index of the list: lipstick choice 3 is child 4 because
    // the remover sits at 0, while blush choice 3 is child 3.
    int offset() const { return remover ? 1 : 0; }
};

namespace {

using M = MakeUpManager;

// Info() indexes this table with the numeric value of Kind, so the rows must stay in the order of
// the enum and a new kind needs its row at the same position. Kind::None has no row and must not
// be passed to Info(). The mark paths go to Find exactly as spelled here, including the lower-case
// c in "EyeBrowscategory".
const M::CategoryInfo kInfo[] = {
    {"eye shadow", &M::eyeShadowsPallete, &M::eyeShadowChoiceTemplate, "EyeShadowCategory/Selected", true,
     "Brush", &M::indexAds, &M::RewardAds1, &M::RewardAds2, true, true},
    {"lipstick", &M::lipstickPallete, &M::lipstickChoiceTemplate, "LipstickCategory/Selected", true,
     "LipstickBody", &M::indexAds1, &M::RewardAds3, &M::RewardAds4, true, true},
    {"blush", &M::blushesPallete, &M::blushChoiceTemplate, "BlushesCategory/Selected", false, "Brush",
     &M::indexAds2, &M::RewardAds5, nullptr, false, false},
    {"eye liner", &M::eyeLinersPallete, &M::eyeLinerChoiceTemplate, "EyeLinerCategory/Selected", true,
     "Brush", &M::indexAds3, &M::RewardAds6, &M::RewardAds7, true, true},
    {"eyebrows", &M::eyeBrowsPallete, &M::eyebrowChoiceTemplate, "EyeBrowscategory/Selected", false, "Icon",
     &M::indexAds4, &M::RewardAds8, &M::RewardAds9, true, true},
    {"eye lashes", &M::eyeLashesPallete, &M::eyeLashChoiceTemplate, "EyeLashesCategory/Selected", false,
     "Icon", &M::indexAds5, &M::RewardAds10, &M::RewardAds11, true, true},
    {"lip gloss", nullptr, &M::lipGlossChoiceTemplate, "LipGlossCategory/Selected", true, "Icon", nullptr,
     nullptr, nullptr, true, true},
    {"eye colour", &M::eyeColorPallete, &M::eyeColorChoice, "EyeColorCategory/Selected", false, nullptr,
     &M::indexAds6, &M::RewardAds12, &M::RewardAds13, true, true},
    {"face paint", &M::facePaintPallete, &M::facePaintChoiceTemplate, "FacePaintCategory/Selected", true,
     "Brush", &M::indexAds7, &M::RewardAds14, &M::RewardAds15, true, false},
};

// Accepts null, so the result of a Find can be passed straight in for a badge or mark that a
// template may lack.
void SetActive(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Returns null when the entry, the tool name, the child or its ItemDrag is absent. Eye colours
// have no tool name, so callers test the result instead of the category.
ItemDrag* ToolOf(GameObject* entry, const char* tool) {
    GameObject* t = entry && tool ? entry->Find(tool) : nullptr;
    return t ? t->GetComponent<ItemDrag>() : nullptr;
}

// A missing child is logged and gives an empty Ref. The setters that go through Ray() then switch
// the painter's alternative ray off.
Ref<GameObject> Under(GameObject* entry, const char* path) {
    GameObject* go = entry ? entry->Find(path) : nullptr;
    if (!go && entry)
        Log::Error(std::string("MakeUpManager: entry \"") + entry->name + "\" has no \"" + path + "\"");
    return Ref<GameObject>(go);
}

// Takes red, green and blue from the palette and forces alpha to 1, so a choice with a translucent
// colour still shows a solid swatch.
void Tint(GameObject* entry, const char* path, Color c) {
    GameObject* go = entry ? entry->Find(path) : nullptr;
    if (Image* image = go ? go->GetComponent<Image>() : nullptr) image->SetColor({c.r, c.g, c.b, 1});
}

// Has the signature of a video callback, so Buy can pass it to ShowVideo directly. A false check
// pays nothing, and the amount comes from GameBalance, not from the price of the choice.
void CoinReward(bool check) {
    if (!check) return;
    if (GameBalance* balance = GameBalance::Instance())
        balance->AddCoins(balance->videoRewardCoins);
    else
        Log::Error("MakeUpManager: no GameBalance to pay the video's coins");
}

// Without an AdsManager the callback is dropped and not called with false, so nothing that depends
// on the video happens.
void ShowVideo(std::function<void(bool)> callback) {
    if (AdsManager* ads = AdsManager::instance())
        ads->ShowRewardedAd(std::move(callback));
    else
        Log::Error("MakeUpManager: no AdsManager to show a video");
}

// The choice needs its texture (brows, lashes, eye colour, face paint) before it can be armed.
bool NeedsTexture(Kind c) {
    return c == Kind::Eyebrows || c == Kind::EyeLashes || c == Kind::EyeColor || c == Kind::FacePaint;
}

}  // namespace

// The cast is unchecked, so callers must keep Kind::None away from it, as Open and Purchase do by
// returning early.
const MakeUpManager::CategoryInfo& MakeUpManager::Info(Kind c) { return kInfo[static_cast<int>(c)]; }

// Loads the stored unlocks into the palettes, because BuildEntries and TapChoice read the Locked
// flags from there. Lip gloss has no palette and so is not in the list.
void MakeUpManager::Awake() {
    for (auto p : {&M::eyeBrowsPallete, &M::eyeColorPallete, &M::eyeLashesPallete, &M::eyeLinersPallete,
                   &M::eyeShadowsPallete, &M::facePaintPallete, &M::lipstickPallete, &M::blushesPallete})
        if (this->*p) (this->*p)->LoadUnlocked();
}

// Passes only the dress and shirt holders. The other members of GarmentHolders, if it has more,
// keep their defaults.
void MakeUpManager::LoadDressUpChoices() {
    GarmentHolders h;
    h.dressesHolder = dressesHolder;
    h.shirtsHolder = shirtsHolder;
    OutfitForms::ShowUpperBody(h, GlobalVariables::currentOutfit.get());
}

// These openers take no argument so that Describe can register each one as an operation under its
// own name. The work is the same for all of them and is done in Open.
void MakeUpManager::OpenEyeShadowsCategory() { Open(Kind::EyeShadow); }
void MakeUpManager::OpenLipsCategory() { Open(Kind::Lipstick); }
void MakeUpManager::OpenBlushesCategory() { Open(Kind::Blush); }
void MakeUpManager::OpenEyeLinersCategory() { Open(Kind::EyeLiner); }
void MakeUpManager::OpenEyebrowsCategory() { Open(Kind::Eyebrows); }
void MakeUpManager::OpenEyeLashesCategory() { Open(Kind::EyeLashes); }
void MakeUpManager::OpenLipGlossCategory() { Open(Kind::LipGloss); }
void MakeUpManager::OpenEyeColorCategory() { Open(Kind::EyeColor); }
void MakeUpManager::OpenFacePaintCategory() { Open(Kind::FacePaint); }

// Works in two halves: the painter, collider and eyes are prepared here for the category, then
// FillC rebuilds the list over several frames. The cases differ in which painter flags they reset,
// so a flag that a case leaves alone keeps its value from the category before.
void MakeUpManager::Open(Kind c) {
    TexturePainter* body = chickBody.get();
    MeshCollider* bodyCollider = body ? body->gameObject().GetComponent<MeshCollider>() : nullptr;
    auto colliderOn = [&](bool on) {
        if (bodyCollider) bodyCollider->SetEnabled(on);
    };
    // Allows drawing only if a face paint mask is set. For the rows with drawingOff, FillC then
    // turns drawing off again, so of the categories that call this only face paint keeps the
    // value.
    auto mask = [&] {
        if (body) body->drawingEnabled = static_cast<bool>(facePaintMask);
    };
    // Clears what an earlier choice left on the painter: the ray that starts from a tool, and the
    // joined strokes that SetBlush turns on.
    auto raysOff = [&] {
        if (body) body->alternativeRay = body->connectStrokes = false;
    };
    switch (c) {
        case Kind::EyeShadow:
            // Eye shadow empties the list here, and FillC therefore skips its own CleanScroll for
            // this kind. If one of the two places changes, the other must follow.
            CleanScroll();
            colliderOn(true);
            mask();
            raysOff();
            break;
        case Kind::Lipstick:
        case Kind::FacePaint:
            colliderOn(true);
            OpenEyes();
            mask();
            raysOff();
            break;
        case Kind::Blush:
            // The eyebrows switch the body's collider off; blush paints on the body.
            colliderOn(true);
            OpenEyes();
            break;
        case Kind::EyeLiner:
            colliderOn(true);
            raysOff();
            break;
        case Kind::Eyebrows:
            mask();
            raysOff();
            // Brows are painted by their own painter, the eyebrows field, and not by the body.
            // Categories that paint on the body have to switch this collider on again.
            colliderOn(false);
            break;
        case Kind::EyeLashes:
            OpenEyes();
            // Lashes are put on by dragging the icon into a trigger, not by strokes, so drawing on
            // the body stays off.
            if (body) body->alternativeRay = body->drawingEnabled = false;
            break;
        case Kind::LipGloss:
            colliderOn(true);
            mask();
            raysOff();
            break;
        case Kind::EyeColor:
            OpenEyes();
            break;
        case Kind::None:
            // Returns before the stop and start below, so a fill that is already running carries
            // on.
            return;
    }
    // Every fill is stopped by the next opener, so one list never mixes two categories; a painting
    // still in its waits would arm the previous category's brush after this one.
    if (coro.running()) StopRoutine(coro);
    StopPendingPainting();
    coro = StartRoutine(FillC(c));
}

// Runs in two parts around the wait. The first clears the old list and moves the highlight in the
// category bar, the second builds the entries. In between the list is empty and shows_ is None, so
// TapEntry and Purchase do nothing and Entry finds nothing.
Routine MakeUpManager::FillC(Kind c) {
    const CategoryInfo& info = Info(c);
    if (info.sound) Sound();
    if (info.drawingOff)
        if (TexturePainter* body = chickBody.get()) body->drawingEnabled = false;
    if (GameObject* holder = scrollHolder.get())
        if (Animator* a = holder->GetComponent<Animator>()) a->SetTrigger("show");
    if (c != Kind::EyeShadow) CleanScroll();
    // All marks go off before the new one goes on, so one category at most is highlighted even
    // when the same one is opened twice.
    DeselectCategories();
    DeselectChoices();
    GameObject* bar = categoryScroll.get();
    GameObject* mark = bar ? bar->Find(info.mark) : nullptr;
    if (mark)
        mark->SetActive(true);
    else
        Log::Error(std::string("MakeUpManager: the category bar has no \"") + info.mark + "\"");
    co_await Wait::Seconds(0.4f);
    if (c == Kind::EyeShadow) co_await Wait::NextFrame();
    BuildEntries(c);
}

// Empties the list and makes the manager forget which category it shows. BuildEntries only
// appends, so this has to run before it, or the child indices would no longer match the palette.
void MakeUpManager::CleanScroll() {
    // Reset before the list is looked up, so it also happens when there is no list. Until
    // BuildEntries sets it again, a late video callback finds no entry to touch.
    shows_ = Kind::None;
    GameObject* list = selectionScroll.get();
    if (!list) return;
    // The last first; the entries leave the tree at once, so a rebuild in the same frame counts from 0.
    for (int i = list->childCount(); i-- > 0;) {
        GameObject* go = list->GetChild(i);
        go->SetActive(false);
        World::Instance().DestroyImmediate(go);
    }
}

// Refills the list at once, without the wait, sound and animation of FillC. The painter and the
// category marks stay as they are.
void MakeUpManager::RebuildList(Kind c) {
    CleanScroll();
    DeselectChoices();
    BuildEntries(c);
}

// Bar children that have no "Selected" are passed over.
void MakeUpManager::DeselectCategories() {
    GameObject* bar = categoryScroll.get();
    for (int i = 0; bar && i < bar->childCount(); ++i)
        if (GameObject* mark = bar->GetChild(i)->Find("Selected")) mark->SetActive(false);
}

// Works by position: the second child of each entry is hidden, whatever it is called. TapChoice
// shows the mark by the name "Selected", so in the eye colour template that object has to be child
// 1. Entries with fewer than two children are left alone.
void MakeUpManager::DeselectChoices() {
    GameObject* list = selectionScroll.get();
    for (int i = 0; list && i < list->childCount(); ++i)
        if (GameObject* entry = list->GetChild(i); entry->childCount() > 1)
            entry->GetChild(1)->SetActive(false);
}

// Appends the remover first and then one entry per palette choice, in palette order. Entry()
// relies on this order when it turns an index back into a child. Each listener carries the kind
// and the index, and nothing is copied from the choice into it.
void MakeUpManager::BuildEntries(Kind c) {
    const CategoryInfo& info = Info(c);
    GameObject* list = selectionScroll.get();
    if (!list) {
        Log::Error("MakeUpManager: no selection list to fill");
        return;
    }
    // The tap listeners keep this Ref and test it before each use, instead of holding a bare this.
    Ref<MakeUpManager> self(this);
    // Clones a template under the list, or logs and returns null when it is not set. The callers
    // then skip that entry or end the loop.
    auto make = [&](const Ref<GameObject>& from, const char* what, bool keepScale) -> GameObject* {
        if (!from) {
            Log::Error(std::string("MakeUpManager: no ") + what + " template for the " + info.label +
                       " list");
            return nullptr;
        }
        GameObject* entry = Instantiate(*from, list);
        entry->SetActive(true);
        Transform& t = entry->transform();
        // Lip gloss passes keepScale and so stays at the scale of its template, while the other
        // entries are set to 1.
        if (!keepScale) t.SetLocalScale({1, 1, 1});
        // Only z is forced to 0. The x and y that the clone came with are kept.
        t.SetLocalPosition({t.localPosition().x, t.localPosition().y, 0});
        return entry;
    };
    auto onTap = [&](GameObject* entry, std::function<void()> fn) {
        if (Button* b = entry->GetComponent<Button>()) b->onClick.AddListener(std::move(fn));
    };
    // Must come before the choices, because offset() counts the remover as child 0.
    if (info.remover)
        if (GameObject* entry = make(makeUpRemover, "remover", false))
            onTap(entry, [self, c, e = Ref<GameObject>(entry)] {
                if (self) self->TapRemover(c, e);
            });
    // Has to return before the palette is read below: the palette member pointer of this row is
    // null and cannot be applied.
    if (c == Kind::LipGloss) {
        if (GameObject* entry = make(lipGlossChoiceTemplate, "lip gloss", true))
            onTap(entry, [self, e = Ref<GameObject>(entry)] {
                if (!self) return;
                // There is no lock to check for lip gloss, so the tap makes the tool draggable
                // straight away.
                if (ItemDrag* tool = ToolOf(e.get(), "Icon")) tool->isDraggable = true;
                self->SetLipGloss(Under(e.get(), "Icon/raySource"));
            });
        shows_ = c;
        return;
    }
    MakeUpPallete* palette = (this->*info.palette).get();
    if (!palette) {
        Log::Error(std::string("MakeUpManager: no ") + info.label + " palette");
        // The category counts as shown even without its palette, so a remover that was built can
        // still be tapped through TapEntry.
        shows_ = c;
        return;
    }
    if (palette->makeupChoices.empty())
        Log::Error("MakeUpManager: palette \"" + palette->name + "\" has no choices");
    for (int i = 0; i < palette->size(); ++i) {
        GameObject* entry = make(this->*info.entryTemplate, info.label, false);
        // A missing template would fail the same way for each remaining choice, so the loop ends
        // after one error.
        if (!entry) break;
        // The reference is used only within this pass. The listener below takes the index instead,
        // and TapChoice reads the palette again, so an unlock made after the list was built counts
        // at the next tap.
        const MakeUpChoice& choice = palette->makeupChoices[static_cast<size_t>(i)];
        Decorate(*entry, c, choice, i);
        ColourNames::Tag(*entry, c, *palette, i);
        SetBadges(*entry, c, choice);
        onTap(entry, [self, c, i, e = Ref<GameObject>(entry)] {
            if (self) self->TapChoice(c, i, e);
        });
    }
    // Set only when the entries are complete, because Entry() trusts the child positions as soon
    // as this matches.
    shows_ = c;
    // Back to the top of the list for the new category.
    if (GameObject* view = list->parent() ? list->parent()->parent() : nullptr)
        if (ScrollRect* scroll = view->GetComponent<ScrollRect>()) scroll->SetNormalizedPosition({1, 1});
}

// Fills a fresh clone. Eye shadow, lipstick, blush and eye liner are tinted in the palette colour,
// the others get a sprite. Lip gloss does not come here, since BuildEntries returns before its
// loop for that kind.
void MakeUpManager::Decorate(GameObject& entry, Kind c, const MakeUpChoice& choice, int index) {
    switch (c) {
        case Kind::EyeShadow:
            // Replaces the name the clone came with, where the other categories add the index to
            // it below.
            entry.name = std::to_string(index);
            Tint(&entry, "Icon", choice.color);
            Tint(&entry, "Brush/Color", choice.color);
            break;
        case Kind::Lipstick:
            Tint(&entry, "LipstickBody/Color", choice.color);
            break;
        case Kind::Blush:
        case Kind::EyeLiner:
            Tint(&entry, "Brush/Color", choice.color);
            Tint(&entry, "Icon", choice.color);
            break;
        default:
            break;
    }
    // One name per position (automation finds "LipstickChoice3"); eye shadows go by the index alone.
    if (c != Kind::EyeShadow) entry.name += std::to_string(index);
    switch (c) {
        case Kind::EyeShadow:
        case Kind::Lipstick:
        case Kind::Blush:
        case Kind::EyeLiner:
            break;
        default: {
            GameObject* icon = entry.Find("Icon");
            Image* image = icon ? icon->GetComponent<Image>() : nullptr;
            if (image) image->SetSprite(choice.icon);
            if (!choice.icon)
                Log::Error("MakeUpManager: " + std::string(Info(c).label) + " choice " +
                           std::to_string(index) + " has no icon");
            // Only tests whether the choice names a texture. Loading is left to the tap, so a
            // named texture that fails to load is reported by TapChoice.
            if (NeedsTexture(c) && choice.texture.empty())
                Log::Error("MakeUpManager: " + std::string(Info(c).label) + " choice " +
                           std::to_string(index) + " has no texture; a tap on it does nothing");
        }
    }
}

// Sets both badges on every call, on or off, so it serves a new entry and also one that has just
// been unlocked: with Locked false both disappear.
void MakeUpManager::SetBadges(GameObject& entry, Kind c, const MakeUpChoice& choice) {
    GameObject* coins = entry.Find("LockedCoins");
    const bool byCoins = choice.Locked && choice.lockType == LockType::Coins;
    SetActive(entry.Find("LockedVideo"), choice.Locked && choice.lockType == LockType::Video);
    SetActive(coins, byCoins);
    // Blush has no coin flow, so its badge may show but no price is written into it.
    if (!byCoins || c == Kind::Blush || !coins) return;
    GameObject* label = coins->Find("Text");
    if (Text* t = label ? label->GetComponent<Text>() : nullptr) t->SetText(std::to_string(choice.price));
}

// The reverse of the layout in BuildEntries: face paint choice 2 is child 3, eyebrow choice 2 is
// child 2. Gives null when another category is shown or the child is out of range, which callers
// take to mean that there is nothing to redraw.
GameObject* MakeUpManager::Entry(Kind c, int index) const {
    GameObject* list = selectionScroll.get();
    if (!list || shows_ != c) return nullptr;
    const int child = index + Info(c).offset();
    return child >= 0 && child < list->childCount() ? list->GetChild(child) : nullptr;
}

// Takes a child index, not a palette index: in the lipstick list 0 is the remover and 1 is choice
// 0. The button's own onClick is invoked, so the same listeners run as for a tap on it.
void MakeUpManager::TapEntry(int child) {
    GameObject* list = selectionScroll.get();
    if (shows_ == Kind::None || !list) {
        Log::Error("MakeUpManager: a tap on entry " + std::to_string(child) +
                   " while no category is shown; ignored");
        return;
    }
    if (child < 0 || child >= list->childCount()) {
        Log::Error("MakeUpManager: the list has no entry " + std::to_string(child));
        return;
    }
    GameObject* entry = list->GetChild(child);
    if (Button* b = entry->GetComponent<Button>()) b->onClick.Invoke();
}

// Decides between unlocking and arming. The lock is checked first, then the texture, and only then
// does the tool become draggable and the matching setter run. Lip gloss must not be passed in,
// because its row has no palette.
void MakeUpManager::TapChoice(Kind c, int index, Ref<GameObject> entry) {
    const CategoryInfo& info = Info(c);
    MakeUpPallete* palette = (this->*info.palette).get();
    MakeUpChoice* choice = palette ? palette->At(index) : nullptr;
    if (!entry || !choice) return;
    if (choice->Locked) {
        TapLocked(c, index, entry);
        return;
    }
    // Loaded before anything is armed, so a failed load leaves the tool and the painter as they
    // were.
    std::shared_ptr<Texture> texture = NeedsTexture(c) ? choice->LoadTexture() : nullptr;
    if (NeedsTexture(c) && !texture) {
        Log::Error("MakeUpManager: " + std::string(info.label) + " choice " + std::to_string(index) +
                   " has no texture; nothing to apply");
        return;
    }
    if (ItemDrag* tool = ToolOf(entry.get(), info.tool)) tool->isDraggable = true;
    const Color colour = choice->color;
    switch (c) {
        case Kind::EyeShadow:
            SetEyeShadow(colour, Under(entry.get(), "Brush/raySource"));
            break;
        case Kind::Lipstick:
            SetLipstick(colour, Under(entry.get(), "LipstickBody/raySource"));
            break;
        case Kind::Blush:
            SetBlush(colour, Under(entry.get(), "Brush/raySource"));
            break;
        case Kind::EyeLiner:
            SetEyeLiner(colour, Under(entry.get(), "Brush/raySource"));
            break;
        case Kind::Eyebrows:
            SetEyeBrow(texture, Under(entry.get(), "Icon/raySource"));
            break;
        case Kind::EyeLashes:
            // SetEyeLash finds the entry in the list itself and so expects a child index. The
            // offset of lashes is 0 at present, but the sum stays right if a remover is added to
            // that row.
            SetEyeLash(index + info.offset(), texture);
            break;
        case Kind::FacePaint:
            SetFacePaint(texture, Under(entry.get(), "Brush/raySource"));
            break;
        case Kind::EyeColor:
            // Eye colour takes effect with the tap and has no tool to drag, so the mark on the
            // entry is moved here. The old marks are cleared first so that only one remains.
            ChooseEyeColor(texture);
            DeselectChoices();
            SetActive(entry->Find("Selected"), true);
            break;
        case Kind::LipGloss:
        case Kind::None:
            break;
    }
}

// Points the body painter at the remover's own ray source and then arms it with the mask of the
// category. The ray has to be set here because SetMakeUpRemover receives only the mask and
// ArmRemover does not touch the ray.
void MakeUpManager::TapRemover(Kind c, Ref<GameObject> entry) {
    TexturePainter* body = Body("the remover");
    if (!body || !entry) return;
    body->raySource = Under(entry.get(), "Icon/raySource");
    body->alternativeRay = true;
    ItemDrag* tool = ToolOf(entry.get(), "Icon");
    if (tool) tool->isDraggable = true;
    // Eye shadow and eye liner are removed with the lids closed, and the eyes open again when the
    // drag ends.
    auto openAfterDrag = [&] {
        CloseEyes();
        // Once per entry: every tap would add another listener.
        if (tool && tool->onEndDrag.addedCount() == 0)
            tool->onEndDrag.AddListener([self = Ref<MakeUpManager>(this)] {
                if (self) self->OpenEyes();
            });
    };
    switch (c) {
        case Kind::EyeShadow:
            SetMakeUpRemover(eyeShadowsMask);
            openAfterDrag();
            break;
        case Kind::EyeLiner:
            SetMakeUpRemover(eyeLinersMask);
            openAfterDrag();
            break;
        case Kind::Lipstick:
            // Lipstick and lip gloss lie on the same area, so both removers use lipsMask.
            SetMakeUpRemover(lipsMask);
            break;
        case Kind::FacePaint:
            SetMakeUpRemover(facePaintMask);
            break;
        case Kind::LipGloss:
            // Gloss arms without the delay of SetMakeUpRemover, and so has to stop a waiting
            // routine itself. Otherwise that routine would replace the remover's brush a moment
            // later.
            StopPendingPainting();
            ArmRemover(lipsMask);
            break;
        default:
            break;
    }
}

// Leads to one of two ways out of a lock: a video that unlocks the choice directly, or a question
// that ends in Buy. Nothing is unlocked in here.
void MakeUpManager::TapLocked(Kind c, int index, Ref<GameObject> entry) {
    const CategoryInfo& info = Info(c);
    if (ItemDrag* tool = ToolOf(entry.get(), info.tool)) tool->isDraggable = false;
    // Used without a null check, because TapChoice has already found this same choice before it
    // calls.
    MakeUpChoice* choice = (this->*info.palette)->At(index);
    if (choice->lockType == LockType::Video) {
        // Kept for the RewardAds operations, which receive no index and read it from this counter.
        // The callback passed to ShowVideo carries its own copy of the index.
        this->*info.counter = index;
        ShowVideo(UnlockCallback(c, index));
        return;
    }
    // A coin lock in a category without a coin flow, such as blush, ends here with a log line and
    // stays locked.
    if (!info.coins) {
        Log::Write(std::string("MakeUpManager: ") + info.label + " choices have no coin unlock");
        return;
    }
    MenuManager* menu = canvas ? canvas->GetComponent<MenuManager>() : nullptr;
    if (!menu) {
        Log::Error("MakeUpManager: no MenuManager on \"Canvas\" to ask \"Unlock?\"");
        return;
    }
    menu->ShowPopUpDialog(
        "Unlock?", "Unlock item for " + std::to_string(choice->price) + " coins?",
        [self = Ref<MakeUpManager>(this), c, index] {
            // Only the kind and index are kept while the dialog is open. Buy looks the choice up
            // again and repeats the checks.
            if (self) self->Buy(c, index);
        },
        [] {});
}

// Takes a palette index, unlike TapEntry, and applies it to whichever category is shown. None has
// no row in the table and lip gloss has nothing to buy.
void MakeUpManager::Purchase(int index) {
    if (shows_ == Kind::None || shows_ == Kind::LipGloss) return;
    Buy(shows_, index);
}

// Pays first, then unlocks, stores and redraws. Each early return leaves both the lock and the
// balance untouched.
void MakeUpManager::Buy(Kind c, int index) {
    const CategoryInfo& info = Info(c);
    // The member pointer itself is tested before it is applied, since it is null for lip gloss.
    MakeUpPallete* palette = info.palette ? (this->*info.palette).get() : nullptr;
    MakeUpChoice* choice = palette ? palette->At(index) : nullptr;
    // A second yes while the dialog closes finds the choice bought already.
    if (!choice || !choice->Locked || choice->lockType != LockType::Coins || !info.coins) return;
    GameBalance* balance = GameBalance::Instance();
    if (!balance) {
        Log::Error("MakeUpManager: no GameBalance to pay with");
        return;
    }
    // When the coins do not suffice, a video is offered that pays coins. It does not unlock this
    // choice, so the player has to tap the entry and confirm again.
    if (!balance->SpendCoins(choice->price)) {
        ShowVideo(CoinReward);
        return;
    }
    choice->Locked = false;
    palette->SaveUnlocked();
    if (GameObject* entry = Entry(c, index)) SetBadges(*entry, c, *choice);
}

// The callback holds the palette by shared pointer, so the palette lives as long as the callback
// does. The kind must have a palette, since its member pointer is applied here without a test.
std::function<void(bool)> MakeUpManager::UnlockCallback(Kind c, int index) {
    // The unlock is stored even when the salon is gone by the time the video ends; the list entry is
    // touched only while the list still shows that category.
    return [palette = this->*Info(c).palette, c, index, self = Ref<MakeUpManager>(this)](bool check) {
        // A false check leaves the choice locked and stores nothing.
        if (!check || !palette) return;
        MakeUpChoice* choice = palette->At(index);
        if (!choice) return;
        choice->Locked = false;
        palette->SaveUnlocked();
        if (MakeUpManager* m = self.get())
            if (GameObject* entry = m->Entry(c, index)) m->SetBadges(*entry, c, *choice);
    };
}

// Runs the same callback as a real video at once, so the operations below and the ad path cannot
// drift apart.
void MakeUpManager::VideoUnlock(Kind c, int index, bool check) { UnlockCallback(c, index)(check); }

// The unlocking methods use the index that TapLocked last wrote to their counter. Blush has an
// unlock but no coin method, so the numbering shifts there: 1, 3 and 5 unlock while 2 and 4 pay
// coins, and from 6 on the even ones unlock and the odd ones pay.
void MakeUpManager::RewardAds1(bool check) { VideoUnlock(Kind::EyeShadow, indexAds, check); }
void MakeUpManager::RewardAds2(bool check) { CoinReward(check); }
void MakeUpManager::RewardAds3(bool check) { VideoUnlock(Kind::Lipstick, indexAds1, check); }
void MakeUpManager::RewardAds4(bool check) { CoinReward(check); }
void MakeUpManager::RewardAds5(bool check) { VideoUnlock(Kind::Blush, indexAds2, check); }
void MakeUpManager::RewardAds6(bool check) { VideoUnlock(Kind::EyeLiner, indexAds3, check); }
void MakeUpManager::RewardAds7(bool check) { CoinReward(check); }
void MakeUpManager::RewardAds8(bool check) { VideoUnlock(Kind::Eyebrows, indexAds4, check); }
void MakeUpManager::RewardAds9(bool check) { CoinReward(check); }
void MakeUpManager::RewardAds10(bool check) { VideoUnlock(Kind::EyeLashes, indexAds5, check); }
void MakeUpManager::RewardAds11(bool check) { CoinReward(check); }
void MakeUpManager::RewardAds12(bool check) { VideoUnlock(Kind::EyeColor, indexAds6, check); }
void MakeUpManager::RewardAds13(bool check) { CoinReward(check); }
void MakeUpManager::RewardAds14(bool check) { VideoUnlock(Kind::FacePaint, indexAds7, check); }
void MakeUpManager::RewardAds15(bool check) { CoinReward(check); }

// Hands on four results independently: a missing renderer or material is logged, the matching
// global keeps its earlier value, and the other three are still passed on.
void MakeUpManager::NextClicked() {
    // Shared ownership: the textures and the material outlive this scene in GlobalVariables until the
    // outfit reset forgets them.
    auto material = [](MeshRenderer* r, size_t slot) {
        return r && r->materials.size() > slot ? r->materials[slot] : std::shared_ptr<Material>();
    };
    TexturePainter* body = chickBody.get();
    MeshRenderer* bodyRenderer = body ? body->gameObject().GetComponent<MeshRenderer>() : nullptr;
    // The brows sit on an object of their own with its own painter, so their texture is not part
    // of the skin texture.
    TexturePainter* brows = eyebrows.get();
    MeshRenderer* browRenderer = brows ? brows->gameObject().GetComponent<MeshRenderer>() : nullptr;
    MeshRenderer* eyeRenderer = eyesObject ? eyesObject->GetComponent<MeshRenderer>() : nullptr;
    if (auto m = material(bodyRenderer, 0))
        GlobalVariables::makeUpSkinTex = m->mainTexture();
    else
        Log::Error("MakeUpManager: no skin material on the body to hand on");
    if (auto m = material(browRenderer, 0))
        GlobalVariables::eyebrowTex = m->mainTexture();
    else
        Log::Error("MakeUpManager: no eyebrow material to hand on");
    if (auto m = material(eyeRenderer, 0))
        GlobalVariables::eyesTexture = m->mainTexture();
    else
        Log::Error("MakeUpManager: no eye material to hand on");
    // Slot 1 is where SetEyeLash puts the chosen lashes. Here the whole material is handed on and
    // not just its texture.
    if (auto m = material(bodyRenderer, 1))
        GlobalVariables::eyeLashMaterial = m;
    else
        Log::Error("MakeUpManager: no eyelash material on the body to hand on");
}

}  // namespace plumage
