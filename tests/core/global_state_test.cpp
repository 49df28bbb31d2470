/*
 * Checks how the outfit and hair held in static variables are filled from a scene, shared, and
 * kept across scene loads, and how garment meshes are switched to match them. Tests write a scene
 * as JSON, load it, and let its keeper object set the statics, which they then read or change.
 * Worn items are handles made of a category and a position, looked up again on use, so several
 * tests replace the category behind a handle. The mesh test needs no scene file and builds its own
 * holders.
 */
#include "core/outfit_forms.h"
#include "core_fixture.h"

namespace plumage::testing {
namespace {

class GlobalState : public CoreTest {
   protected:
    // The base setup runs first because it makes the folders these files go into. Each category
    // has three unlocked items, so positions 0 to 2 exist and 3 is the first bad one.
    void SetUp() override {
        CoreTest::SetUp();
        for (const char* c : {"dresses", "pants", "skirts", "shirts", "shoes", "hair"})
            WriteCategory(c, 3, {0, 1, 2});
        // Dress 1 and hair 2 are not position 0, so a reference that lost its index would show up
        // in the tests. Type 0 is read back as OutfitType::Dress.
        Write("scenes/Start.json", R"({"roots": [{"name": "Keeper", "components": [{"type": "GlobalVariables",
            "defaultOutfit": {"type": 0, "dress": "data:categories/dresses#1", "shoes": "data:categories/shoes#0"},
            "defaultHair": "data:categories/hair#2"}]}]})");
        Write("scenes/Other.json", R"({"roots": [{"name": "Here"}]})");
    }
};

TEST_F(GlobalState, CreationSharesTheDefaultRecordAndSurvivesSceneLoads) {
    Scenes::Load("Start");
    // Completes the load without running a frame, so the statics can be read at once.
    Scenes::ApplyPending();
    auto dresses = Assets::Data<Category>("categories/dresses");
    auto hair = Assets::Data<Category>("categories/hair");
    ASSERT_TRUE(GlobalVariables::currentOutfit);
    // Compares the pointers, not the contents: both names must lead to one record.
    EXPECT_EQ(GlobalVariables::currentOutfit, GlobalVariables::sdefaultOutfit);
    EXPECT_EQ(GlobalVariables::currentOutfit->dress, &dresses->items[1]);
    EXPECT_EQ(GlobalVariables::chosenHair, &hair->items[2]);
    EXPECT_EQ(GlobalVariables::outfitType, OutfitType::Dress);
    // A dress-up change reaches the default record too: they are one.
    GlobalVariables::currentOutfit->dress = dresses->Ref(2);
    EXPECT_EQ(GlobalVariables::sdefaultOutfit->dress, &dresses->items[2]);
    Scenes::Load("Other");
    // The frame carries out the pending load. The keeper must still be found although Other.json
    // holds only a root named Here.
    Frames(1);
    EXPECT_NE(World::Instance().FindPath("Keeper"), nullptr);
    EXPECT_EQ(GlobalVariables::currentOutfit->dress, &dresses->items[2]);
}

TEST_F(GlobalState, ASecondKeeperRemovesItselfAndKeepsTheRunsLook) {
    Scenes::Load("Start");
    Scenes::ApplyPending();
    auto dresses = Assets::Data<Category>("categories/dresses");
    // Holds the record itself, so the check after the reload can tell it from a new record with
    // equal contents.
    auto worn = GlobalVariables::currentOutfit;
    worn->dress = dresses->Ref(2);
    // The scene's default hair is item 2, so null here would be overwritten if the second keeper
    // applied its defaults. Dress 2 against the default 1 does the same for the outfit.
    GlobalVariables::chosenHair = nullptr;
    Scenes::Load("Start");  // its scene again: a fresh keeper with fresh defaults
    Frames(2);
    EXPECT_EQ(GlobalVariables::currentOutfit, worn);
    EXPECT_EQ(GlobalVariables::currentOutfit->dress, &dresses->items[2]);
    EXPECT_EQ(GlobalVariables::chosenHair, nullptr);
    int keepers = 0;
    // Looks only at active roots of the persistent scene, where the first keeper lives. A second
    // one left running there would make the count 2.
    for (const auto& root : World::Instance().persistentScene().roots())
        if (root->name == "Keeper" && root->activeSelf()) ++keepers;
    EXPECT_EQ(keepers, 1);
}

TEST_F(GlobalState, MissingDefaultOutfitStartsEmptyAndSaysWhere) {
    Write("scenes/Bare.json",
          R"({"roots": [{"name": "Keeper", "components": [{"type": "GlobalVariables"}]}]})");
    Scenes::Load("Bare");
    Scenes::ApplyPending();
    // Compares the whole log, so the order counts too: the keeper reports before the scene is
    // announced as loaded, and no other line may appear.
    EXPECT_EQ(Log::Lines(),
              (std::vector<std::string>{
                  "Error: GlobalVariables on \"Keeper\" has no defaultOutfit; starting with an empty one",
                  "Scene loaded: Bare"}));
    // One empty record, shared as a configured default would be.
    ASSERT_TRUE(GlobalVariables::currentOutfit);
    EXPECT_EQ(GlobalVariables::currentOutfit, GlobalVariables::sdefaultOutfit);
    const Outfit& o = *GlobalVariables::currentOutfit;
    EXPECT_EQ(o.type, OutfitType::Dress);
    EXPECT_EQ(GlobalVariables::outfitType, OutfitType::Dress);
    for (const DressUpItemRef* slot : {&o.dress, &o.shoes, &o.skirt, &o.pants, &o.shirt})
        EXPECT_EQ(*slot, nullptr);
    EXPECT_EQ(GlobalVariables::chosenHair, nullptr);
    // The game goes on: the keeper survives the next scene and dressing up fills the record.
    Scenes::Load("Other");
    Frames(1);
    EXPECT_NE(World::Instance().FindPath("Keeper"), nullptr);
    // Written through one name and read through the other, to show that the empty record is still
    // shared after a scene change.
    GlobalVariables::currentOutfit->dress = Assets::Data<Category>("categories/dresses")->Ref(0);
    EXPECT_EQ(GlobalVariables::sdefaultOutfit->dress, GlobalVariables::currentOutfit->dress);
}

// The outfit and the hair hold positions, not addresses: the list may grow and the categories
// may be read again while she wears them.
TEST_F(GlobalState, WornItemsOutliveListGrowthAndACategoryReload) {
    Scenes::Load("Start");
    Scenes::ApplyPending();
    auto dresses = Assets::Data<Category>("categories/dresses");
    // A reference to the handle inside the record, not a copy and not an item's address. Each
    // later comparison therefore asks the worn handle again.
    const DressUpItemRef& dress = GlobalVariables::currentOutfit->dress;
    dresses->items.resize(500);  // moves every item
    ASSERT_EQ(dress, &dresses->items[1]);
    EXPECT_EQ(dress->indexOfMesh, 1);

    // New files, appended items: the worn positions find the new copies.
    std::weak_ptr<Category> oldDresses = dresses;
    dresses.reset();
    Assets::Clear();
    // No position is listed as unlocked, so every item is locked. The earlier file had them all
    // unlocked, which lets the Locked flag tell the new copy from the old.
    WriteCategory("dresses", 5);
    // Shrinks hair from three items to one, so the worn position 2 no longer exists once this file
    // is read. Mesh index 7 occurs nowhere in the old file.
    Write("data/categories/hair.json", R"({"type": "Category", "items": [{"indexOfMesh": 7}]})");
    auto fresh = Assets::Data<Category>("categories/dresses");
    EXPECT_EQ(dress, &fresh->items[1]);
    EXPECT_TRUE(dress->Locked);  // the new file's flags
    // With the handle now on the new copy, nothing may keep the old category alive.
    EXPECT_TRUE(oldDresses.expired());
    EXPECT_EQ(dress, fresh->Ref(1));
    EXPECT_EQ(dress.Name(), "data:categories/dresses#1");
    // The salons reach items by handle either way; an item made at run time has none.
    EXPECT_EQ(DressUpItemRef::Of(fresh->items[3]), fresh->Ref(3));
    // A temporary item belongs to no category, so no position can be found for it and the handle
    // is empty.
    EXPECT_FALSE(DressUpItemRef::Of(DressUpItem{}));
    // Five items end at position 4, so 5 gives an empty handle.
    EXPECT_FALSE(fresh->Ref(5));

    // A category not read again yet keeps its old copy alive for whoever wears it.
    ASSERT_TRUE(GlobalVariables::chosenHair);
    // Mesh index 2 comes from the old file. The new one is on disk but has not been asked for.
    EXPECT_EQ(GlobalVariables::chosenHair->indexOfMesh, 2);
    EXPECT_TRUE(LogErrors().empty());
    // Read again shorter, the worn position is gone: nothing worn, and the log says which.
    Assets::Data<Category>("categories/hair");
    EXPECT_EQ(GlobalVariables::chosenHair, nullptr);
    EXPECT_FALSE(GlobalVariables::chosenHair);
    EXPECT_EQ(LogErrors(),
              (std::vector<std::string>{"Error: item reference \"data:categories/hair#2\": no item "
                                        "at that position after a reload"}));
    // Resolving the lost position once more must not log again, so the count stays at one.
    GlobalVariables::chosenHair.get();
    EXPECT_EQ(LogErrors().size(), 1u);
}

TEST_F(GlobalState, BadItemReferencesNameThePlace) {
    struct Case {
        const char* reference;
        const char* message;
    };
    // Covers a reference without an index, indexes that are no number or out of range, an unknown
    // asset, a wrong prefix and a value that is not a string. Hair has positions 0 to 2, so #3 is
    // just past the end.
    for (const Case& c : std::vector<Case>{
             {R"("data:categories/hair")", "lacks \"#index\""},
             {R"("data:categories/hair#x")", "no item at that position"},
             {R"("data:categories/hair#3")", "no item at that position"},
             {R"("data:categories/hair#-1")", "no item at that position"},
             {R"("data:categories/nothere#0")", "data asset \"categories/nothere\""},
             {R"("sprite:ui/hair#0")", "expected an asset name \"data:path\""},
             {"7", "expected an item reference"},
         }) {
        SCOPED_TRACE(c.reference);
        Write("scenes/Bad.json", std::string(R"({"roots": [{"name": "Keeper", "components": [{"type":
            "GlobalVariables", "defaultHair": )") +
                                     c.reference + "}]}]}");
        try {
            // The error comes from Load itself, before any pending load is applied. Reaching the
            // next line means the bad reference was accepted.
            Scenes::Load("Bad");
            ADD_FAILURE() << "loaded";
        } catch (const SceneLoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // The message has to name the field as well as the problem, so that the author of a
            // scene can find the entry.
            EXPECT_NE(std::string(e.what()).find("defaultHair"), std::string::npos) << e.what();
        }
    }
}

// A character with three meshes per holder.
struct Character {
    GarmentHolders h;
    // Builds a holder with three inactive meshes named after it, such as dresses0 to dresses2, and
    // gives it to the root. The returned pointer does not own the holder.
    GameObject* Holder(GameObject* root, const char* name) {
        auto holder = std::make_unique<GameObject>(name);
        for (int i = 0; i < 3; ++i) {
            auto mesh = std::make_unique<GameObject>(std::string(name) + std::to_string(i));
            mesh->AddComponent<MeshRenderer>();
            mesh->SetActive(false);
            holder->AddChild(std::move(mesh));
        }
        return root->AddChild(std::move(holder));
    }
    explicit Character(GameObject* root) {
        h.dressesHolder = Holder(root, "dresses");
        h.pantsHolder = Holder(root, "pants");
        h.skirtsHolder = Holder(root, "skirts");
        h.shirtsHolder = Holder(root, "shirts");
        h.shoesHolder = Holder(root, "shoes");
        h.hairHolder = Holder(root, "hair");
    }
    // Which children are on, holder by holder ("-" when the holder itself is off).
    std::string State(const Ref<GameObject>& holder) const {
        if (!holder->activeSelf()) return "-";
        std::string s;
        // One digit per child in order, so "010" means that only the mesh at position 1 is on.
        for (int i = 0; i < holder->childCount(); ++i) s += holder->GetChild(i)->activeSelf() ? '1' : '0';
        return s;
    }
};

TEST_F(GlobalState, OutfitFormsSwitchTheRightMeshes) {
    GameObject* root = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("Chick"));
    Character c(root);
    // Repeated calls reach the same loaded category. The material set on skirt 2 below is found
    // again through a later call.
    auto items = [](const char* cat) { return Assets::Data<Category>(std::string("categories/") + cat); };
    Outfit skirt;
    skirt.type = OutfitType::SkirtAndShirt;
    skirt.skirt = items("skirts")->Ref(2);
    skirt.shirt = items("shirts")->Ref(1);
    skirt.shoes = items("shoes")->Ref(0);
    items("skirts")->items[2].material = std::make_shared<Material>();

    // Turned on beforehand so that the full figure has something to switch off: the outfit wears
    // shoe 0, and "100" proves that shoe 2 went out.
    c.h.shoesHolder->GetChild(2)->SetActive(true);
    OutfitForms::ShowFullFigure(c.h, &skirt);
    EXPECT_EQ(c.State(c.h.skirtsHolder), "001");
    EXPECT_EQ(c.State(c.h.shirtsHolder), "010");
    EXPECT_EQ(c.State(c.h.dressesHolder), "-");
    EXPECT_EQ(c.State(c.h.shoesHolder), "100");
    EXPECT_EQ(c.h.skirtsHolder->GetChild(2)->GetComponent<MeshRenderer>()->materials[0],
              items("skirts")->items[2].material);

    // The proposal form leaves shoes that were on.
    c.h.shoesHolder->GetChild(2)->SetActive(true);
    OutfitForms::ShowProposal(c.h, &skirt);
    // Shoe 0 is worn and shoe 2 was already on, so "101" shows that this form adds without
    // clearing.
    EXPECT_EQ(c.State(c.h.shoesHolder), "101");

    // Has no shoes and no shirt. The upper body form shows dress 1 and turns off the shirts
    // holder, which the skirt outfit had used.
    Outfit dress;
    dress.type = OutfitType::Dress;
    dress.dress = items("dresses")->Ref(1);
    OutfitForms::ShowUpperBody(c.h, &dress);
    EXPECT_EQ(c.State(c.h.dressesHolder), "010");
    EXPECT_EQ(c.State(c.h.shirtsHolder), "-");

    // No hair chosen: the scene's own hairstyle stays.
    c.h.hairHolder->GetChild(0)->SetActive(true);
    OutfitForms::ShowHair(c.h, nullptr, true);
    EXPECT_EQ(c.State(c.h.hairHolder), "100");
    // A chosen hairstyle does replace the one showing: mesh 0 goes off and mesh 1 comes on.
    OutfitForms::ShowHair(c.h, &items("hair")->items[1], true);
    EXPECT_EQ(c.State(c.h.hairHolder), "010");

    // No outfit: every holder stays as it is.
    auto all = [&c] {
        std::string s;
        for (const Ref<GameObject>* holder : {&c.h.dressesHolder, &c.h.pantsHolder, &c.h.skirtsHolder,
                                              &c.h.shirtsHolder, &c.h.shoesHolder, &c.h.hairHolder})
            s += c.State(*holder) + " ";
        return s;
    };
    const std::string before = all();
    OutfitForms::ShowFullFigure(c.h, nullptr);
    OutfitForms::ShowProposal(c.h, nullptr);
    OutfitForms::ShowUpperBody(c.h, nullptr);
    EXPECT_EQ(all(), before);
    // Sums up the steps above: dress 1 from the upper body form, skirt 2 from the earlier outfit,
    // shirts holder off, shoes 0 and 2 from the proposal, hair 1. The pants holder is on, but none
    // of its meshes is.
    EXPECT_EQ(before, "010 000 001 - 101 010 ");  // dresses pants skirts shirts shoes hair
}

}  // namespace
}  // namespace plumage::testing
