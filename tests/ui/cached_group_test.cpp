// A cached group shows what its subtree draws: every change appears in the very next frame, pixel for pixel
// as near as drawing it directly; moves of the whole group only resample the layer.
#include "platform/view/cached_group.h"

#include <cstdlib>
#include <functional>

#include "platform/base/log.h"
#include "platform/object/transform.h"
#include "platform/object/world.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/view/camera.h"
#include "platform/view/mesh_filter.h"
#include "platform/view/skinned_mesh_renderer.h"
#include "ui_fixture.h"

namespace plumage::testing {
namespace {

// Translucent layers over translucent layers: the layer's own 8-bit premultiplied pixels round once more.
constexpr int kNear = 4;

// The cells are 2 by 2 texels, so the 8 by 8 texture holds a 4 by 4 board. A texel takes `a` where
// the cell numbers add up to an odd number: texel (0, 0) gives 0 and takes `b`, texel (2, 0) gives
// 1 and takes `a`.
std::shared_ptr<Texture> Checker(Color a, Color b) {
    auto t = std::make_shared<Texture>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) t->SetPixel(x, y, (x / 2 + y / 2) % 2 ? a : b);
    t->Apply();
    return t;
}

// A w x h quad centred on the object, with one blend shape that moves its top edge up by one unit.
std::shared_ptr<Mesh> Quad(float w, float h) {
    // Vertices run bottom left, bottom right, top right, top left. The uv list, the two triangles
    // sharing the 0-2 diagonal and the shape's deltas all rely on that order: the deltas lift
    // vertices 2 and 3, the top edge.
    auto m = std::make_shared<Mesh>();
    m->vertices = {{-w / 2, -h / 2, 0}, {w / 2, -h / 2, 0}, {w / 2, h / 2, 0}, {-w / 2, h / 2, 0}};
    m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m->subMeshes = {{0, 1, 2, 0, 2, 3}};
    m->blendShapes = {{"grow", {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 1, 0}}}};
    m->defaultBlendShapeWeights = {0};
    return m;
}

// Builds a small scene of a body and a dress under one cached group and measures the group against
// direct drawing. The scene owns the objects, so the pointers here are plain references that last
// only as long as the scene that SetUp built.
class CachedGroupTest : public UiTest {
   public:
    GameObject* holder = nullptr;  // the group
    GameObject* pose = nullptr;    // the common parent of what it draws, under `mover`
    GameObject* mover = nullptr;   // between the group and the pose: the group's own transform
    SkinnedMeshRenderer* body = nullptr;
    MeshRenderer* dress = nullptr;
    CachedGroup* group = nullptr;
    // The same texture the body's material holds, so a test can repaint texels in place without
    // touching the material.
    std::shared_ptr<Texture> face;

    // Tests with a table of cases also call this for each case. It assigns every pointer again, so
    // a change made by one case, such as a disabled renderer or a moved child, is not carried into
    // the next.
    void SetUp() override {
        UiTest::SetUp();
        Scene& scene = World::Instance().activeScene();
        GameObject* cam = scene.AddRoot(std::make_unique<GameObject>("Camera"));
        cam->transform().SetLocalPosition({0, 0, 10});
        cam->AddComponent<Camera>()->backgroundColor = {0.9f, 0.85f, 0.8f, 1};
        holder = scene.AddRoot(std::make_unique<GameObject>("Holder"));
        holder->transform().SetLocalPosition({0.3f, -0.2f, 0});
        group = holder->AddComponent<CachedGroup>();
        group->holdSubpixelMoves = false;  // every move shows, to compare with direct drawing
        mover = holder->AddChild(std::make_unique<GameObject>("Mover"));
        pose = mover->AddChild(std::make_unique<GameObject>("Pose"));
        GameObject* b = pose->AddChild(std::make_unique<GameObject>("Body"));
        body = b->AddComponent<SkinnedMeshRenderer>();
        body->sharedMesh = Quad(2, 3);
        // The second colour has alpha 0.7 and both of the dress's colours are translucent too, so
        // the overlap blends several times. That is where the layer's extra rounding, allowed for
        // by kNear, can show.
        face = Checker({0.9f, 0.6f, 0.5f, 1}, {0.4f, 0.2f, 0.3f, 0.7f});
        body->materials = {std::make_shared<Material>()};
        body->materials[0]->SetMainTexture(face);
        GameObject* d = pose->AddChild(std::make_unique<GameObject>("Dress"));
        // The dress overlaps the body at a slight angle and at another depth. Its z of 0.1 against
        // the body's 0 gives the depth order case something to reverse.
        d->transform().SetLocalPosition({0.4f, -0.8f, 0.1f});
        d->transform().SetLocalEulerAngles({0, 0, 20});
        d->AddComponent<MeshFilter>()->mesh = Quad(1.5f, 1.2f);
        dress = d->AddComponent<MeshRenderer>();
        dress->materials = {std::make_shared<Material>()};
        dress->materials[0]->SetMainTexture(Checker({0.2f, 0.5f, 0.9f, 0.8f}, {1, 1, 1, 0.3f}));
        // Tests start with the group already drawn from its layer, so the counters they read next
        // do not include the first drawing.
        Frames(2);
    }

    // The picture now against the subtree drawn directly; the largest channel difference.
    int DifferenceFromDirect() {
        // Kept in a Bitmap of its own, because the renders below replace the framebuffer. Only
        // Render is called here, not Frames, so the simulated clock does not advance between the
        // two pictures.
        const Bitmap cached = FrameRenderer::framebuffer();
        group->SetEnabled(false);
        FrameRenderer::Invalidate();
        FrameRenderer::Render();
        const Bitmap direct = FrameRenderer::framebuffer();
        // The group is switched back on and rendered again, so the caller gets the scene back as
        // it was. This render is extra work for the group, so tests read their counters before
        // calling this method.
        group->SetEnabled(true);
        FrameRenderer::Invalidate();
        FrameRenderer::Render();
        int worst = 0;
        for (int y = 0; y < direct.height(); ++y)
            for (int x = 0; x < direct.width(); ++x) {
                const Rgba8 a = cached.PixelAt(x, y), b = direct.PixelAt(x, y);
                // Takes the maximum over all pixels, not an average, so a single wrong pixel is
                // enough to fail. Colours (200, 100, 50) and (197, 101, 50) give 3, which is
                // within kNear. Alpha is not compared.
                worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            }
        return worst;
    }
};

TEST_F(CachedGroupTest, EveryChangeInsideShowsInTheNextFrame) {
    struct Case {
        const char* what;
        // Takes the fixture as an argument and looks up its pointers when called. The table is
        // built before the loop runs SetUp again, so a pointer captured here would belong to an
        // earlier scene.
        std::function<void(CachedGroupTest&)> change;
    };
    const Case cases[] = {
        {"a blend shape weight", [](CachedGroupTest& t) { t.body->SetBlendShapeWeight(0, 60); }},
        {"a texture's pixels",
         [](CachedGroupTest& t) {
             for (int x = 0; x < 8; ++x) t.face->SetPixel(x, 3, {0, 0.8f, 0, 1});
             t.face->Apply();
         }},
        {"a material's colour",
         [](CachedGroupTest& t) {
             t.dress->materials[0]->color = {1, 0.3f, 0.3f, 1};
         }},
        {"another material", [](CachedGroupTest& t) { t.dress->materials[0] = t.body->materials[0]; }},
        {"a renderer disabled", [](CachedGroupTest& t) { t.dress->SetEnabled(false); }},
        {"an object deactivated", [](CachedGroupTest& t) { t.dress->gameObject().SetActive(false); }},
        {"a child's transform",
         [](CachedGroupTest& t) {
             {
                 auto v = t.dress->transform().localPosition();
                 v.x += 0.37f;
                 t.dress->transform().SetLocalPosition(v);
             }
         }},
        {"a child's depth order",
         [](CachedGroupTest& t) {
             {
                 auto v = t.dress->transform().localPosition();
                 // The dress goes from z 0.1 to -1, across the body's plane at z 0, so which of
                 // the two lies in front changes.
                 v.z = -1;
                 t.dress->transform().SetLocalPosition(v);
             }
         }},
    };
    for (const Case& c : cases) {
        SetUp();
        ASSERT_TRUE(group->drawnFromLayer()) << c.what;
        // Picture and counter are taken after SetUp's frames and before the change, so what
        // differs afterwards comes from the change alone.
        const Bitmap before = FrameRenderer::framebuffer();
        const uint64_t redraws = group->redraws();
        c.change(*this);
        Frames(1);
        // Exactly one more: no redraw would leave a stale layer, and two would mean the change was
        // handled twice.
        EXPECT_EQ(group->redraws(), redraws + 1) << c.what;
        // Guards the next check. A change that altered nothing visible would match direct drawing
        // without proving anything.
        EXPECT_FALSE(before == FrameRenderer::framebuffer()) << c.what << " did not reach the screen";
        EXPECT_LE(DifferenceFromDirect(), kNear) << c.what;
        TearDown();
    }
}

// A mesh with one shape that moves only the vertices above y = 0.9: a blink moves only some rows.
std::shared_ptr<Mesh> Strip() {
    auto m = std::make_shared<Mesh>();
    // Seven rows of two vertices, at y from -1.5 to 1.5 in steps of 0.5: the same 2 by 3 outline
    // and uv range as the body's Quad. Row k holds vertices 2k on the left and 2k + 1 on the
    // right.
    for (int k = 0; k <= 6; ++k) {
        const float y = -1.5f + 0.5f * k;
        m->vertices.push_back({-1, y, 0}), m->vertices.push_back({1, y, 0});
        m->uv.push_back({0, k / 6.0f}), m->uv.push_back({1, k / 6.0f});
    }
    std::vector<uint32_t> tris;
    // Two triangles for each of the six bands between rows. Band 5 gives 10, 11, 13 and 10, 13,
    // 12, which ends at the last of the 14 vertices.
    for (uint32_t k = 0; k < 6; ++k)
        for (uint32_t i : {0u, 1u, 3u, 0u, 3u, 2u}) tris.push_back(2 * k + i);
    m->subMeshes = {tris};
    BlendShape lid{"lid", std::vector<Vector3>(m->vertices.size())};
    // The limit of 0.9 picks the rows at y 1.0 and 1.5, vertices 10 to 13. The band from 0.5 to
    // 1.0 stretches with them, and everything below y 0.5 stays put, which is what leaves rows for
    // a partial redraw to skip.
    for (size_t i = 0; i < m->vertices.size(); ++i)
        if (m->vertices[i].y > 0.9f) lid.deltas[i] = {0, -0.15f, 0};
    m->blendShapes = {lid};
    m->defaultBlendShapeWeights = {0};
    return m;
}

// The layer's pixels against another layer's at the same places on the screen (transparent outside it).
bool SameOnScreen(const Bitmap& a, const PixelRect& at, const Bitmap& b, const PixelRect& bt) {
    // The walk covers `a`, so the order of the arguments matters: callers pass the partially
    // redrawn layer first.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            // Goes from a pixel of `a` to the screen and from there into `b`, since two layers may
            // have different origins. With at.x 10 and bt.x 12, x 5 is screen column 15 and bx 3,
            // while x 0 gives bx -2, outside `b`, where `a` has to be fully transparent.
            const int bx = at.x + x - bt.x, by = at.y + y - bt.y;
            const bool inside = bx >= 0 && by >= 0 && bx < b.width() && by < b.height();
            if (!(a.PixelAt(x, y) == (inside ? b.PixelAt(bx, by) : Rgba8{0, 0, 0, 0}))) return false;
        }
    return true;
}

TEST_F(CachedGroupTest, APartialRedrawGivesTheLayerAWholeRedrawGives) {
    // SomeRows must be a partial redraw of fewer rows than the layer has. SomeOrAllRows must be
    // partial too, but its row count is left open. Whole must not count as partial.
    enum class Redrawn { SomeRows, SomeOrAllRows, Whole };
    struct Case {
        const char* what;
        std::function<void(CachedGroupTest&)> change;
        Redrawn redrawn;
    };
    const Case cases[] = {
        {"a blink", [](CachedGroupTest& t) { t.body->SetBlendShapeWeight(0, 70); }, Redrawn::SomeRows},
        {"a texture's pixels",
         [](CachedGroupTest& t) {
             t.face->SetPixel(2, 5, {0, 0.8f, 0, 1});
             t.face->Apply();
         },
         Redrawn::SomeOrAllRows},
        {"a material's colour",
         [](CachedGroupTest& t) {
             t.dress->materials[0]->color = {1, 0.3f, 0.3f, 0.8f};
         },
         Redrawn::SomeRows},
        {"a child's move",
         [](CachedGroupTest& t) {
             {
                 auto v = t.dress->transform().localPosition();
                 // The turned dress reaches about 0.82 above its centre at y -0.8, so its top is
                 // near y 0.02. Old and new place both lie in the lower part of the picture, and
                 // the body's upper rows need no redraw.
                 v.x -= 0.21f;
                 t.dress->transform().SetLocalPosition(v);
             }
         },
         Redrawn::SomeRows},
        {"a blink while the group breathes",
         [](CachedGroupTest& t) {
             // The scale alone would only resample the layer. Together with the blink the group
             // has to redraw, and still only in part.
             t.mover->transform().SetLocalScale({1.004f, 1.008f, 1});
             t.body->SetBlendShapeWeight(0, 40);
         },
         Redrawn::SomeRows},
        {"a child disabled", [](CachedGroupTest& t) { t.dress->SetEnabled(false); }, Redrawn::Whole},
    };
    for (const Case& c : cases) {
        SetUp();
        body->sharedMesh = Strip();
        // The new mesh is drawn into the layer before the counters are read, so swapping it is not
        // taken for part of the case.
        group->Invalidate();
        Frames(1);
        const uint64_t partial = group->partialRedraws(), redraws = group->redraws();
        c.change(*this);
        Frames(1);
        EXPECT_EQ(group->redraws(), redraws + 1) << c.what;
        // The comparison adds 1 for a partial redraw and 0 for a whole one. `redraws` counts both
        // kinds, so the pair of checks tells them apart.
        EXPECT_EQ(group->partialRedraws(), partial + (c.redrawn != Redrawn::Whole)) << c.what;
        const Bitmap part = group->layer();
        const PixelRect partAt = group->layerRect();
        if (c.redrawn == Redrawn::SomeRows) {
            EXPECT_LT(group->lastRedrawRows(), part.height()) << c.what;
        }
        // At rest again (the breath only resampled the layer), then the whole layer drawn again.
        mover->transform().SetLocalScale({1, 1, 1});
        Frames(1);
        EXPECT_LE(DifferenceFromDirect(), kNear) << c.what;
        group->Invalidate();
        Frames(1);
        // Must match exactly, without kNear: both pictures are layers, so neither has the extra
        // rounding that separates a layer from direct drawing.
        EXPECT_TRUE(SameOnScreen(part, partAt, group->layer(), group->layerRect()))
            << c.what << ": the partial redraw differs";
        TearDown();
    }
}

// A picture with no two neighbours alike, so any texel read from the wrong place shows.
std::shared_ptr<Texture> Noise(int side) {
    auto t = std::make_shared<Texture>(side, side);
    // Red changes by 37 from one texel to the next across and by 11 upwards, modulo 256, so direct
    // neighbours are never equal. Alpha is 0.6 where x + y is a multiple of 7, which brings
    // blending into the comparison.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            t->SetPixel(x, y,
                        {float((x * 37 + y * 11) % 256) / 255, float((x * 5 + y * 71) % 256) / 255,
                         float((x * y + 40) % 256) / 255, (x + y) % 7 ? 1.0f : 0.6f});
    t->Apply();
    return t;
}

// New texels in `r` (bottom-left origin), applied by their rectangle as the painter does.
void Stamp(Texture& t, PixelRect r, Color c) {
    // Both upper bounds are exclusive. Applying only `r` tells the texture's users which texels
    // are new; the tests expect a smaller redraw from it than from a plain Apply.
    for (int y = r.y; y < r.yMax(); ++y)
        for (int x = r.x; x < r.xMax(); ++x) t.SetPixel(x, y, c);
    t.Apply(r);
}

TEST_F(CachedGroupTest, NewTexelsRedrawOnlyWhereTheyShowAndGiveTheWholeRedrawsPixels) {
    // Part is a non-empty area smaller than the layer, Rows an area of the layer's full width, and
    // Nothing an empty area.
    enum class Redrawn { Part, Rows, Nothing, Whole };
    struct Case {
        const char* what;
        float scale;  // the group's: small drawings sample smaller mip levels
        std::function<void(CachedGroupTest&)> change;
        Redrawn redrawn;
    };
    const Case cases[] = {
        {"a stamp", 1,
         [](CachedGroupTest& t) {
             Stamp(*t.face, {60, 70, 9, 9}, {0.9f, 0.1f, 0.3f, 1});
         },
         Redrawn::Part},
        {"a stamp at the texture's corner", 1,
         [](CachedGroupTest& t) {
             Stamp(*t.face, {0, 0, 5, 4}, {0.1f, 0.9f, 0.3f, 0.5f});
         },
         Redrawn::Part},
        {"two stamps before one frame", 1,
         [](CachedGroupTest& t) {
             // Both rectangles must be remembered until the frame. Keeping only the later one
             // would leave the first stamp out of the layer.
             Stamp(*t.face, {10, 60, 6, 6}, {0.2f, 0.2f, 0.9f, 1});
             Stamp(*t.face, {70, 20, 6, 6}, {0.9f, 0.9f, 0.1f, 1});
         },
         Redrawn::Part},
        {"a stamp drawn small (a mip level)", 0.3f,
         [](CachedGroupTest& t) {
             Stamp(*t.face, {64, 64, 4, 4}, {0, 0, 0, 1});
         },
         Redrawn::Part},
        {"a stamp drawn very small", 0.08f,
         [](CachedGroupTest& t) {
             // Texels 33 to 35 and 57 to 59 do not line up with the halving of mip levels: at half
             // size they fall on texels 16 to 17 and 28 to 29. The redrawn area has to cover every
             // smaller texel they touch.
             Stamp(*t.face, {33, 57, 3, 3}, {1, 1, 1, 1});
         },
         Redrawn::Part},
        {"a stamp while the group breathes", 1,
         [](CachedGroupTest& t) {
             // A scale change this small may be held back while the stamp must still show, so the
             // new texels have to land where the layer is shown.
             t.mover->transform().SetLocalScale({1.0003f, 1.0004f, 1});
             Stamp(*t.face, {40, 40, 8, 8}, {0.5f, 0.9f, 0.9f, 1});
         },
         Redrawn::Part},
        {"a stamp and a blink", 1,
         [](CachedGroupTest& t) {
             Stamp(*t.face, {40, 40, 8, 8}, {0.5f, 0.9f, 0.9f, 1});
             t.body->SetBlendShapeWeight(0, 70);
         },
         Redrawn::Rows},
        {"the whole texture applied", 1,
         [](CachedGroupTest& t) {
             // One texel changes, but Apply without a rectangle does not say which one, so full
             // rows are expected.
             t.face->SetPixel(3, 3, {0, 0, 1, 1});
             t.face->Apply();
         },
         Redrawn::Rows},
        {"another texture", 1, [](CachedGroupTest& t) { t.body->materials[0]->SetMainTexture(Noise(64)); },
         Redrawn::Rows},
        {"a stamp where the mesh shows none of it", 1,
         [](CachedGroupTest& t) {
             // The uvs end at 0.7, which is texel 89.6 of 128, so a stamp starting at texel 120
             // lies outside what the mesh samples.
             Stamp(*t.face, {120, 120, 8, 8}, {0, 1, 0, 1});
         },
         Redrawn::Nothing},
    };
    for (const Case& c : cases) {
        SetUp();
        // On here, unlike in SetUp, so the cases also run with small moves held.
        group->holdSubpixelMoves = true;
        auto strip = Strip();
        for (Vector2& uv : strip->uv) uv = {uv.x * 0.7f, uv.y * 0.7f};  // the texture's top and right unseen
        body->sharedMesh = strip;
        face = Noise(128);
        body->materials[0]->SetMainTexture(face);
        // Set before the layer is invalidated, so the layer is already drawn at the case's size
        // when counting starts.
        mover->transform().SetLocalScale({c.scale, c.scale, 1});
        group->Invalidate();
        Frames(2);
        const uint64_t partial = group->partialRedraws(), redraws = group->redraws();
        c.change(*this);
        Frames(1);
        // Holds for the Nothing case as well: the change is noticed and counted although no pixel
        // is redrawn.
        EXPECT_EQ(group->redraws(), redraws + 1) << c.what;
        EXPECT_EQ(group->partialRedraws(), partial + (c.redrawn != Redrawn::Whole)) << c.what;
        const Bitmap part = group->layer();
        // Read before the renders below, which may give the group a new layer and a new redraw
        // area.
        const PixelRect partAt = group->layerRect(), area = group->lastRedrawArea();
        switch (c.redrawn) {
            case Redrawn::Part:
                EXPECT_FALSE(area.empty()) << c.what;
                // Widened to 64 bits before multiplying, so the products cannot overflow an int.
                EXPECT_LT(int64_t(area.width) * area.height, int64_t(part.width()) * part.height()) << c.what;
                break;
            case Redrawn::Rows:
                EXPECT_EQ(area.width, part.width()) << c.what;
                break;
            case Redrawn::Nothing:
                EXPECT_TRUE(area.empty()) << c.what;
                break;
            case Redrawn::Whole:
                break;
        }
        // The frame composited only what changed: the screen a whole repaint gives.
        const Bitmap shown = FrameRenderer::framebuffer();
        if (c.redrawn == Redrawn::Part) {
            // Less than half the screen may be touched, so a frame that repaints everything fails
            // even when its pixels are right.
            EXPECT_LT(FrameRenderer::lastDamage().pixels(), int64_t(shown.width()) * shown.height() / 2)
                << c.what;
        }
        FrameRenderer::Invalidate();
        FrameRenderer::Render();
        EXPECT_TRUE(shown == FrameRenderer::framebuffer()) << c.what << ": the screen differs from a repaint";
        // The whole layer drawn again at rest, at the same place: the same pixels.
        mover->transform().SetLocalScale({c.scale, c.scale, 1});
        group->Invalidate();
        Frames(1);
        EXPECT_TRUE(SameOnScreen(part, partAt, group->layer(), group->layerRect()))
            << c.what << ": the partial redraw differs";
        TearDown();
    }
}

TEST_F(CachedGroupTest, MovingTheWholeGroupResamplesWithoutRedrawing) {
    const uint64_t redraws = group->redraws();
    // The moves grow to a scale of 1.006 by 1.011, a turn of 1.6 degrees and a shift of 0.1. All
    // of them stay in the layer's plane, so one flat picture can follow them.
    for (int i = 1; i <= 10; ++i) {
        mover->transform().SetLocalScale({1 + 0.0006f * i, 1 + 0.0011f * i, 1});  // a breath
        holder->transform().SetLocalEulerAngles({0, 0, 0.16f * i});  // a sway in the screen's plane
        {
            auto v = holder->transform().localPosition();
            v.x += 0.01f;
            holder->transform().SetLocalPosition(v);
        }
        Frames(1);
        ASSERT_TRUE(group->drawnFromLayer());
    }
    EXPECT_EQ(group->redraws(), redraws);
    // A turn about the vertical axis shows depth between the layers: drawn again.
    holder->transform().SetLocalEulerAngles({0, 25, 0});
    Frames(1);
    // The dress lies 0.1 off the body's plane, so a turn of 25 degrees shifts it sideways against
    // the body by about 0.04 units. Resampling a flat layer cannot produce that shift.
    EXPECT_EQ(group->redraws(), redraws + 1);
    EXPECT_LE(DifferenceFromDirect(), kNear);
}

TEST_F(CachedGroupTest, AMoveOfLessThanHalfAPixelRepaintsNothingUntilTheMovesAddUp) {
    group->holdSubpixelMoves = true;
    Frames(2);
    const Bitmap rest = FrameRenderer::framebuffer();
    // A composite that happened to give equal pixels would pass a comparison of pictures, so the
    // count is checked as well.
    const uint64_t composites = FrameRenderer::composites();
    mover->transform().SetLocalScale({1.0004f, 1.0004f, 1});
    Frames(1);
    EXPECT_EQ(FrameRenderer::composites(), composites);
    EXPECT_TRUE(rest == FrameRenderer::framebuffer());
    mover->transform().SetLocalScale({1.0008f, 1.0008f, 1});  // still within half a pixel of what is shown
    Frames(1);
    EXPECT_EQ(FrameRenderer::composites(), composites);
    // The body's top edge, 1.5 units from its centre, has now moved 0.045 units, against 0.0006
    // and 0.0012 in the two steps before.
    mover->transform().SetLocalScale({1.03f, 1.03f, 1});
    Frames(1);
    EXPECT_GT(FrameRenderer::composites(), composites);
    EXPECT_FALSE(rest == FrameRenderer::framebuffer());
    // A change inside shows at once, however small the move.
    const Bitmap moved = FrameRenderer::framebuffer();
    mover->transform().SetLocalScale({1.0302f, 1.0302f, 1});
    body->SetBlendShapeWeight(0, 50);
    Frames(1);
    EXPECT_FALSE(moved == FrameRenderer::framebuffer());
}

TEST_F(CachedGroupTest, AtRestTheLayerShowsWhatDirectDrawingDoes) {
    // The baseline for the other tests: with nothing changed, the layer's own rounding already
    // stays within kNear.
    EXPECT_LE(DifferenceFromDirect(), kNear);
}

TEST_F(CachedGroupTest, ACaptureIntoATextureDrawsDirectly) {
    auto target = std::make_shared<RenderTexture>(128, 128);
    Camera* capture = World::Instance().Find("Camera")->GetComponent<Camera>();
    const uint64_t redraws = group->redraws();
    capture->targetTexture = target;
    capture->Render();
    // Cleared before the next frame, so that frame draws to the screen again and would reveal a
    // layer the capture had disturbed.
    capture->targetTexture = nullptr;
    Frames(1);
    EXPECT_EQ(group->redraws(), redraws);
    bool drew = false;
    // Looks for any pixel whose red differs from the corner's. A capture holding only one flat
    // colour fails.
    for (int y = 0; y < 128 && !drew; ++y)
        for (int x = 0; x < 128 && !drew; ++x)
            drew = target->bitmap().PixelAt(x, y).r != target->bitmap().PixelAt(0, 0).r;
    EXPECT_TRUE(drew);
}

TEST_F(CachedGroupTest, AbsurdBoundsOrNothingToDrawFallBackToDirectDrawingWithOneLine) {
    auto huge = Quad(1, 1);
    // One corner far away makes the dress's bounds far too large for a layer to cover.
    huge->vertices[2] = {1e30f, 1e30f, 0};
    dress->gameObject().GetComponent<MeshFilter>()->mesh = huge;
    Log::Clear();
    // Several frames with the same problem, so a line logged on each of them would be counted five
    // times.
    Frames(5);
    EXPECT_FALSE(group->drawnFromLayer());
    EXPECT_TRUE(group->layer().empty());
    // No tolerance here: without a layer both pictures are drawn directly and have to be
    // identical.
    EXPECT_LE(DifferenceFromDirect(), 0);
    int lines = 0;
    for (const auto& l : Log::Lines()) lines += l.find("CachedGroup on \"Holder\"") != std::string::npos;
    EXPECT_EQ(lines, 1);

    // Switches off body and dress together, a second reason to have no layer. It gets a line of
    // its own although the group had already reported the first.
    pose->SetActive(false);  // nothing below draws
    Log::Clear();
    Frames(5);
    lines = 0;
    for (const auto& l : Log::Lines()) lines += l.find("nothing below it draws") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(group->layer().empty());
}

}  // namespace
}  // namespace plumage::testing
