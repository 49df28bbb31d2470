/*
 * Plays the dressing salon in its real scene and checks what follows from a change of clothes: the
 * outfit's type and companions, the effort count, the spoken phrases, the selection list and its
 * marks. Changes go in through DressUpManager, by direct call, by a named operation or by a saved
 * look. Results are read from the global outfit and counters and from which objects in the scene
 * are active. Entering a scene replaces the manager, so tests that do so read
 * DressUpManager::Instance again instead of using the pointer kept by the fixture.
 */
#include <set>

#include "core/effort_tally.h"
#include "core/saved_looks.h"
#include "platform/audio/null_audio_device.h"
#include "platform/content/action_list.h"
#include "platform/store/prefs.h"
#include "platform/view/mesh_renderer.h"
#include "salon_fixture.h"
#include "shell/looks_popup.h"

namespace plumage::testing {
namespace {

class DressUp : public SalonTest {
   protected:
    DressUpManager* salon = nullptr;
    void SetUp() override {
        SalonTest::SetUp();
        EnterScene("DressUp");
        salon = DressUpManager::Instance.get();
        // A fatal failure here keeps the test body from running, so tests can use salon without a
        // check.
        ASSERT_NE(salon, nullptr);
    }
    DressUpItemRef Item(const char* cat, int i) { return Cat(cat)->Ref(i); }
};

TEST_F(DressUp, OutfitTypesFollowTheLastPieceAndBringTheirCompanions) {
    struct Step {
        const char* slot;
        int item;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        OutfitType type;
        std::vector<std::pair<const char*, bool>> holdersOn;
    };
    // The last piece decides, and a missing half is filled in. In the second case no step picks a
    // shirt, yet the shirts holder must be on; in the third the shirt ends the dress and brings
    // pants that no step chose.
    const std::vector<Case> cases = {
        {"pants, skirt, shirt",
         {{"pants", 2}, {"skirts", 1}, {"shirts", 3}},
         OutfitType::SkirtAndShirt,
         {{"skirts", true}, {"shirts", true}, {"pants", false}, {"dresses", false}}},
        {"skirt, pants",
         {{"skirts", 1}, {"pants", 2}},
         OutfitType::PantsAndShirt,
         {{"pants", true}, {"shirts", true}, {"skirts", false}}},
        {"dress, shirt",
         {{"dresses", 4}, {"shirts", 3}},
         OutfitType::PantsAndShirt,
         {{"shirts", true}, {"pants", true}, {"dresses", false}}},
    };
    for (const auto& c : cases) {
        // A fresh scene per case keeps the clothes of one from becoming the companions of the
        // next.
        EnterScene("DressUp");
        DressUpManager* s = DressUpManager::Instance.get();
        ASSERT_NE(s, nullptr) << c.name;
        for (const auto& st : c.steps) {
            DressUpItemRef item = Item(st.slot, st.item);
            std::string slot = st.slot;
            if (slot == "pants") s->ChangePants(item);
            if (slot == "skirts") s->ChangeSkirt(item);
            if (slot == "shirts") s->ChangeShirt(item);
            if (slot == "dresses") s->ChangeDress(item);
        }
        EXPECT_EQ(GlobalVariables::currentOutfit->type, c.type) << c.name;
        for (auto [holder, on] : c.holdersOn)
            EXPECT_EQ(Holder(holder)->activeSelf(), on) << c.name << " " << holder;
    }
}

TEST_F(DressUp, CompanionsAreTheDefaultPieceWhenNoneShows) {
    // A dress: no shirt and no pants on. Pants bring the default shirt, even a locked one.
    salon->ChangeDress(Item("dresses", 2));
    // A shirt still showing could serve as the companion, and the default would not be put to the
    // test.
    for (int i = 0; i < Holder("shirts")->childCount(); ++i) Holder("shirts")->GetChild(i)->SetActive(false);
    Cat("shirts")->items[0].Locked = true;
    salon->ChangePants(Item("pants", 3));
    EXPECT_EQ(GlobalVariables::currentOutfit->shirt, Item("shirts", 0));
    // Showing gives a child of the holder, while Item takes a place in the category's list. The
    // two numbers agree for the plain pieces here; a variant's mesh has to be looked up through
    // indexOfMesh.
    EXPECT_EQ(Showing("shirts"), 0);
    EXPECT_EQ(Showing("pants"), 3);
    // A dress then a shirt: the pants that showed before the dress come back.
    salon->ChangeDress(Item("dresses", 1));
    salon->ChangeShirt(Item("shirts", 5));
    EXPECT_EQ(GlobalVariables::currentOutfit->pants, Item("pants", 3));
    EXPECT_EQ(Showing("pants"), 3);
    EXPECT_EQ(Showing("shirts"), 5);
    // A colour variant shows its own mesh with its own material.
    DressUpItemRef variant = Item("dresses", 9);
    salon->ChangeDress(variant);
    GameObject* mesh = Holder("dresses")->GetChild(variant->indexOfMesh);
    EXPECT_TRUE(mesh->activeSelf());
    EXPECT_EQ(mesh->GetComponent<MeshRenderer>()->material(), variant->material);
}

// A binding names the item as content does; the outfit keeps a handle, so a growing list moves
// nothing she wears.
TEST_F(DressUp, BoundChangesTakeTheContentsReferenceAndHoldAHandle) {
    std::string error;
    GameObject* canvas = At("Canvas");
    ASSERT_TRUE(InvokeOperation(*canvas, "DressUpManager", "ChangeDress",
                                ActionArg::Text("data:categories/dresses#4"), error))
        << error;
    EXPECT_EQ(Showing("dresses"), Cat("dresses")->items[4].indexOfMesh);
    // In turn: a place past the end of the list, no place at all, and no data:categories/ prefix.
    for (const char* bad : {"data:categories/dresses#999", "data:categories/dresses", "dresses#1"}) {
        // Cleared so that the check for a message can't pass on the text of the previous round.
        error.clear();
        EXPECT_FALSE(InvokeOperation(*canvas, "DressUpManager", "ChangeDress", ActionArg::Text(bad), error))
            << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    auto dresses = Cat("dresses");
    const size_t size = dresses->items.size();
    dresses->items.resize(size + 200);  // moves every item
    // The address is taken after the growth, so the handle has to find its item at the time of
    // use; a pointer stored when the dress was put on would still hold the old address.
    EXPECT_EQ(GlobalVariables::currentOutfit->dress, &dresses->items[4]);
    EXPECT_EQ(GlobalVariables::currentOutfit->dress.Name(), "data:categories/dresses#4");
    // The category is shared content, so the 200 blank items are cut off again; the original ones
    // keep their places.
    dresses->items.resize(size);
}

TEST_F(DressUp, EffortCountsEachSlotOnceWhileItIsWorn) {
    // The counter is global, so the test measures from its present value rather than from zero.
    const int start = GlobalVariables::itemsUsed;
    salon->ChangeDress(Item("dresses", 0));  // +1
    salon->ChangeDress(Item("dresses", 0));  // the same again: counted once
    EXPECT_EQ(GlobalVariables::itemsUsed, start + 1);
    salon->ChangePants(Item("pants", 0));   // +1 pants, -1 dress
    salon->ChangeShirt(Item("shirts", 1));  // +1
    salon->ChangeShoes(Item("shoes", 1));   // +1
    // Traced: dress 1, same dress 1, pants 1 + 1 - 1 = 1, shirt 2, shoes 3. itemsChanged counts
    // calls instead, the repeated dress included, hence 5.
    EXPECT_EQ(GlobalVariables::itemsUsed, start + 3);
    EXPECT_EQ(salon->itemsChanged, 5);
    // The contest's card names what was counted: pants, a shirt and shoes, the dress taken back.
    EXPECT_EQ(EffortTally::Of(EffortKind::Dress), 0);
    EXPECT_EQ(EffortTally::Of(EffortKind::Pants), 1);
    EXPECT_EQ(EffortTally::Of(EffortKind::Shirt), 1);
    EXPECT_EQ(EffortTally::Of(EffortKind::Shoes), 1);
    EXPECT_EQ(EffortTally::Expected(), GlobalVariables::itemsUsed);
    // A new visit counts its slots again.
    EnterScene("DressUp");
    DressUpManager::Instance->ChangeShoes(Item("shoes", 2));
    // The three from the first visit stay counted and the shoes add one more, although shoes were
    // already counted there.
    EXPECT_EQ(GlobalVariables::itemsUsed, start + 4);
    EXPECT_EQ(EffortTally::Of(EffortKind::Shoes), 2);
}

TEST_F(DressUp, EveryFifthChangeSpeaks) {
    const std::set<std::string> phrases = {"love_it",     "so_pretty", "try_this_one", "perfect",
                                           "nice_choice", "fabulous",  "so_cute",      "looking_good"};
    NullAudioDevice* device = NullAudioDevice::Current();
    ASSERT_NE(device, nullptr);
    // Counts only the phrases above, so other sounds of the salon don't disturb the result.
    auto heard = [&] {
        int n = 0;
        for (const auto& name : device->TakeHeardSinceDump()) n += phrases.count(name) ? 1 : 0;
        return n;
    };
    Frames(1);
    // Drops what was heard while the scene opened, so the first count belongs to change 1 alone.
    heard();
    std::vector<int> spoken;
    for (int i = 1; i <= 15; ++i) {
        salon->ChangeShoes(Item("shoes", i % 2));
        Frames(1);
        spoken.push_back(heard());
    }
    // Entry i belongs to change i + 1: entries 4, 9 and 14 hold one phrase, the rest none.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(spoken[static_cast<size_t>(i)], (i + 1) % 5 == 0 ? 1 : 0) << "change " << i + 1;
}

TEST_F(DressUp, OpeningACategoryRebuildsTheListAndMovesTheHighlight) {
    const std::string bar = "Canvas/DressUp/ScrollHolder/CategoryScrollView/Viewport/Content/";
    const std::string list = "Canvas/DressUp/ScrollHolder/SelectionScrollView/Viewport/Content";
    // Counts the active entries in the scene itself, as a check on the number that the list
    // reports.
    auto live = [&] {
        int n = 0;
        for (int i = 0; i < At(list)->childCount(); ++i) n += At(list)->GetChild(i)->activeSelf() ? 1 : 0;
        return n;
    };
    Frames(30);
    EXPECT_EQ(live(), 0) << "the list's blank template shows before a category is chosen";
    salon->OpenDressesCategory();
    Frames(30);
    EXPECT_EQ(salon->list().count(), static_cast<int>(Cat("dresses")->items.size()));
    EXPECT_TRUE(At(bar + "DressCategory/Selected")->activeSelf());
    salon->OpenShoesCategory();
    Frames(30);
    EXPECT_EQ(salon->list().shows(), Cat("shoes").get());
    EXPECT_EQ(salon->list().count(), static_cast<int>(Cat("shoes")->items.size()));
    EXPECT_FALSE(At(bar + "DressCategory/Selected")->activeSelf());
    EXPECT_TRUE(At(bar + "ShoesCategory/Selected")->activeSelf());
    // Entries left over from the dresses, or a template left on, would make the scene's count
    // larger than the list's.
    EXPECT_EQ(live(), salon->list().count());
}

TEST_F(DressUp, PuttingOnASavedLookMovesTheListsMarkToWhatSheWears) {
    TempFolder data("plumage-looks");
    ASSERT_TRUE(Prefs::Open(data.path()));
    SavedLooks::UseDataFolder(data.path());
    auto save = [&](const Outfit& o) {
        std::string error;
        const int id = SavedLooks::Save("Party", o, nullptr, {}, std::make_shared<Texture>(4, 4), error);
        EXPECT_GT(id, 0) << error;
        return id;
    };
    // The type keeps its default here, and the dress is expected to count as worn.
    Outfit dressed;
    dressed.dress = Item("dresses", 2);
    Outfit trousers;
    trousers.type = OutfitType::PantsAndShirt;
    trousers.dress = Item("dresses", 2);  // held, not worn
    trousers.pants = Item("pants", 0);
    trousers.shirt = Item("shirts", 0);
    const int inDress = save(dressed), inPants = save(trousers);
    // Collects every marked entry rather than the first, so an old mark left beside the new one
    // fails the comparison.
    auto marked = [&] {
        std::vector<int> on;
        for (int i = 0; i < salon->list().count(); ++i)
            if (salon->list().Choice(i)->GetChild(1)->activeSelf()) on.push_back(i);
        return on;
    };
    salon->OpenDressesCategory();
    Frames(30);
    // Puts the mark on entry 0 first, so that the saved looks have something to move.
    salon->list().Tap(0);
    ASSERT_EQ(marked(), std::vector<int>{0});
    auto* looks = At("Canvas/Looks/PopUpLooks")->GetComponent<LooksPopUp>();
    ASSERT_NE(looks, nullptr);
    // The order matters: the first look moves the mark from 0 to 2, and the second has to remove
    // it although its outfit still holds dress 2, because its type is pants and shirt.
    for (const auto& [id, want] :
         {std::pair{inDress, std::vector<int>{2}}, std::pair{inPants, std::vector<int>{}}}) {
        looks->Open();
        Frames(30);
        looks->PutOn(id);
        Frames(30);
        EXPECT_EQ(marked(), want) << "look " << id;
    }
    // Both stores let go of the folder before it goes out of scope at the end of the test.
    SavedLooks::UseDataFolder({});
    Prefs::Close();
}

TEST_F(DressUp, ReEnteringKeepsTheNewSalon) {
    EnterScene("HomeScene");
    // Leaving the salon has to empty Instance, or later code would reach a manager whose scene is
    // gone.
    EXPECT_FALSE(DressUpManager::Instance);
    EnterScene("DressUp");
    // Gives work put off by the scene change time to run, so that a late farewell of the old
    // manager clearing the new Instance would show.
    Frames(2);
    ASSERT_TRUE(DressUpManager::Instance);
    EXPECT_NE(At("Canvas"), nullptr);
    EXPECT_NE(At("Canvas")->GetComponent<DressUpManager>(), nullptr);
}

}  // namespace
}  // namespace plumage::testing
