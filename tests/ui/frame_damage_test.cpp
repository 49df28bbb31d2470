// The frame renderer composites only what changed; every change must still reach the screen exactly as a
// full repaint would draw it.
#include <functional>

#include "platform/base/screen.h"
#include "platform/object/world.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "platform/view/camera.h"
#include "platform/view/skinned_mesh_renderer.h"
#include "ui_fixture.h"

namespace plumage::testing {
namespace {

class FrameDamageTest : public UiTest {
   protected:
    GameObject* panel = nullptr;
    Image* picture = nullptr;
    Text* label = nullptr;
    std::shared_ptr<Texture> texture;

    void SetUp() override {
        UiTest::SetUp();
        Filled(Box(canvas, "Background", {0, 0, float(Screen::width), float(Screen::height)}),
               {0.9f, 0.8f, 0.85f, 1});
        panel = Box(canvas, "Panel", {40, 300, 300, 200});
        Filled(panel, {0.2f, 0.3f, 0.7f, 0.6f});
        texture = std::make_shared<Texture>(10, 6);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 10; ++x) texture->SetPixel(x, y, Color{x / 9.0f, y / 5.0f, 0.5f, 0.8f});
        texture->Apply();
        picture = Box(panel, "Picture", {10, 10, 137, 83})->AddComponent<Image>();
        picture->SetSprite(std::make_shared<Sprite>(Sprite::FromTexture(texture)));
        label = Box(canvas, "Coins", {380, 900, 160, 48})->AddComponent<Text>();
        label->SetText("120");
        Frames(3);
    }

    // The framebuffer now against what a full repaint of the same frame draws.
    static void ExpectSameAsFullRepaint(const std::string& what) {
        Bitmap partial = FrameRenderer::framebuffer();
        FrameRenderer::InvalidateRecording();
        FrameRenderer::Render();
        EXPECT_TRUE(partial == FrameRenderer::framebuffer()) << what << ": the repaint missed pixels";
    }
};

TEST_F(FrameDamageTest, AStillScreenCompositesNothing) {
    const uint64_t composites = FrameRenderer::composites();
    Frames(30);
    EXPECT_EQ(FrameRenderer::composites(), composites);
    EXPECT_FALSE(FrameRenderer::lastDamage().any());
    // Input that changes nothing drawn repaints nothing either.
    Pointer(InputEvent::Kind::PointerMove, {5, 5});
    Frames(2);
    EXPECT_EQ(FrameRenderer::composites(), composites);
}

TEST_F(FrameDamageTest, EveryKindOfChangeRepaintsWhatAFullRepaintWouldDraw) {
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"move",
         [&] {
             {
                 auto v = static_cast<RectTransform&>(panel->transform()).anchoredPosition();
                 v.x += 3;
                 static_cast<RectTransform&>(panel->transform()).SetAnchoredPosition(v);
             }
         }},
        {"colour",
         [&] {
             picture->SetColor({1, 0.5f, 0.5f, 1});
         }},
        {"text", [&] { label->SetText("121"); }},
        {"texture applied",
         [&] {
             texture->SetPixel(2, 2, Color{0, 1, 0, 1});
             texture->Apply();
         }},
        {"texture written, not applied",
         [&] {
             texture->SetPixel(3, 3, Color{1, 0, 0, 1});
         }},
        {"canvas group", [&] { panel->AddComponent<CanvasGroup>()->alpha = 0.5f; }},
        {"deactivated", [&] { panel->SetActive(false); }},
        {"activated", [&] { panel->SetActive(true); }},
        {"picture replaced, its texture freed",
         [&] {
             auto other = std::make_shared<Texture>(3, 3, TextureFormat::RGB24);
             other->Apply();
             picture->SetSprite(std::make_shared<Sprite>(Sprite::FromTexture(other)));
             texture.reset();  // the last frame's list still names it; it must not be read
         }},
        {"graphic disabled", [&] { picture->SetEnabled(false); }},
        {"new object",
         [&] {
             Filled(Box(canvas, "New", {500, 10, 30, 30}), {0, 0, 0, 1});
         }},
        {"destroyed", [&] { World::Instance().Destroy(panel); }},
    };
    for (const auto& [what, change] : changes) {
        const uint64_t composites = FrameRenderer::composites();
        change();
        Frames(2);  // a destroyed object goes at the end of its frame, so the second one shows it gone
        const bool shows = what != "texture written, not applied";
        EXPECT_EQ(FrameRenderer::composites() - composites, shows ? 1u : 0u) << what;
        ExpectSameAsFullRepaint(what);
    }
}

TEST_F(FrameDamageTest, ACountingCoinDisplayRepaintsOnlyItsRows) {
    for (int coins = 121; coins < 140; ++coins) {
        label->SetText(std::to_string(coins));
        Frames(1);
        const FrameDamage& damage = FrameRenderer::lastDamage();
        ASSERT_TRUE(damage.any());
        EXPECT_LT(damage.pixels(), int64_t(Screen::width) * Screen::height / 10);
        ExpectSameAsFullRepaint("coins " + std::to_string(coins));
    }
}

// A mesh in front of a world camera, behind the canvas: a changed pose or place repaints as a full
// repaint would, and only the rows around the mesh.
TEST_F(FrameDamageTest, AMeshThatChangesRepaintsItsRowsAsAFullRepaintWould) {
    GameObject* cam = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("Camera"));
    cam->transform().SetLocalPosition({0, 0, 10});
    cam->AddComponent<Camera>();
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->subMeshes = {{0, 1, 2, 0, 2, 3}};
    mesh->blendShapes = {{"lift", {{0, 0, 0}, {0, 0, 0}, {0, 0.4f, 0}, {0, 0.4f, 0}}}};
    GameObject* go = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("Quad"));
    auto* smr = go->AddComponent<SkinnedMeshRenderer>();
    smr->sharedMesh = mesh;
    smr->material()->SetMainTexture(texture);
    // The canvas's opaque background would hide the world; the camera clears the screen instead.
    World::Instance().FindPath("Canvas/Background")->SetActive(false);
    Frames(2);
    ExpectSameAsFullRepaint("mesh drawn");
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"blend shape", [&] { smr->SetBlendShapeWeight(0, 100); }},
        {"moved",
         [&] {
             {
                 auto v = go->transform().localPosition();
                 v.x += 0.3f;
                 go->transform().SetLocalPosition(v);
             }
         }},
        {"hidden", [&] { go->SetActive(false); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        Frames(1);
        const FrameDamage& damage = FrameRenderer::lastDamage();
        EXPECT_TRUE(damage.any()) << what;
        // Commands after a vanished one shift, so hiding may repaint more than the mesh's rows.
        if (what != "hidden") {
            EXPECT_LT(damage.pixels(), int64_t(Screen::width) * Screen::height / 4) << what;
        }
        ExpectSameAsFullRepaint(what);
    }
}

}  // namespace
}  // namespace plumage::testing
