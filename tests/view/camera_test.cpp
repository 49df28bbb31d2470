#include "platform/view/camera.h"

#include <gtest/gtest.h>

#include "platform/object/game_object.h"
#include "platform/object/platform_types.h"
#include "platform/object/transform.h"
#include "platform/object/world.h"
#include "platform/render/bitmap.h"
#include "platform/view/view_types.h"

namespace plumage {
namespace {

TEST(Camera, WorldAndScreenPointsRoundTripAndRaysLookDownZ) {
    RegisterPlatformTypes();
    RegisterViewTypes();
    World::Instance().Reset();
    Bitmap screen(576, 1024);
    RenderTargets::SetScreen(&screen);
    GameObject* go = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("Camera"));
    go->transform().localPosition = {1.5f, -2, 10};
    auto* cam = go->AddComponent<Camera>();
    // 5.12 shows the 1024-pixel height as 10.24 units: 100 pixels per unit, the centre at the camera.
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 100);
    const Vector3 centre = cam->WorldToScreenPoint({1.5f, -2, 0});
    EXPECT_NEAR(centre.x, 288, 1e-3);
    EXPECT_NEAR(centre.y, 512, 1e-3);
    EXPECT_NEAR(centre.z, -10, 1e-5);
    const Vector3 corner = cam->WorldToScreenPoint({1.5f - 2.88f, -2 - 5.12f, 0});
    EXPECT_NEAR(corner.x, 0, 1e-3);
    EXPECT_NEAR(corner.y, 0, 1e-3);
    for (Vector3 w : {Vector3{0, 0, 0}, Vector3{-3.25f, 4.5f, 0.25f}, Vector3{7, -9, -1}}) {
        const Vector3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(w));
        EXPECT_NEAR(back.x, w.x, 1e-4);
        EXPECT_NEAR(back.y, w.y, 1e-4);
        EXPECT_NEAR(back.z, w.z, 1e-4);
    }
    const Ray ray = cam->ScreenPointToRay({388, 612, 0});
    EXPECT_NEAR(ray.origin.x, 2.5f, 1e-4);
    EXPECT_NEAR(ray.origin.y, -1, 1e-4);
    EXPECT_FLOAT_EQ(ray.origin.z, 10);
    EXPECT_EQ(ray.direction, (Vector3{0, 0, -1}));
    // A render texture of its own size changes the scale, not the centre.
    cam->orthographicSize = 2.56f;
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 200);
    RenderTargets::SetScreen(nullptr);
    World::Instance().Reset();
}

}  // namespace
}  // namespace plumage
