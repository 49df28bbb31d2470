/*
 * Checks how painted make-up, kept in static variables between scenes, is put onto a face. Each
 * test fills some of the layers, applies them to three renderers and looks at the material lists.
 * A painted layer must land on a copy, because a scene's materials may be shared, while an
 * unpainted layer must leave its list untouched. Textures are told apart by pointer, so their
 * pixels do not matter.
 */
#include "core/outfit_forms.h"
#include "core_fixture.h"

namespace plumage::testing {
namespace {

class PaintedMakeUp : public CoreTest {
   protected:
    FaceRenderers face;
    void SetUp() override {
        CoreTest::SetUp();
        GameObject* root = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("Chick"));
        // Each part is a child of one root with its own renderer. The root owns the objects; the
        // face only refers to their renderers.
        auto part = [root](const char* name) {
            return root->AddChild(std::make_unique<GameObject>(name))->AddComponent<MeshRenderer>();
        };
        face.body = part("Body");
        face.eyebrows = part("Eyebrows");
        face.eyes = part("Eyes");
    }
    void TearDown() override {
        // The painted layers are static and the base teardown does not clear them, so they are let
        // go here before the engine is reset.
        GlobalVariables::ResetShared();
        CoreTest::TearDown();
    }
    static std::shared_ptr<Material> MaterialWith(std::shared_ptr<Texture> tex) {
        auto m = std::make_shared<Material>();
        m->SetMainTexture(std::move(tex));
        return m;
    }
    // Makes a new object on each call, so two textures never compare equal by pointer.
    static std::shared_ptr<Texture> Tex() { return std::make_shared<Texture>(1, 1); }
};

TEST_F(PaintedMakeUp, EveryLayerGoesOntoACopyOfItsMaterial) {
    // The scene's shared materials: the skin (tinted) only on the body, nothing yet on the eyes.
    auto sceneSkin = MaterialWith(Tex());
    sceneSkin->color = Color{1, 0.5f, 0.5f, 1};
    const auto sceneSkinTex = sceneSkin->mainTexture();
    auto sceneBrows = MaterialWith(Tex());
    const auto sceneBrowsTex = sceneBrows->mainTexture();
    // The body starts with a skin material only. The eyelashes go into slot 1, which ApplyMakeUp
    // has to add, hence the expected size of 2.
    face.body->materials = {sceneSkin};
    face.eyebrows->materials = {sceneBrows};

    GlobalVariables::makeUpSkinTex = Tex();
    GlobalVariables::eyebrowTex = Tex();
    GlobalVariables::eyesTexture = Tex();
    GlobalVariables::eyeLashMaterial = MaterialWith(Tex());
    OutfitForms::ApplyMakeUp(face);

    ASSERT_EQ(face.body->materials.size(), 2u);
    EXPECT_EQ(face.body->materials[0]->mainTexture(), GlobalVariables::makeUpSkinTex);
    EXPECT_EQ(face.body->materials[0]->color.g, 0.5f);  // the copy keeps the scene's tint
    EXPECT_EQ(face.body->materials[1]->mainTexture(), GlobalVariables::eyeLashMaterial->mainTexture());
    EXPECT_NE(face.body->materials[1], GlobalVariables::eyeLashMaterial);  // its texture, not the material
    ASSERT_EQ(face.eyebrows->materials.size(), 1u);
    EXPECT_EQ(face.eyebrows->materials[0]->mainTexture(), GlobalVariables::eyebrowTex);
    // The eyes had no material to copy, so one had to be made for the painted texture.
    ASSERT_EQ(face.eyes->materials.size(), 1u);
    EXPECT_EQ(face.eyes->materials[0]->mainTexture(), GlobalVariables::eyesTexture);
    // Other scenes drawing the shared materials keep their own pictures.
    EXPECT_EQ(sceneSkin->mainTexture(), sceneSkinTex);
    EXPECT_EQ(sceneBrows->mainTexture(), sceneBrowsTex);
}

TEST_F(PaintedMakeUp, UnpaintedOrForgottenLayersLeaveTheFaceAsTheSceneHasIt) {
    auto sceneSkin = MaterialWith(Tex());
    face.body->materials = {sceneSkin};
    GlobalVariables::eyebrowTex = Tex();
    // Counts as unpainted because it has no main texture, so the body must not gain a second slot.
    GlobalVariables::eyeLashMaterial = std::make_shared<Material>();  // a material without a picture
    OutfitForms::ApplyMakeUp(face);
    // Compares pointers: the body must still hold the scene's own material, not an equal copy of
    // it.
    EXPECT_EQ(face.body->materials, std::vector<std::shared_ptr<Material>>{sceneSkin});
    EXPECT_TRUE(face.eyes->materials.empty());
    ASSERT_EQ(face.eyebrows->materials.size(), 1u);
    EXPECT_EQ(face.eyebrows->materials[0]->mainTexture(), GlobalVariables::eyebrowTex);

    // A face without renderers takes nothing and breaks nothing.
    GlobalVariables::makeUpSkinTex = Tex();
    OutfitForms::ApplyMakeUp(FaceRenderers{});

    // After the reset every layer is none, and the face keeps what it shows.
    GlobalVariables::eyesTexture = Tex();
    GlobalVariables::eyeLashMaterial = MaterialWith(Tex());
    // Clears the four layers at once, including the two just set, so applying afterwards has
    // nothing to put on.
    GlobalVariables::ForgetMakeUp();
    EXPECT_FALSE(GlobalVariables::makeUpSkinTex);
    EXPECT_FALSE(GlobalVariables::eyebrowTex);
    EXPECT_FALSE(GlobalVariables::eyesTexture);
    EXPECT_FALSE(GlobalVariables::eyeLashMaterial);
    // The eyebrows already wear a painted copy from the first call. Forgetting the make-up must
    // neither remove that copy nor make another.
    const auto before = face.eyebrows->materials;
    OutfitForms::ApplyMakeUp(face);
    EXPECT_EQ(face.body->materials, std::vector<std::shared_ptr<Material>>{sceneSkin});
    EXPECT_EQ(face.eyebrows->materials, before);
    EXPECT_TRUE(face.eyes->materials.empty());
}

}  // namespace
}  // namespace plumage::testing
