/*
 * Checks that computed positions agree with the pixels really drawn, for interface rectangles, for
 * a camera's conversions and for masks and groups. Each test builds a small scene with something
 * pure red in it, runs a frame and then probes single pixels through PixelAt and IsRed. Most
 * probes sit on both sides of an edge, so an error of one pixel fails.
 */
#include "platform/render/texture.h"
#include "platform/ui/canvas_group.h"
#include "platform/view/camera.h"
#include "platform/view/sprite_renderer.h"
#include "ui_fixture.h"

namespace plumage::testing {
namespace {

using Geometry = UiTest;

// Reads the drawn frame back through the active render target, bottom-left origin.
Color PixelAt(int x, int y) {
    Texture t(1, 1);
    t.ReadPixels(*RenderTargets::active(), Rect{float(x), float(y), 1, 1}, 0, 0);
    return t.GetPixel(0, 0);
}

bool IsRed(Color c) { return c.r > 0.9f && c.g < 0.1f && c.b < 0.1f; }

TEST_F(Geometry, WorldCornersMatchTheDrawnPixels) {
    GameObject* panel = Box(canvas, "Panel", {100, 200, 300, 400});
    auto& prt = static_cast<RectTransform&>(panel->transform());
    GameObject* child = panel->AddChild(std::make_unique<GameObject>("Child", true));
    auto& rt = static_cast<RectTransform&>(child->transform());
    rt.SetAnchorMin({0.25f, 0.5f});
    rt.SetAnchorMax({0.75f, 1.0f});
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-10, -20});
    Filled(child, {1, 0, 0, 1});
    Frames();
    // Corner 0 is the bottom left and corner 2 the top right.
    auto corners = rt.GetWorldCorners();
    // Anchors: x 175..325, y 400..600; offsets pull each edge in.
    EXPECT_EQ(corners[0], (Vector3{185, 420, 0}));
    EXPECT_EQ(corners[2], (Vector3{315, 580, 0}));
    EXPECT_EQ(prt.WorldRect(), (Rect{100, 200, 300, 400}));
    // Inside on every edge, outside one pixel beyond.
    EXPECT_TRUE(IsRed(PixelAt(185, 420)));
    // The far edges are exclusive: a rectangle ending at 315 and 580 has its last pixel at 314,
    // 579.
    EXPECT_TRUE(IsRed(PixelAt(314, 579)));
    EXPECT_FALSE(IsRed(PixelAt(184, 420)));
    EXPECT_FALSE(IsRed(PixelAt(185, 419)));
    EXPECT_FALSE(IsRed(PixelAt(315, 579)));
    EXPECT_FALSE(IsRed(PixelAt(314, 580)));
}

TEST_F(Geometry, CameraConversionsAgreeWithTheDrawnSprite) {
    // Leaves only the camera's picture on the screen.
    canvas->SetActive(false);
    GameObject* camObj = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("Camera"));
    camObj->transform().SetLocalPosition({2, 1, -10});
    auto* cam = camObj->AddComponent<Camera>();
    // The size is half the visible height, so 10.24 units fill 1024 pixels.
    cam->orthographicSize = 5.12f;  // 100 pixels per unit on a 1024-high screen
    cam->backgroundColor = {0, 0, 0, 1};
    auto tex = std::make_shared<Texture>(50, 30);
    std::vector<Color> red(50 * 30, Color{1, 0, 0, 1});
    tex->SetPixels(red);
    tex->Apply();
    GameObject* spriteObj = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("Sprite"));
    // One unit right of and one above the camera at (2, 1), hence 100 pixels each way from the
    // screen centre (288, 512).
    spriteObj->transform().SetLocalPosition({3, 2, 0});
    auto* sr = spriteObj->AddComponent<SpriteRenderer>();
    sr->sprite = std::make_shared<Sprite>(Sprite::FromTexture(tex));
    // Puts the sprite's bottom-left corner on its position, so the converted point is its first
    // pixel.
    sr->sprite->pivot = {0, 0};
    Frames();
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 100);
    Vector3 s = cam->WorldToScreenPoint({3, 2, 0});
    EXPECT_NEAR(s.x, 288 + 100, 1e-3);
    EXPECT_NEAR(s.y, 512 + 100, 1e-3);
    Vector3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, 3, 1e-4);
    EXPECT_NEAR(back.y, 2, 1e-4);
    int x0 = int(s.x), y0 = int(s.y);
    EXPECT_TRUE(IsRed(PixelAt(x0, y0)));
    // The 50 by 30 texture covers as many screen pixels, so offsets 49 and 29 are the last ones
    // inside.
    EXPECT_TRUE(IsRed(PixelAt(x0 + 49, y0 + 29)));
    EXPECT_FALSE(IsRed(PixelAt(x0 - 1, y0)));
    EXPECT_FALSE(IsRed(PixelAt(x0 + 50, y0)));
    EXPECT_FALSE(IsRed(PixelAt(x0, y0 + 30)));
}

TEST_F(Geometry, CanvasGroupsFadeAndMasksClip) {
    GameObject* view = Box(canvas, "View", {0, 0, 100, 100});
    view->AddComponent<RectMask2D>();
    // Covers 50..150 while the mask ends at 100, so pixel 100 lies in the box but must be clipped.
    GameObject* inner = Box(view, "Inner", {50, 50, 100, 100});  // sticks out top-right
    Filled(inner, {1, 0, 0, 1});
    Frames();
    EXPECT_TRUE(IsRed(PixelAt(99, 99)));
    EXPECT_FALSE(IsRed(PixelAt(100, 99)));
    // The group sits on the parent, so its alpha must reach the box below it: the same pixel was
    // red a moment ago.
    auto* group = view->AddComponent<CanvasGroup>();
    group->alpha = 0;
    Frames();
    EXPECT_FALSE(IsRed(PixelAt(99, 99)));
}

}  // namespace
}  // namespace plumage::testing
