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

std::shared_ptr<Texture> Checker(Color a, Color b) {
    auto t = std::make_shared<Texture>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) t->SetPixel(x, y, (x / 2 + y / 2) % 2 ? a : b);
    t->Apply();
    return t;
}

// A w x h quad centred on the object, with one blend shape that moves its top edge up by one unit.
std::shared_ptr<Mesh> Quad(float w, float h) {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{-w / 2, -h / 2, 0}, {w / 2, -h / 2, 0}, {w / 2, h / 2, 0}, {-w / 2, h / 2, 0}};
    m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m->subMeshes = {{0, 1, 2, 0, 2, 3}};
    m->blendShapes = {{"grow", {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 1, 0}}}};
    m->defaultBlendShapeWeights = {0};
    return m;
}

class CachedGroupTest : public UiTest {
   public:
    GameObject* holder = nullptr;  // the group
    GameObject* pose = nullptr;    // the common parent of what it draws, under `mover`
    GameObject* mover = nullptr;   // between the group and the pose: the group's own transform
    SkinnedMeshRenderer* body = nullptr;
    MeshRenderer* dress = nullptr;
    CachedGroup* group = nullptr;
    std::shared_ptr<Texture> face;

    void SetUp() override {
        UiTest::SetUp();
        Scene& scene = World::Instance().activeScene();
        GameObject* cam = scene.AddRoot(std::make_unique<GameObject>("Camera"));
        cam->transform().localPosition = {0, 0, 10};
        cam->AddComponent<Camera>()->backgroundColor = {0.9f, 0.85f, 0.8f, 1};
        holder = scene.AddRoot(std::make_unique<GameObject>("Holder"));
        holder->transform().localPosition = {0.3f, -0.2f, 0};
        group = holder->AddComponent<CachedGroup>();
        mover = holder->AddChild(std::make_unique<GameObject>("Mover"));
        pose = mover->AddChild(std::make_unique<GameObject>("Pose"));
        GameObject* b = pose->AddChild(std::make_unique<GameObject>("Body"));
        body = b->AddComponent<SkinnedMeshRenderer>();
        body->sharedMesh = Quad(2, 3);
        face = Checker({0.9f, 0.6f, 0.5f, 1}, {0.4f, 0.2f, 0.3f, 0.7f});
        body->materials = {std::make_shared<Material>()};
        body->materials[0]->SetMainTexture(face);
        GameObject* d = pose->AddChild(std::make_unique<GameObject>("Dress"));
        d->transform().localPosition = {0.4f, -0.8f, 0.1f};
        d->transform().localEulerAngles = {0, 0, 20};
        d->AddComponent<MeshFilter>()->mesh = Quad(1.5f, 1.2f);
        dress = d->AddComponent<MeshRenderer>();
        dress->materials = {std::make_shared<Material>()};
        dress->materials[0]->SetMainTexture(Checker({0.2f, 0.5f, 0.9f, 0.8f}, {1, 1, 1, 0.3f}));
        Frames(2);
    }

    // The picture now against the subtree drawn directly; the largest channel difference.
    int DifferenceFromDirect() {
        const Bitmap cached = FrameRenderer::framebuffer();
        group->SetEnabled(false);
        FrameRenderer::Invalidate();
        FrameRenderer::Render();
        const Bitmap direct = FrameRenderer::framebuffer();
        group->SetEnabled(true);
        FrameRenderer::Invalidate();
        FrameRenderer::Render();
        int worst = 0;
        for (int y = 0; y < direct.height(); ++y)
            for (int x = 0; x < direct.width(); ++x) {
                const Rgba8 a = cached.PixelAt(x, y), b = direct.PixelAt(x, y);
                worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            }
        return worst;
    }
};

TEST_F(CachedGroupTest, EveryChangeInsideShowsInTheNextFrame) {
    struct Case {
        const char* what;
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
        {"a child's transform", [](CachedGroupTest& t) { t.dress->transform().localPosition.x += 0.37f; }},
        {"a child's depth order", [](CachedGroupTest& t) { t.dress->transform().localPosition.z = -1; }},
    };
    for (const Case& c : cases) {
        SetUp();
        ASSERT_TRUE(group->drawnFromLayer()) << c.what;
        const Bitmap before = FrameRenderer::framebuffer();
        const uint64_t redraws = group->redraws();
        c.change(*this);
        Frames(1);
        EXPECT_EQ(group->redraws(), redraws + 1) << c.what;
        EXPECT_FALSE(before == FrameRenderer::framebuffer()) << c.what << " did not reach the screen";
        EXPECT_LE(DifferenceFromDirect(), kNear) << c.what;
        TearDown();
    }
}

TEST_F(CachedGroupTest, MovingTheWholeGroupResamplesWithoutRedrawing) {
    const uint64_t redraws = group->redraws();
    for (int i = 1; i <= 10; ++i) {
        mover->transform().localScale = {1 + 0.0006f * i, 1 + 0.0011f * i, 1};  // a breath
        holder->transform().localEulerAngles = {0, 0, 0.16f * i};  // a sway in the screen's plane
        holder->transform().localPosition.x += 0.01f;
        Frames(1);
        ASSERT_TRUE(group->drawnFromLayer());
    }
    EXPECT_EQ(group->redraws(), redraws);
    // A turn about the vertical axis shows depth between the layers: drawn again.
    holder->transform().localEulerAngles = {0, 25, 0};
    Frames(1);
    EXPECT_EQ(group->redraws(), redraws + 1);
    EXPECT_LE(DifferenceFromDirect(), kNear);
}

TEST_F(CachedGroupTest, AtRestTheLayerShowsWhatDirectDrawingDoes) {
    EXPECT_LE(DifferenceFromDirect(), kNear);
}

TEST_F(CachedGroupTest, ACaptureIntoATextureDrawsDirectly) {
    auto target = std::make_shared<RenderTexture>(128, 128);
    Camera* capture = World::Instance().Find("Camera")->GetComponent<Camera>();
    const uint64_t redraws = group->redraws();
    capture->targetTexture = target;
    capture->Render();
    capture->targetTexture = nullptr;
    Frames(1);
    EXPECT_EQ(group->redraws(), redraws);
    bool drew = false;
    for (int y = 0; y < 128 && !drew; ++y)
        for (int x = 0; x < 128 && !drew; ++x)
            drew = target->bitmap().PixelAt(x, y).r != target->bitmap().PixelAt(0, 0).r;
    EXPECT_TRUE(drew);
}

TEST_F(CachedGroupTest, AbsurdBoundsOrNothingToDrawFallBackToDirectDrawingWithOneLine) {
    auto huge = Quad(1, 1);
    huge->vertices[2] = {1e30f, 1e30f, 0};
    dress->gameObject().GetComponent<MeshFilter>()->mesh = huge;
    Log::Clear();
    Frames(5);
    EXPECT_FALSE(group->drawnFromLayer());
    EXPECT_TRUE(group->layer().empty());
    EXPECT_LE(DifferenceFromDirect(), 0);
    int lines = 0;
    for (const auto& l : Log::Lines()) lines += l.find("CachedGroup on \"Holder\"") != std::string::npos;
    EXPECT_EQ(lines, 1);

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
