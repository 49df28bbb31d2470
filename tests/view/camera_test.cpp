#include "platform/view/camera.h"

#include <gtest/gtest.h>

#include "platform/object/platform_types.h"
#include "platform/object/transform.h"
#include "platform/render/pixel.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/view/sprite_renderer.h"
#include "platform/view/view_types.h"
#include "support/engine_support.h"

namespace plumage::testing {
namespace {

constexpr Color kBackground{0, 0, 1, 1};
constexpr Color kRed{1, 0, 0, 1};

class CameraTest : public ::testing::Test {
   protected:
    Bitmap screen{576, 1024};
    void SetUp() override {
        RegisterPlatformTypes();
        RegisterViewTypes();
        ResetEngine();
        RenderTargets::SetScreen(&screen);
    }
    void TearDown() override {
        ResetEngine();
        RenderTargets::SetScreen(nullptr);
    }
    static Camera* MakeCamera(const char* name, Vector3 at, float orthographicSize) {
        GameObject* go = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>(name));
        go->transform().SetLocalPosition(at);
        auto* cam = go->AddComponent<Camera>();
        cam->orthographicSize = orthographicSize;
        cam->backgroundColor = kBackground;
        return cam;
    }
    // A 10 x 10 pixel sprite of one colour centred at `at`; 100 pixels make a world unit.
    static void MakeSprite(Vector3 at, Color color) {
        GameObject* go = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("Sprite"));
        go->transform().SetLocalPosition(at);
        auto texture = std::make_shared<Texture>(10, 10);
        texture->SetPixels(std::vector<Color>(100, color));
        texture->Apply();
        go->AddComponent<SpriteRenderer>()->sprite = std::make_shared<Sprite>(Sprite::FromTexture(texture));
    }
};

struct PointCase {
    Vector3 world;
    Vector3 screen;
};

// Camera at (1, 2, -10) with a half height of 5.12 on the 1024 pixel high screen: 100 px per unit.
TEST_F(CameraTest, WorldAndScreenPointsMapBothWays) {
    Camera* cam = MakeCamera("Main", {1, 2, -10}, 5.12f);
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 100);
    for (const PointCase& c : {PointCase{{1, 2, 0}, {288, 512, 10}},        // the eye: the screen centre
                               PointCase{{2, 2.5f, 0}, {388, 562, 10}},     // right and up
                               PointCase{{-1.88f, -3.12f, 5}, {0, 0, 15}},  // the bottom-left corner
                               PointCase{{3.88f, 7.12f, 0}, {576, 1024, 10}}}) {
        const Vector3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(s.y, c.screen.y, 1e-3) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(s.z, c.screen.z, 1e-3);
        const Vector3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, c.world.x, 1e-4);
        EXPECT_NEAR(back.y, c.world.y, 1e-4);
        EXPECT_NEAR(back.z, c.world.z, 1e-4);
    }
    // A texture target measures in its own pixels: 100 high at half height 0.5 is 100 px per unit too.
    cam->targetTexture = std::make_shared<RenderTexture>(200, 100);
    const Vector3 centre = cam->WorldToScreenPoint({1, 2, 0});
    EXPECT_FLOAT_EQ(centre.x, 100);
    EXPECT_FLOAT_EQ(centre.y, 50);
    cam->orthographicSize = 0.5f;
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 100);
}

TEST_F(CameraTest, RaysThroughScreenPointsLookDownZFromTheCamera) {
    Camera* cam = MakeCamera("Camera", {1.5f, -2, 10}, 5.12f);
    EXPECT_NEAR(cam->WorldToScreenPoint({1.5f, -2, 0}).z, -10, 1e-5);
    const Ray ray = cam->ScreenPointToRay({388, 612, 0});
    EXPECT_NEAR(ray.origin.x, 2.5f, 1e-4);
    EXPECT_NEAR(ray.origin.y, -1, 1e-4);
    EXPECT_FLOAT_EQ(ray.origin.z, 10);
    EXPECT_EQ(ray.direction, (Vector3{0, 0, -1}));
    // A smaller view doubles the scale, not the centre.
    cam->orthographicSize = 2.56f;
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 200);
    const Vector3 centre = cam->WorldToScreenPoint({1.5f, -2, 0});
    EXPECT_NEAR(centre.x, 288, 1e-3);
    EXPECT_NEAR(centre.y, 512, 1e-3);
}

TEST_F(CameraTest, MainIsTheEnabledCameraOfLowestDepth) {
    Camera* a = MakeCamera("A", {}, 5);
    Camera* b = MakeCamera("B", {}, 5);
    a->depth = 2;
    b->depth = -1;
    EXPECT_EQ(Camera::main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), a);
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{a});
}

TEST_F(CameraTest, RenderingIntoATextureLeavesTheScreenAlone) {
    Camera* cam = MakeCamera("Photo", {0, 0, -10}, 0.5f);  // 100 x 100 pixels show one world unit
    cam->targetTexture = std::make_shared<RenderTexture>(100, 100);
    MakeSprite({0.25f, 0, 0}, kRed);  // 25 px right of the centre: pixels 70..79 by 45..54
    screen.Clear(Color::White());
    const Bitmap before = screen;

    cam->Render();

    const Bitmap& photo = cam->targetTexture->bitmap();
    EXPECT_EQ(photo.PixelAt(0, 0), ToPremultiplied(kBackground));
    EXPECT_EQ(photo.PixelAt(50, 50), ToPremultiplied(kBackground));  // the sprite is off the centre
    EXPECT_EQ(photo.PixelAt(75, 50), ToPremultiplied(kRed));
    EXPECT_EQ(photo.PixelAt(70, 45), ToPremultiplied(kRed));
    EXPECT_EQ(photo.PixelAt(79, 54), ToPremultiplied(kRed));
    EXPECT_EQ(photo.PixelAt(80, 50), ToPremultiplied(kBackground));
    EXPECT_EQ(photo.PixelAt(75, 55), ToPremultiplied(kBackground));
    EXPECT_TRUE(screen == before);

    // Without a texture the same camera draws on the screen.
    cam->targetTexture.reset();
    cam->Render();
    EXPECT_EQ(screen.PixelAt(0, 0), ToPremultiplied(kBackground));
    // 100 px per unit on the 1024 high screen at half height 0.5 would be 1024: the sprite is large.
    EXPECT_EQ(screen.PixelAt(288 + 256, 512), ToPremultiplied(kRed));
}

}  // namespace
}  // namespace plumage::testing
