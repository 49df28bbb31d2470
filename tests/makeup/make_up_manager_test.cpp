/*
 * Paints on a small model of her face through the camera and compares the canvas texel by texel. A
 * choice made on the manager sets up the painter's mask and brush; a pointer press is then cast
 * onto the mesh, and the texture coordinate it meets decides where paint lands. The scene is small
 * enough to work out by hand which texel a screen point hits. Delays and blend shapes advance with
 * the frames, so tests run frames between a choice and the stroke that relies on it.
 */
#include "makeup/make_up_manager.h"

#include "core/global_variables.h"
#include "makeup/item_drag.h"
#include "makeup/makeup_types.h"
#include "makeup/paint3d.h"
#include "platform/animation/animator.h"
#include "platform/content/assets.h"
#include "platform/paint/paint_types.h"
#include "platform/paint/texture_painter.h"
#include "platform/render/material.h"
#include "platform/render/pixel.h"
#include "platform/render/texture.h"
#include "platform/view/camera.h"
#include "platform/view/mesh_collider.h"
#include "platform/view/mesh_filter.h"
#include "platform/view/skinned_mesh_renderer.h"
#include "ui/ui_fixture.h"

namespace plumage::testing {
namespace {

const Color kSkin{0.9f, 0.7f, 0.6f, 1};
constexpr int kSize = 64;

std::shared_ptr<Texture> Plain(int size, Color c, const char* name) {
    auto t = std::make_shared<Texture>(size, size);
    t->name = name;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->SetPixel(x, y, c);
    t->Apply();
    return t;
}

// Transparent (paintable) where `open` holds.
template <typename F>
std::shared_ptr<Texture> Mask(int size, F open) {
    auto t = std::make_shared<Texture>(size, size);
    t->name = "mask";
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->SetPixel(x, y, {1, 1, 1, open(x, y) ? 0.0f : 1.0f});
    return t;
}

// Compares bytes, not floats, so a colour that has been through an 8-bit texture still equals the
// one asked for. Alpha is left out.
bool Same(Color a, Color b) {
    return ToByte(a.r) == ToByte(b.r) && ToByte(a.g) == ToByte(b.g) && ToByte(a.b) == ToByte(b.b);
}

// Her face in small: a 2 x 2 quad in front of the camera (screen (188, 412) to (388, 612)) showing the left
// half of a 64 x 64 face texture, and behind it a lid that blend shape 1 brings in front of the face over
// (288, 537), showing the right half. The body painter, the manager and her blink on the body.
class MakeUpManagerTest : public UiTest {
   protected:
    std::shared_ptr<Texture> skin = Plain(kSize, kSkin, "skin");
    std::shared_ptr<Material> lashes = std::make_shared<Material>();
    GameObject* body = nullptr;
    SkinnedMeshRenderer* smr = nullptr;
    TexturePainter* painter = nullptr;
    MakeUpManager* manager = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        RegisterPaintTypes();
        RegisterMakeUpTypes();
        GlobalVariables::itemsUsed = 0;
        GameObject* cam = Root("Main Camera");
        // The camera looks from z = 10, so a greater z is nearer to it: the face lies at 0, the
        // open lid at -1 behind it.
        cam->transform().SetLocalPosition({0, 0, 10});
        cam->AddComponent<Camera>();

        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = {{-1, -1, 0},    {1, -1, 0},    {1, 1, 0},        {-1, 1, 0},
                          {-0.5f, 0, -1}, {0.5f, 0, -1}, {0.5f, 0.5f, -1}, {-0.5f, 0.5f, -1}};
        mesh->uv = {{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}, {0.5f, 0}, {1, 0}, {1, 1}, {0.5f, 1}};
        // One submesh for each material: both quads belong to the face, and the empty second one
        // gives the lashes their slot 1.
        mesh->subMeshes = {{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}, {}};
        std::vector<Vector3> none(8), shut(8);
        // Vertices 4 to 7 are the lid. A shift of 2 takes it from z = -1 to 1, in front of the
        // face. The empty "smile" ahead of it keeps the closing shape at index 1.
        for (int i = 4; i < 8; ++i) shut[size_t(i)] = {0, 0, 2};
        mesh->blendShapes = {{"smile", none}, {"eyesClosed", shut}};
        mesh->MarkChanged();

        body = Root("Body");
        auto face = std::make_shared<Material>();
        face->SetMainTexture(skin);
        smr = body->AddComponent<SkinnedMeshRenderer>();
        smr->sharedMesh = mesh;
        smr->materials = {face, lashes};
        body->AddComponent<MeshCollider>();
        painter = body->AddComponent<TexturePainter>();
        body->AddComponent<Animator>()->controller = Assets::Get<AnimatorController>("heroine/blink");

        manager = canvas->AddComponent<MakeUpManager>();
        manager->skinTex = skin;
        manager->chickBody = Ref<TexturePainter>(painter);
        manager->smr = Ref<SkinnedMeshRenderer>(smr);
        manager->collider = Ref<MeshCollider>(body->GetComponent<MeshCollider>());
        Frames(1);
    }
    GameObject* Root(const std::string& name) {
        return World::Instance().activeScene().AddRoot(std::make_unique<GameObject>(name));
    }
    // The screen point over face texel (x, y) (x below 32).
    static Vector2 OverFace(int x, int y) {
        return {188 + (x + 0.5f) * 200 / 32, 412 + (y + 0.5f) * 200 / 64};
    }
    // Press and release get a frame each, so the painter sees the pointer down before it goes up.
    static void Stroke(Vector2 p) {
        Pointer(InputEvent::Kind::PointerDown, p);
        Frames(1);
        Pointer(InputEvent::Kind::PointerUp, p);
        Frames(1);
    }
    Color At(int x, int y) { return painter->canvas()->GetPixel(x, y); }
};

TEST_F(MakeUpManagerTest, EyeShadowReachesTheLidsOnceCloseEyesHasShutThemAndHerBlinkWaits) {
    manager->eyeShadowsMask = Mask(kSize, [](int x, int) { return x >= 32; });  // the lids
    // Clear in a single texel, the lower left corner of the lid half; the pattern has the size of
    // that half, 32 by 64.
    manager->eyeShadowPatternMask = Mask(kSize, [](int x, int y) { return x == 32 && y == 0; });
    manager->eyeShadowPattern = std::make_shared<Texture>(32, 64);
    manager->eyeShadowPattern->SetPixels(std::vector<Color>(32 * 64, Color{1, 1, 1, 1}));
    const Color shadow{0.3f, 0.2f, 0.7f, 1};
    manager->SetEyeShadow(shadow, {});
    // Held shut for longer than her next blink (2.6 s after she started).
    float lowest = 100;
    // 200 frames are 3.3 seconds, past the blink due at 2.6. The first 20 are left out because the
    // lids are still closing; after that a single frame below 100 would lower the minimum.
    for (int i = 0; i < 200; ++i) {
        Frames(1);
        if (i >= 20) lowest = std::min(lowest, smr->GetBlendShapeWeight(1));
    }
    EXPECT_EQ(lowest, 100.0f);
    EXPECT_TRUE(manager->beyeshadow);
    EXPECT_EQ(GlobalVariables::itemsUsed, 1);

    Stroke({288, 537});
    // At z = 1 a unit is 100 / 0.9 = 111 pixels. The point is 25 pixels above the centre, 0.225
    // units, which is 0.45 of the lid's height: row 28. Halfway across the lid is u = 0.75, column
    // 48.
    EXPECT_TRUE(Same(At(48, 28), shadow));  // on the lid
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_TRUE(Same(At(x, y), kSkin)) << x << "," << y;

    // Open again, the same ray meets her face outside the mask; her blink is back.
    painter->SetDrawingTexture(skin);
    manager->OpenEyes();
    Frames(25);
    EXPECT_EQ(smr->GetBlendShapeWeight(1), 0.0f);
    EXPECT_TRUE(body->GetComponent<Animator>()->GetBool("Blinking"));
    // With the lid behind the face, the ray meets the face at u = 0.25, v = 0.625, texel (16, 40),
    // where the eye shadow mask is closed.
    Stroke({288, 537});
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) ASSERT_TRUE(Same(At(x, y), kSkin)) << x << "," << y;
}

TEST_F(MakeUpManagerTest, BlushBuildsUpOverRepeatedStrokesInsideItsMask) {
    manager->blushesMask = Mask(kSize, [](int x, int) { return x < 20; });
    painter->alphaStrength = 0.25f;
    const Color blush{0.9f, 0.2f, 0.3f, 1};
    manager->SetBlush(blush, {});
    EXPECT_TRUE(painter->connectStrokes);
    // Each stroke moves the texel a quarter of the way, from where the last one left it.
    Color want = At(16, 24);
    for (int stroke = 1; stroke <= 3; ++stroke) {
        Stroke(OverFace(16, 24));
        // Rounded to a byte after each stroke, since the next one starts from the stored value.
        // Green goes from 0.7 towards 0.2 by way of about 0.575, 0.481 and 0.411.
        auto step = [](float now, float target) { return ToByte(now + (target - now) * 0.25f) / 255.0f; };
        want = {step(want.r, blush.r), step(want.g, blush.g), step(want.b, blush.b), 1};
        EXPECT_TRUE(Same(At(16, 24), want)) << stroke;
        EXPECT_TRUE(Same(At(22, 24), kSkin)) << stroke;  // inside the circle, outside the mask
    }
}

TEST_F(MakeUpManagerTest, AFastDragLeavesAContinuousLineWithConnectStrokesOn) {
    manager->blushesMask = Mask(kSize, [](int x, int) { return x < 32; });
    manager->SetBlush({0.9f, 0.2f, 0.3f, 1}, {});
    struct Case {
        bool connect;
        bool gapPainted;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        painter->SetDrawingTexture(skin);
        // Set after SetBlush, which switches connecting on.
        painter->connectStrokes = c.connect;
        // 27 texels in one frame with a brush of radius 10.
        Pointer(InputEvent::Kind::PointerDown, OverFace(2, 24));
        Frames(1);
        Pointer(InputEvent::Kind::PointerMove, OverFace(29, 24));
        Frames(1);
        Pointer(InputEvent::Kind::PointerUp, OverFace(29, 24));
        Frames(1);
        for (int x = 2; x <= 29; ++x) {
            // The stamps at 2 and 29 reach to 11 and from 20 on their own, so columns 12 to 19 are
            // painted only when the two points are joined.
            const bool gap = x > 11 && x < 20;
            EXPECT_EQ(!Same(At(x, 24), kSkin), gap ? c.gapPainted : true) << x << " connect " << c.connect;
        }
    }
}

TEST_F(MakeUpManagerTest, TheRemoverRestoresTheSkinInsideItsMaskOnly) {
    const Color lipstick{0.8f, 0.1f, 0.3f, 1};
    painter->SetDrawingTexture(Plain(kSize, lipstick, "painted"));
    manager->SetMakeUpRemover(Mask(kSize, [](int x, int y) { return x < 16 && y < 32; }));
    // 10 frames are 0.17 s and 20 are 0.33 s, one on each side of the delay.
    Frames(10);
    EXPECT_FALSE(painter->drawingEnabled);  // after 0.3 s
    Frames(10);
    ASSERT_TRUE(painter->drawingEnabled);
    // The remover is a brush whose pattern is the skin itself, so painting with it brings the
    // original texels back.
    EXPECT_EQ(painter->brush().pattern, skin);
    // Stamps straight in texture coordinates, without pointer or ray; 0.25 * 64 is row 16. The
    // stamps also go beyond the mask, to columns and rows that must keep the lipstick. Flush comes
    // before the canvas is read.
    for (int x = 2; x < 32; x += 4) painter->PaintAt({(x + 0.5f) / kSize, 0.25f});
    painter->Flush();
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool inside = x < 16 && y < 32;
            // The stamps of radius 20 along row 16 reach every texel of the mask's area.
            ASSERT_TRUE(Same(At(x, y), inside ? kSkin : lipstick)) << x << "," << y;
        }
}

TEST_F(MakeUpManagerTest, ALashChoiceSwapsTheLashTextureWhenItsToolEntersATarget) {
    Box(canvas, "TopLimit", {0, 900, 10, 10});
    GameObject* hint = Box(Box(canvas, "MakeUpTutorial", {0, 0, 10, 10}), "EyeLashes", {0, 0, 10, 10});
    hint->SetActive(false);
    GameObject* list = canvas;
    // Each box becomes the parent of the next, which builds the path to the list's content; the
    // entry below it is named for index 0.
    for (const char* name : {"MakeUpSalon", "ScrollHolder", "SelectionScrollView", "Viewport", "Content"})
        list = Box(list, name, {0, 0, 100, 100});
    ItemDrag* drag =
        Box(Box(list, "Lashes0", {0, 0, 50, 50}), "Icon", {0, 0, 50, 50})->AddComponent<ItemDrag>();
    Frames(1);
    // Made now: canvas() makes it on first use, and a comparison may read either side first.
    const std::shared_ptr<Texture> face = painter->canvas();
    auto wing = Plain(8, {0, 0, 0, 1}, "lashes_wing");
    manager->SetEyeLash(0, wing);
    manager->SetEyeLash(0, wing);
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_EQ(GlobalVariables::itemsUsed, 1);              // counted once a visit
    EXPECT_EQ(smr->materials[1]->mainTexture(), nullptr);  // not at the tap
    // Raised by hand in place of a real overlap; the lash texture has to change now and not
    // before.
    drag->onTriggerEnter.Invoke();
    EXPECT_EQ(smr->materials[1]->mainTexture(), wing);
    EXPECT_EQ(smr->materials[0]->mainTexture(), face);  // the face is left alone

    // The list holds an entry for index 0 only, so index 3 finds no tool and has to be logged. The
    // ASSERT guards the back() after it, which needs a line in the log.
    manager->SetEyeLash(3, wing);
    ASSERT_FALSE(LogErrors().empty());
    EXPECT_NE(LogErrors().back().find("entry 3"), std::string::npos) << LogErrors().back();
}

TEST_F(MakeUpManagerTest, Paint3dGivesAFreeCanvasLimitedToItsMaskAfterATenthOfASecond) {
    constexpr int kCanvas = 512;
    GameObject* board = Root("Board");
    board->transform().SetLocalPosition({0, 0, 1});  // in front of her face
    auto quad = std::make_shared<Mesh>();
    quad->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    quad->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    quad->subMeshes.push_back({0, 1, 2, 0, 2, 3});
    quad->MarkChanged();
    board->AddComponent<MeshFilter>()->mesh = quad;
    auto blank = std::make_shared<Material>();
    blank->SetMainTexture(Plain(kCanvas, {1, 1, 1, 1}, "board"));
    board->AddComponent<MeshRenderer>()->materials = {blank};
    board->AddComponent<MeshCollider>()->sharedMesh = quad;
    auto* boardPainter = board->AddComponent<TexturePainter>();
    auto* paint = board->AddComponent<Paint3d>();
    paint->paintEngine = Ref<TexturePainter>(boardPainter);
    paint->paintSurface = Plain(kCanvas, {1, 1, 0.9f, 1}, "surface");
    // Two clear areas; the lock keeps the one around (256, 256).
    paint->maskTex = Mask(kCanvas, [](int x, int y) {
        return (x >= 200 && x < 312 && y >= 200 && y < 312) || (x < 60 && y < 60);
    });
    paint->mat = std::make_shared<Material>();
    // At z = 1 the board spans 200 / 0.9 pixels around the centre.
    auto over = [](int x, int y) {
        const float scale = 200 / 0.9f / kCanvas;
        return Vector2{288 + (x + 0.5f - kCanvas / 2) * scale, 512 + (y + 0.5f - kCanvas / 2) * scale};
    };
    auto blue = [&](int x, int y) { return Same(boardPainter->canvas()->GetPixel(x, y), {0, 0, 1, 1}); };
    // Two frames and the stroke's two stay below a tenth of a second, so the first stroke falls
    // before the limit; the six frames further on take the time past it.
    Frames(2);
    Stroke(over(400, 100));
    EXPECT_TRUE(blue(400, 100));  // not limited yet
    // An untouched texel has the colour of paintSurface, not the white of the board's own
    // material: the canvas was replaced.
    EXPECT_TRUE(Same(boardPainter->canvas()->GetPixel(100, 400), {1, 1, 0.9f, 1}));
    Frames(6);
    for (auto [x, y] : {std::pair{420, 420}, {256, 256}, {30, 30}}) Stroke(over(x, y));
    EXPECT_FALSE(blue(420, 420));
    EXPECT_TRUE(blue(256, 256));
    // Painted by the stroke at (256, 256), whose stamp reaches this far inside the locked area.
    EXPECT_TRUE(blue(270, 240));
    EXPECT_FALSE(blue(30, 30));  // clear, but not the locked area

    paint->SetTex();
    paint->SetTex();
    EXPECT_EQ(paint->mat->mainTexture(), boardPainter->canvas());
    // The material holds the canvas itself and no copy, so a stroke made after SetTex shows in it
    // without another call.
    Stroke(over(300, 300));
    EXPECT_TRUE(Same(paint->mat->mainTexture()->GetPixel(300, 300), {0, 0, 1, 1}));
}

}  // namespace
}  // namespace plumage::testing
