/*
 * Tests putting a saved look on the stage's chick, reading back what she shows and taking her
 * portrait, in a scene built by hand. SetUp gives her a plain starting state, Look builds a look
 * that differs from it, and PutOn runs in two modes picked by its bool: true writes the shared
 * variables and her materials, false leaves the shared textures alone and hands the skin to the
 * painter's canvas. Most texture checks compare pointers, which tells a shared texture from a copy
 * with equal pixels. GlobalVariables outlive a test, so SetUp starts from an empty outfit and
 * TearDown resets them.
 */
#include "shell/look_on_stage.h"

#include "core/global_variables.h"
#include "platform/object/transform.h"
#include "platform/paint/texture_painter.h"
#include "platform/view/camera.h"
#include "shell_fixture.h"

namespace plumage::testing {
namespace {

// A flat colour is enough: textures are told apart by pointer, and pixels are compared just for
// the canvas copy.
std::shared_ptr<Texture> Solid(int w, int h, Color c) {
    auto t = std::make_shared<Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel(x, y, c);
    t->Apply();
    return t;
}

std::shared_ptr<Material> Showing(std::shared_ptr<Texture> t) {
    auto m = std::make_shared<Material>();
    m->SetMainTexture(std::move(t));
    return m;
}

// The stage's chick as the salons hold her: holders of three meshes and the face's renderers.
class LookOnStageTest : public ShellTest {
   protected:
    // Non-owning. The scene's tree owns these objects through the unique_ptrs given to AddRoot and
    // AddChild, so the pointers hold only while that scene lives.
    GameObject* holder = nullptr;
    MeshRenderer *body = nullptr, *brows = nullptr, *eyes = nullptr;
    std::shared_ptr<Texture> sceneSkin = Solid(8, 8, {1, 0.8f, 0.7f, 1});

    void SetUp() override {
        ShellTest::SetUp();
        // Item n names mesh n, so item 2 of the dresses selects the third child of the dresses
        // holder built below.
        Write("data/categories/dresses.json", R"({"type": "Category", "items": [{"indexOfMesh": 0},
            {"indexOfMesh": 1}, {"indexOfMesh": 2}]})");
        Write("data/categories/hair.json", R"({"type": "Category", "items": [{"indexOfMesh": 0},
            {"indexOfMesh": 1}, {"indexOfMesh": 2}]})");
        GameObject* stage = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("Stage"));
        holder = stage->AddChild(std::make_unique<GameObject>("ChickHolder"));
        GameObject* mesh = holder;
        // Nests the four nodes one inside another: mesh steps down a level per pass and ends at
        // grp_chickMesh, which then takes the face parts and the clothes holders.
        for (const char* name : {"AnimationHolder", "chick_dressUp", "grp_CHICK_CTRL", "grp_chickMesh"})
            mesh = mesh->AddChild(std::make_unique<GameObject>(name));
        auto part = [mesh](const char* name) {
            return mesh->AddChild(std::make_unique<GameObject>(name))->AddComponent<MeshRenderer>();
        };
        body = part("chick_body01");
        brows = part("chick_eyebrows");
        eyes = part("chickEYEs01");
        // Material 0 carries the 8x8 skin and material 1 the 4x2 lashes. The sizes matter because
        // PutOn refuses a look whose pictures differ in size from hers.
        body->materials = {Showing(sceneSkin), Showing(Solid(4, 2, {0, 0, 0, 1}))};
        brows->materials = {Showing(Solid(4, 4, {0.3f, 0.2f, 0.1f, 1}))};
        eyes->materials = {Showing(Solid(4, 4, {0.4f, 0.3f, 0.9f, 1}))};
        for (const char* name : {"dresses", "pants", "skirts", "shirts", "shoes", "hair"}) {
            GameObject* h = mesh->AddChild(std::make_unique<GameObject>(name));
            for (int i = 0; i < 3; ++i) {
                GameObject* m = h->AddChild(std::make_unique<GameObject>(name + std::to_string(i)));
                m->AddComponent<MeshRenderer>();
                // Mesh 0 starts as the visible one, so a look that picks mesh 2 or 1 has to hide
                // the old mesh as well as show the new one.
                m->SetActive(i == 0);
            }
        }
        GlobalVariables::currentOutfit = Outfit::Empty();
    }
    void TearDown() override {
        GlobalVariables::ResetShared();
        ShellTest::TearDown();
    }
    StageChick Chick() const { return FindStageChick(holder); }
    // Any name other than "dresses" yields the hair holder, so pants, skirts, shirts and shoes
    // can't be reached through this helper.
    static GameObject* Mesh(const StageChick& c, const char* holderName, int i) {
        const Ref<GameObject>& h =
            std::string(holderName) == "dresses" ? c.holders.dressesHolder : c.holders.hairHolder;
        return h->GetChild(i);
    }
    // With the default side of 8 the four pictures match the sizes set up on her. Another side
    // changes the skin alone, which makes that one layer the misfit.
    SavedLook Look(int skinSide = 8) {
        SavedLook look;
        look.id = 1;
        look.name = "Party";
        look.outfit.type = OutfitType::Dress;
        look.outfit.dress = DressUpItemRef(Assets::Data("categories/dresses"), 2);
        look.hair = DressUpItemRef(Assets::Data("categories/hair"), 1);
        // The order is fixed: skin, brows, eyes, lashes. The tests index the layers by these
        // positions, and the colours differ from those she starts with.
        look.layers = {Solid(skinSide, skinSide, {0.9f, 0.1f, 0.3f, 1}), Solid(4, 4, {0.1f, 0.1f, 0.1f, 1}),
                       Solid(4, 4, {0.1f, 0.8f, 0.4f, 1}), Solid(4, 2, {0.5f, 0, 0.5f, 1})};
        return look;
    }
};

TEST_F(LookOnStageTest, OutsideTheMakeUpSalonTheLookGoesIntoTheSharedVariablesAndOnHer) {
    // Keeps the pointer from before the call, so the test can tell an edited record from a
    // replaced one.
    const std::shared_ptr<Outfit> record = GlobalVariables::currentOutfit;
    SavedLook look = Look();
    std::string problem;
    ASSERT_TRUE(LookOnStage::PutOn(look, Chick(), true, problem)) << problem;
    // The same record, changed in place, as the dress-up salon changes it.
    EXPECT_EQ(GlobalVariables::currentOutfit, record);
    EXPECT_EQ(record->dress.Name(), "data:categories/dresses#2");
    EXPECT_EQ(GlobalVariables::chosenHair.Name(), "data:categories/hair#1");
    EXPECT_EQ(GlobalVariables::makeUpSkinTex, look.layers[0]);
    EXPECT_EQ(GlobalVariables::eyebrowTex, look.layers[1]);
    EXPECT_EQ(GlobalVariables::eyesTexture, look.layers[2]);
    // Asserted rather than expected, because the next line dereferences the material.
    ASSERT_TRUE(GlobalVariables::eyeLashMaterial);
    EXPECT_EQ(GlobalVariables::eyeLashMaterial->mainTexture(), look.layers[3]);
    EXPECT_EQ(body->materials[0]->mainTexture(), look.layers[0]);
    EXPECT_EQ(eyes->materials[0]->mainTexture(), look.layers[2]);
    const StageChick c = Chick();
    EXPECT_TRUE(Mesh(c, "dresses", 2)->activeSelf());
    EXPECT_FALSE(Mesh(c, "dresses", 0)->activeSelf());
    EXPECT_TRUE(Mesh(c, "hair", 1)->activeSelf());
    EXPECT_FALSE(Mesh(c, "hair", 0)->activeSelf());
    // What she shows now is the look, as a later save would keep it.
    const auto now = LookOnStage::CurrentLayers(c);
    for (size_t i = 0; i < kLookLayers; ++i) EXPECT_EQ(now[i], look.layers[i]) << i;
}

TEST_F(LookOnStageTest, InTheMakeUpSalonTheLookGoesOntoThePaintersCanvas) {
    // The painter must sit on the body's object before PutOn runs, since that is where the look's
    // skin has to arrive in this mode.
    TexturePainter* painter = body->gameObject().AddComponent<TexturePainter>();
    SavedLook look = Look();
    std::string problem;
    ASSERT_TRUE(LookOnStage::PutOn(look, Chick(), false, problem)) << problem;
    // A copy to paint on, pixel for pixel the look's; the next button hands it on, not this.
    ASSERT_TRUE(painter->canvas());
    EXPECT_NE(painter->canvas(), look.layers[0]);
    EXPECT_EQ(painter->canvas()->GetPixels(), look.layers[0]->GetPixels());
    EXPECT_FALSE(GlobalVariables::makeUpSkinTex);
    EXPECT_FALSE(GlobalVariables::eyeLashMaterial);
    EXPECT_EQ(eyes->materials[0]->mainTexture(), look.layers[2]);
    EXPECT_EQ(body->materials[1]->mainTexture(), look.layers[3]);
    // The visit's painting, not the shared variables, is what she shows and a save keeps.
    GlobalVariables::makeUpSkinTex = sceneSkin;
    EXPECT_EQ(LookOnStage::CurrentLayers(Chick())[0], painter->canvas());
}

TEST_F(LookOnStageTest, ALookWhosePicturesDoNotFitHerFaceChangesNothing) {
    // A 16x16 skin against her 8x8 one. The other three pictures fit, yet nothing of the look may
    // be applied: the outfit, hair, shared skin, material and visible dress are checked to be as
    // before.
    SavedLook look = Look(16);
    std::string problem;
    EXPECT_FALSE(LookOnStage::PutOn(look, Chick(), true, problem));
    EXPECT_NE(problem.find("16x16, hers is 8x8"), std::string::npos) << problem;
    EXPECT_FALSE(GlobalVariables::currentOutfit->dress);
    EXPECT_FALSE(GlobalVariables::chosenHair);
    EXPECT_FALSE(GlobalVariables::makeUpSkinTex);
    EXPECT_EQ(body->materials[0]->mainTexture(), sceneSkin);
    EXPECT_TRUE(Mesh(Chick(), "dresses", 0)->activeSelf());
}

TEST_F(LookOnStageTest, APortraitIsTakenWithoutMovingTheCamera) {
    GameObject* cam = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("Camera"));
    cam->transform().SetLocalPosition({0.5f, -1, 10});
    Camera* camera = cam->AddComponent<Camera>();
    // Hair 2 differs from the visible hair 0, so the last two checks would fail if the portrait
    // left its hairstyle on her.
    const DressUpItemRef hair(Assets::Data("categories/hair"), 2);
    auto portrait = LookOnStage::Portrait(*camera, *holder, hair.get(), 40, 50, 5.9f, 1.7f);
    ASSERT_TRUE(portrait);
    EXPECT_EQ(portrait->width(), 40);
    EXPECT_EQ(portrait->height(), 50);
    EXPECT_EQ(cam->transform().localPosition().x, 0.5f);
    EXPECT_EQ(cam->transform().localPosition().y, -1);
    // The test never sets this size, so 5.12 is what the camera started with. It and the empty
    // target show that the settings used for the picture were put back.
    EXPECT_EQ(camera->orthographicSize, 5.12f);
    EXPECT_FALSE(camera->targetTexture);
    // She wore the look's hairstyle for the picture only.
    EXPECT_TRUE(Mesh(Chick(), "hair", 0)->activeSelf());
    EXPECT_FALSE(Mesh(Chick(), "hair", 2)->activeSelf());
}

}  // namespace
}  // namespace plumage::testing
