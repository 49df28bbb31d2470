#include <functional>

#include "core/effort_tally.h"
#include "core/global_variables.h"
#include "makeup/make_up_manager.h"
#include "makeup/make_up_pallete.h"
#include "platform/base/log.h"
#include "platform/paint/texture_painter.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/view/mesh_collider.h"
#include "wardrobe/salon_fixture.h"

namespace plumage::testing {
namespace {

using Kind = MakeUpManager::Kind;

// The make-up salon of the game's content.
class MakeUpSalon : public SalonTest {
   protected:
    void SetUp() override {
        SalonTest::SetUp();
        Enter();
    }
    void Enter() {
        EnterScene("MakeUpSalon");
        manager = At("MakeUpManager")->GetComponent<MakeUpManager>();
        ASSERT_NE(manager, nullptr);
    }
    int Entries() const { return manager->selectionList()->childCount(); }
    static std::shared_ptr<MakeUpPallete> Palette(const char* name) {
        return Assets::Data<MakeUpPallete>(std::string("palettes/") + name);
    }
    MeshCollider* BodyCollider() const {
        return manager->chickBody->gameObject().GetComponent<MeshCollider>();
    }
    // Through std::invoke: GCC 12's sanitizer checks a `(manager->*open)()` call with a register that only
    // its virtual-call branch loads, and reports a misaligned fixture for every non-virtual opener.
    void Call(void (MakeUpManager::*op)()) const { std::invoke(op, *manager); }
    MakeUpManager* manager = nullptr;
};

TEST_F(MakeUpSalon, EveryOpenerStopsThePendingFillSoOneListNeverMixesTwoCategories) {
    // Within 0.4 s of each other: only the later category's entries, at their positions.
    const struct {
        void (MakeUpManager::*first)();
        void (MakeUpManager::*second)();
        Kind shown;
        int entries;
    } cases[] = {
        {&MakeUpManager::OpenLipsCategory, &MakeUpManager::OpenEyeShadowsCategory, Kind::EyeShadow,
         1 + Palette("makeup_eye_shadows")->size()},
        {&MakeUpManager::OpenEyeShadowsCategory, &MakeUpManager::OpenBlushesCategory, Kind::Blush,
         Palette("makeup_blushes")->size()},
        {&MakeUpManager::OpenBlushesCategory, &MakeUpManager::OpenEyeLashesCategory, Kind::EyeLashes,
         Palette("makeup_eye_lashes")->size()},
        {&MakeUpManager::OpenLipGlossCategory, &MakeUpManager::OpenEyebrowsCategory, Kind::Eyebrows,
         Palette("makeup_eyebrows")->size()},
    };
    for (const auto& c : cases) {
        Call(c.first);
        Frames(6);
        Call(c.second);
        Frames(40);
        EXPECT_EQ(manager->shows(), c.shown);
        EXPECT_EQ(Entries(), c.entries);
    }
}

TEST_F(MakeUpSalon, BlushPaintsAgainAfterTheEyebrowsSwitchedTheBodysColliderOff) {
    manager->OpenEyebrowsCategory();
    Frames(40);
    EXPECT_FALSE(BodyCollider()->enabled());
    manager->OpenBlushesCategory();
    Frames(40);
    EXPECT_TRUE(BodyCollider()->enabled());
}

TEST_F(MakeUpSalon, EffortCountsEachArmedKindOncePerVisitAndAgainOnTheNext) {
    auto tap = [&](void (MakeUpManager::*open)(), int child) {
        Call(open);
        Frames(40);
        manager->TapEntry(child);
        Frames(30);
    };
    GlobalVariables::itemsUsed = 0;
    const int tallied = EffortTally::Of(EffortKind::MakeUp);
    tap(&MakeUpManager::OpenLipsCategory, 1);
    tap(&MakeUpManager::OpenLipsCategory, 2);
    EXPECT_EQ(GlobalVariables::itemsUsed, 1);
    tap(&MakeUpManager::OpenLipGlossCategory, 1);  // gloss counts apart from lipstick
    EXPECT_EQ(GlobalVariables::itemsUsed, 2);
    tap(&MakeUpManager::OpenBlushesCategory, 0);  // blush and eye colour never count
    tap(&MakeUpManager::OpenEyeColorCategory, 1);
    EXPECT_EQ(GlobalVariables::itemsUsed, 2);
    Enter();
    tap(&MakeUpManager::OpenLipsCategory, 1);
    EXPECT_EQ(GlobalVariables::itemsUsed, 3);
    EXPECT_EQ(EffortTally::Of(EffortKind::MakeUp), tallied + 3);  // what the contest's card counts
}

TEST_F(MakeUpSalon, TheHandedLookOutlivesTheSalonUntilTheOutfitReset) {
    manager->NextClicked();
    std::weak_ptr<Texture> skin = GlobalVariables::makeUpSkinTex, brows = GlobalVariables::eyebrowTex,
                           eyes = GlobalVariables::eyesTexture;
    std::weak_ptr<Material> lashes = GlobalVariables::eyeLashMaterial;
    EnterScene("HomeScene");
    Frames(2);
    EXPECT_FALSE(skin.expired());
    EXPECT_FALSE(brows.expired());
    EXPECT_FALSE(eyes.expired());
    EXPECT_FALSE(lashes.expired());
    GlobalVariables::ForgetMakeUp();
    EXPECT_EQ(GlobalVariables::makeUpSkinTex, nullptr);
    EXPECT_EQ(GlobalVariables::eyeLashMaterial, nullptr);
}

TEST_F(MakeUpSalon, BadPalettesAndStoredListsAreLoggedAndDropped) {
    // A stored unlock past the palette's end names nothing; the rest of the list still applies.
    auto lashes = Palette("makeup_eye_lashes");
    Prefs::SetString(lashes->name + "Unlocked", "99,2,");
    Log::Clear();
    lashes->LoadUnlocked();
    EXPECT_FALSE(lashes->makeupChoices[2].Locked);
    bool logged = false;
    for (const auto& l : Log::Lines()) logged |= l.find("99") != std::string::npos;
    EXPECT_TRUE(logged);

    // An entry whose texture is missing: the tap is logged and applies nothing.
    auto brows = Palette("makeup_eyebrows");
    const std::string kept = brows->makeupChoices[0].texture;
    brows->makeupChoices[0].texture = "texture:heroine/no_such_brows";
    manager->OpenEyebrowsCategory();
    Frames(40);
    Log::Clear();
    manager->TapEntry(0);
    Frames(5);
    logged = false;
    for (const auto& l : Log::Lines()) logged |= l.find("no_such_brows") != std::string::npos;
    EXPECT_TRUE(logged);
    brows->makeupChoices[0].texture = kept;

    // An empty palette: only the remover; a tap while a category fills does nothing.
    auto liners = Palette("makeup_eye_liners");
    auto saved = liners->makeupChoices;
    liners->makeupChoices.clear();
    manager->OpenEyeLinersCategory();
    manager->TapEntry(0);
    Frames(40);
    EXPECT_EQ(Entries(), 1);
    liners->makeupChoices = saved;
}

}  // namespace
}  // namespace plumage::testing
