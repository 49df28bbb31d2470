/*
 * Drives a TexturePainter with pointer events and frames, then reads its canvas back texel by
 * texel. The fixture builds a camera and a textured quad that carries the renderer, the collider
 * and the painter. A test pushes an event and runs a frame; while the pointer is held, the painter
 * finds the texel under the ray and stamps its brush there. Further tests cover joined strokes, a
 * ray taken from another object, refused masks and textures, and strokes mirrored across a line.
 */
#include "platform/paint/texture_painter.h"

#include "platform/mesh/mesh_types.h"
#include "platform/paint/paint_types.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/view/camera.h"
#include "platform/view/mesh_collider.h"
#include "platform/view/mesh_filter.h"
#include "platform/view/mesh_renderer.h"
#include "ui/ui_fixture.h"

namespace plumage::testing {
namespace {

const Color kSkin{0.9f, 0.7f, 0.6f, 1};

// A 2 x 2 world-unit quad in front of the camera, on screen from (188, 412) to (388, 612), showing a
// 64 x 64 texture; the painter on it.
class PainterTest : public UiTest {
   protected:
    std::shared_ptr<Texture> skin = std::make_shared<Texture>(64, 64);
    std::shared_ptr<Material> shared = std::make_shared<Material>();
    GameObject* body = nullptr;
    TexturePainter* painter = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        RegisterPaintTypes();
        GameObject* cam =
            World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("Main Camera"));
        cam->transform().SetLocalPosition({0, 0, 10});
        cam->AddComponent<Camera>();
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) skin->SetPixel(x, y, kSkin);
        skin->Apply();
        skin->name = "skin";
        shared->SetMainTexture(skin);
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        mesh->subMeshes.push_back({0, 1, 2, 0, 2, 3});
        mesh->MarkChanged();
        body = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("Body"));
        body->AddComponent<MeshFilter>()->mesh = mesh;
        body->AddComponent<MeshRenderer>()->materials = {shared};
        // The collider gets the mesh that the filter draws, so the uv a ray finds is that of the
        // texel seen on screen.
        body->AddComponent<MeshCollider>()->sharedMesh = mesh;
        painter = body->AddComponent<TexturePainter>();
        PaintBrush b;
        // Width 2 paints a 3 x 3 block: the diagonal neighbours are 1.41 away, and the next texels
        // along the axes are exactly 2 away and left out.
        b.width = 2;
        b.color = {0, 0, 1, 1};
        painter->SetVectorBrush(b);
        painter->drawingEnabled = true;
        Frames(1);
    }
    // The screen point over texel (x, y).
    static Vector2 Over(int x, int y) { return {188 + (x + 0.5f) * 200 / 64, 412 + (y + 0.5f) * 200 / 64}; }
    static void Pointer(InputEvent::Kind kind, Vector2 p) {
        Input::Push({kind, p, {}});
        // Each event gets a frame of its own, so a press and the drag after it reach the painter
        // in separate updates.
        Frames(1);
    }
    // The brush is full blue and kSkin has blue 0.6, so a blue of exactly 1 marks a stamped texel.
    // This holds only while a test keeps that brush.
    bool Painted(int x, int y) { return painter->canvas()->GetPixel(x, y).b == 1.0f; }
};

TEST_F(PainterTest, WhileThePointerIsHeldItStampsWhereTheRayMeetsItsMeshAndNowhereElse) {
    Pointer(InputEvent::Kind::PointerMove, Over(20, 30));
    EXPECT_FALSE(Painted(20, 30));  // not held
    Pointer(InputEvent::Kind::PointerDown, Over(20, 30));
    EXPECT_TRUE(Painted(20, 30));
    EXPECT_FALSE(Painted(40, 30));
    // The material shows the painted copy; the shared material and its texture are as loaded.
    auto* renderer = body->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer->materials[0]->mainTexture(), painter->canvas());
    EXPECT_EQ(shared->mainTexture(), skin);
    EXPECT_EQ(skin->GetPixel(20, 30).b, kSkin.b);
    // A ray that misses paints nothing; release ends painting.
    const uint64_t before = painter->canvas()->version();
    // The point is left of and below the quad's screen area while the pointer is still held, so
    // the missing hit is the only reason not to paint.
    Pointer(InputEvent::Kind::PointerMove, {20, 20});
    EXPECT_EQ(painter->canvas()->version(), before);
    Pointer(InputEvent::Kind::PointerUp, Over(40, 30));
    Pointer(InputEvent::Kind::PointerMove, Over(40, 30));
    EXPECT_FALSE(Painted(40, 30));
    painter->drawingEnabled = false;
    // Pressed over a texel that is still bare, so a stamp would show if the switch were ignored.
    Pointer(InputEvent::Kind::PointerDown, Over(40, 30));
    EXPECT_FALSE(Painted(40, 30));
}

TEST_F(PainterTest, EachFrameUploadsOnlyTheRectangleItTouched) {
    // An extra frame goes by before the counters are read, so the difference below belongs to the
    // press alone.
    Frames(1);
    const uint64_t v = painter->canvas()->version(), stamp = painter->canvas()->changeStamp();
    Pointer(InputEvent::Kind::PointerDown, Over(10, 50));
    // One painted frame raises the version by exactly one, and ChangedSince answers with the 3 x 3
    // block around (10, 50).
    EXPECT_EQ(painter->canvas()->version(), v + 1);
    EXPECT_NE(painter->canvas()->changeStamp(), stamp);
    EXPECT_EQ(painter->canvas()->ChangedSince(v), (PixelRect{9, 49, 3, 3}));
}

TEST_F(PainterTest, ConnectedStrokesLeaveAContinuousLineAtAnyDragSpeed) {
    painter->connectStrokes = true;
    Pointer(InputEvent::Kind::PointerDown, Over(4, 20));
    Pointer(InputEvent::Kind::PointerMove, Over(60, 24));  // one frame for 56 texels
    for (int x = 4; x <= 60; ++x) {
        bool any = false;
        // The line climbs from row 20 to 24 and the brush reaches one texel further, so rows 19 to
        // 25 hold all of it.
        for (int y = 19; y <= 25; ++y) any = any || Painted(x, y);
        EXPECT_TRUE(any) << x;
    }
    // A new stroke is not joined to the last one.
    Pointer(InputEvent::Kind::PointerUp, Over(60, 24));
    Pointer(InputEvent::Kind::PointerDown, Over(4, 50));
    EXPECT_FALSE(Painted(30, 40));
}

TEST_F(PainterTest, TheAlternativeRayGoesThroughTheRaySourceAndAGoneSourceIsNoHit) {
    GameObject* tool = Box(canvas, "Tool", {0, 0, 10, 10});
    auto& rt = static_cast<RectTransform&>(tool->transform());
    // With the pivot in its middle, the tool's anchored position is its centre, which lies over
    // texel (50, 10).
    rt.SetPivot({0.5f, 0.5f});
    rt.SetAnchoredPosition(Over(50, 10));
    painter->raySource = Ref<GameObject>(tool);
    painter->alternativeRay = true;
    Pointer(InputEvent::Kind::PointerDown, {5, 5});  // the pointer is off the mesh
    EXPECT_TRUE(Painted(50, 10));
    Pointer(InputEvent::Kind::PointerUp, {5, 5});
    World::Instance().Destroy(tool);
    Frames(1);
    const uint64_t before = painter->canvas()->version();
    Pointer(InputEvent::Kind::PointerDown, {5, 5});
    Frames(2);
    // With the tool destroyed there is no screen point at all; the painter does not fall back on
    // the pointer, though it is held down.
    EXPECT_FALSE(painter->RayScreenPoint().has_value());
    EXPECT_EQ(painter->canvas()->version(), before);
}

TEST_F(PainterTest, AMaskOfAnotherSizeIsRefusedWithALogLineAndDrawingOff) {
    auto mask = std::make_shared<Texture>(32, 32);
    mask->name = "small_mask";
    // The canvas is 64 x 64 and the mask 32 x 32. Drawing is switched off, so no stroke runs
    // without the locks it was meant to have.
    painter->SetDrawingMask(mask);
    EXPECT_FALSE(painter->drawingEnabled);
    ASSERT_EQ(LogErrors().size(), 1u);
    EXPECT_NE(LogErrors()[0].find("small_mask"), std::string::npos);
    // An unreadable drawing texture is named and the canvas stays.
    auto locked = std::make_shared<Texture>(64, 64);
    locked->name = "locked_skin";
    locked->isReadable = false;
    // Kept to compare identity: a refused texture must leave the very same canvas in place, not an
    // equal copy.
    const auto canvasBefore = painter->canvas();
    painter->SetDrawingTexture(locked);
    EXPECT_EQ(painter->canvas(), canvasBefore);
    EXPECT_NE(LogErrors().back().find("locked_skin"), std::string::npos);
}

TEST_F(PainterTest, AMirroredStrokeIsItsExactImageAcrossTheLineAndIsToldBeforeWriting) {
    // Lines whose halfway points round: mirrored ends would round them to the other side.
    const struct {
        float line;
        int x0, y0, x1, y1;
    } cases[] = {{32, 5, 10, 12, 13}, {32, 3, 40, 8, 47}, {30.5f, 4, 20, 11, 21}, {32, 20, 5, 27, 60}};
    for (const auto& c : cases) {
        // The skin itself is never painted, so setting it again starts each case from a bare
        // canvas; strokes left from the case before would lie outside the rectangles told in this
        // one.
        painter->SetDrawingTexture(skin);
        painter->connectStrokes = true;
        painter->mirrorX = c.line;
        std::vector<PixelRect> told;
        painter->onBeforeStamp = [&](TexturePainter&, const PixelRect& r) { told.push_back(r); };
        Pointer(InputEvent::Kind::PointerDown, Over(c.x0, c.y0));
        Pointer(InputEvent::Kind::PointerMove, Over(c.x1, c.y1));
        Pointer(InputEvent::Kind::PointerUp, Over(c.x1, c.y1));
        // The press and the move each tell two rectangles, and the release adds none.
        EXPECT_EQ(told.size(), 4u);  // each frame's stamp and its image
        int painted = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Texel x has its centre at x + 0.5, whose mirror image is at 2 * line - x - 0.5;
                // the floor is the texel holding it. Across 32, texel 5 goes to 58; across 30.5,
                // texel 4 goes to 56.
                const int image = int(std::floor(2 * c.line - x - 0.5f));
                // An image can fall off the canvas and then has nothing to compare: across 30.5,
                // texel 61 maps to -1.
                if (!Painted(x, y) || image < 0 || image >= 64) continue;
                ++painted;
                // The loop visits both sides of the line, so the stroke is checked against its
                // image and the image against the stroke.
                EXPECT_TRUE(Painted(image, y)) << "texel " << x << "," << y << " across " << c.line;
                bool inside = false;  // every painted texel lies in a rectangle told before
                for (const PixelRect& r : told)
                    inside |= x >= r.x && x < r.xMax() && y >= r.y && y < r.yMax();
                EXPECT_TRUE(inside);
            }
        // Without this a painter that drew nothing would pass.
        EXPECT_GT(painted, 10);
    }
}

}  // namespace
}  // namespace plumage::testing
