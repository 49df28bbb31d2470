/*
 * Renders small scenes into a bitmap and checks single pixels, covering draw order, material
 * slots, blend shapes, ray hits against drawn texels, and textures read on first draw. The fixture
 * puts a camera at z 10 looking towards lower z and hands its bitmap to the engine as the screen.
 * At() renders anew on each call, so a changed object shows in the next pixel read without running
 * a frame. World x and y map to pixels as 50 + 100 times the coordinate.
 */
#include "mesh_fixture.h"
#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/render/bitmap.h"
#include "platform/render/png.h"
#include "platform/view/camera.h"
#include "platform/view/mesh_collider.h"
#include "platform/view/mesh_filter.h"
#include "platform/view/mesh_renderer.h"
#include "platform/view/skinned_mesh_renderer.h"
#include "platform/view/sprite_renderer.h"

namespace plumage::testing {
namespace {

std::shared_ptr<Texture> Solid(Color c, int w = 2, int h = 2) {
    auto t = std::make_shared<Texture>(w, h);
    t->SetPixels(std::vector<Color>(size_t(w * h), c));
    t->Apply();
    return t;
}

std::shared_ptr<Material> Mat(std::shared_ptr<Texture> tex, Color color = Color::White()) {
    auto m = std::make_shared<Material>();
    m->SetMainTexture(std::move(tex));
    m->color = color;
    return m;
}

// Builds quads stacked in the same place, one per part, each its own sub-mesh with its own four
// vertices. v grows upwards here, unlike in GltfBuilder::Quad.
std::shared_ptr<Mesh> QuadMesh(float x0, float y0, float x1, float y1, int parts = 1) {
    auto m = std::make_shared<Mesh>();
    for (int p = 0; p < parts; ++p) {
        // Indices count over the whole mesh, so a part starts after the vertices already there: 0
        // for the first, 4 for the second.
        const uint32_t b = uint32_t(m->vertices.size());
        m->vertices.insert(m->vertices.end(), {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}});
        m->uv.insert(m->uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        m->subMeshes.push_back({b, b + 1, b + 2, b, b + 2, b + 3});
    }
    return m;
}

// A 100 x 100 screen seeing the world square [-0.5, 0.5]: 100 pixels per unit.
class MeshDrawing : public MeshTest {
   protected:
    Bitmap screen{100, 100};
    Camera* camera = nullptr;
    void SetUp() override {
        MeshTest::SetUp();
        // The screen is passed by address and dies with the fixture, so TearDown takes it back
        // first.
        RenderTargets::SetScreen(&screen);
        GameObject* c = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("Camera"));
        c->transform().SetLocalPosition({0, 0, 10});
        camera = c->AddComponent<Camera>();
        camera->orthographicSize = 0.5f;
        camera->backgroundColor = {0, 0, 0, 1};
    }
    void TearDown() override {
        RenderTargets::SetScreen(nullptr);
        MeshTest::TearDown();
    }
    // Adds a square centred on the camera's axis. The default half of 0.3 covers pixels 20 to 80;
    // a higher z is nearer the camera.
    MeshRenderer* Quad(const std::string& name, std::shared_ptr<Material> m, float z, int order = 0,
                       float half = 0.3f) {
        GameObject* go = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>(name));
        go->transform().SetLocalPosition({0, 0, z});
        go->AddComponent<MeshFilter>()->mesh = QuadMesh(-half, -half, half, half);
        auto* r = go->AddComponent<MeshRenderer>();
        r->materials = {std::move(m)};
        r->sortingOrder = order;
        return r;
    }
    Rgba8 At(int x, int y) {
        camera->Render();
        return screen.PixelAt(x, y);
    }
};

TEST_F(MeshDrawing, RenderersDrawBackToFrontBySortingOrderThenDepth) {
    const Rgba8 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    MeshRenderer* near = Quad("Near", Mat(Solid({1, 0, 0, 1})), 0.5f);
    // A half of 0.4 covers pixels 10 to 90, so pixel 15 shows this quad alone and pixel 5 the
    // background.
    MeshRenderer* far = Quad("Far", Mat(Solid({0, 0, 1, 1})), -0.5f, 0, 0.4f);
    EXPECT_EQ(At(50, 50), red);
    EXPECT_EQ(At(15, 50), blue);  // only the larger far quad reaches here
    EXPECT_EQ(At(5, 50), (Rgba8{0, 0, 0, 255}));
    // Sorting order outranks depth: the quad behind now covers the nearer one.
    far->sortingOrder = 1;
    EXPECT_EQ(At(50, 50), blue);
    far->sortingOrder = 0;
    {
        auto v = near->transform().localPosition();
        // This is below the far quad's -0.5, so with equal orders depth alone now puts this one
        // behind.
        v.z = -0.7f;
        near->transform().SetLocalPosition(v);
    }
    EXPECT_EQ(At(50, 50), blue);
    // Sprites take part in the same order.
    GameObject* s = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("Sprite"));
    s->transform().SetLocalPosition({0, 0, 0});
    auto* sr = s->AddComponent<SpriteRenderer>();
    sr->sprite = std::make_shared<Sprite>(Sprite::FromTexture(Solid({0, 1, 0, 1}, 10, 10)));
    EXPECT_EQ(At(50, 50), (Rgba8{0, 255, 0, 255}));
    {
        auto v = s->transform().localPosition();
        v.z = -1;
        s->transform().SetLocalPosition(v);
    }
    EXPECT_EQ(At(50, 50), blue);
    // With one quad hidden through its object and the other through its component, the sprite at
    // the back is seen again.
    near->gameObject().SetActive(false);
    far->SetEnabled(false);
    EXPECT_EQ(At(50, 50), (Rgba8{0, 255, 0, 255}));
}

TEST_F(MeshDrawing, EachSubMeshTakesItsMaterialSlotTintedByTheMaterialColour) {
    GameObject* go = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("Two"));
    // The left quad covers pixels 10 to 50 and the right one 50 to 90. The right quad's vertices
    // are appended after the first four, so its indices start at 4.
    auto mesh = QuadMesh(-0.4f, -0.4f, 0, 0.4f, 1);
    auto right = QuadMesh(0, -0.4f, 0.4f, 0.4f, 1);
    mesh->vertices.insert(mesh->vertices.end(), right->vertices.begin(), right->vertices.end());
    mesh->uv.insert(mesh->uv.end(), right->uv.begin(), right->uv.end());
    mesh->subMeshes.push_back({4, 5, 6, 4, 6, 7});
    go->AddComponent<MeshFilter>()->mesh = mesh;
    auto* r = go->AddComponent<MeshRenderer>();
    r->materials = {Mat(Solid({1, 1, 1, 1}), {1, 0.5f, 0, 1})};
    // White times the tint: 0.5 x 255 = 127.5, which rounds to 128.
    EXPECT_EQ(At(30, 50), (Rgba8{255, 128, 0, 255}));
    EXPECT_EQ(At(70, 50), (Rgba8{0, 0, 0, 255})) << "no material in slot 1: not drawn";
    r->materials.push_back(Mat(Solid({0, 0, 1, 1}), {1, 1, 1, 0.5f}));
    // Alpha 0.5 mixes blue half and half with the black background, while the pixel itself stays
    // opaque.
    EXPECT_EQ(At(70, 50), (Rgba8{0, 0, 128, 255}));
    r->materials[0] = Mat(nullptr, {0, 1, 0, 1});  // no texture: the colour alone
    EXPECT_EQ(At(30, 50), (Rgba8{0, 255, 0, 255}));
}

// An optimiser that merged the parts leaves the later materials with nothing to draw: said once.
TEST_F(MeshDrawing, AMeshWithFewerPartsThanMaterialsIsSaid) {
    MeshRenderer* r = Quad("Lashes", Mat(Solid({1, 0, 0, 1})), 0);
    auto mesh = QuadMesh(-0.3f, -0.3f, 0.3f, 0.3f);
    // The error below names the mesh by the file path made from this name.
    mesh->name = "heroine/lashes";
    r->gameObject().GetComponent<MeshFilter>()->mesh = mesh;
    EXPECT_EQ(At(50, 50), (Rgba8{255, 0, 0, 255}));
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
    r->materials.push_back(Mat(Solid({0, 0, 1, 1})));
    EXPECT_EQ(At(50, 50), (Rgba8{255, 0, 0, 255}));
    // One more render, to show that the error is not repeated on each draw.
    At(50, 50);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(
        Errors()[0],
        "Error: MeshRenderer on Lashes: mesh \"meshes/heroine/lashes.gltf\" has 1 part for 2 materials; "
        "materials past the first 1 are not drawn");
}

TEST_F(MeshDrawing, ARayThroughAPixelFindsTheTextureCoordinateDrawnThere) {
    // A texture whose every texel is distinct, on a quad turned on the turntable.
    auto tex = std::make_shared<Texture>(64, 64);
    // Red encodes the column and green the row, so a drawn colour can be turned back into a texel
    // position.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) tex->SetPixel(x, y, {x / 63.0f, y / 63.0f, 0.5f, 1});
    tex->Apply();
    MeshRenderer* r = Quad("Face", Mat(tex), 0, 0, 0.4f);
    r->transform().SetLocalEulerAngles({0, 35, 0});
    auto* collider = r->gameObject().AddComponent<MeshCollider>();
    // Collider and filter share one mesh and one transform, so the ray and the picture meet the
    // same turned surface.
    collider->sharedMesh = r->gameObject().GetComponent<MeshFilter>()->mesh;
    camera->Render();
    for (Vector2 p : {Vector2{40, 40}, Vector2{60, 70}, Vector2{35, 20}}) {
        RaycastHit hit;
        ASSERT_TRUE(collider->Raycast(camera->ScreenPointToRay({p.x + 0.5f, p.y + 0.5f, 0}), hit, 100));
        // Texel centres lie at half steps, so u x 64 - 0.5 is the column: u 0.5 gives 31.5 and a
        // red of 127.5. One texel is about 4 levels of red, so the tolerance of 2 is about half a
        // texel.
        const Rgba8 px = screen.PixelAt(int(p.x), int(p.y));
        // Texel x holds red x / 63: the drawn colour names the texel that was sampled.
        EXPECT_NEAR(px.r, (hit.textureCoord.x * 64 - 0.5f) / 63 * 255, 2) << p.x << "," << p.y;
        EXPECT_NEAR(px.g, (hit.textureCoord.y * 64 - 0.5f) / 63 * 255, 2) << p.x << "," << p.y;
    }
    RaycastHit hit;
    // Pixel 3 is at about -0.47, outside the quad, which reaches only to -0.4 in y.
    EXPECT_FALSE(collider->Raycast(camera->ScreenPointToRay({3, 3, 0}), hit, 100));
}

TEST_F(MeshDrawing, ASkinnedRendererDrawsItsCurrentPose) {
    auto mesh = QuadMesh(-0.4f, 0, 0.4f, 0.4f);
    // One shape pulls the top edge down to the middle.
    mesh->blendShapes.push_back({"squash", std::vector<Vector3>(4)});
    // The top corners go from 0.4 to 0.1, that is from pixel 90 to 60. Pixel 85 is thus covered
    // only before the squash, and pixel 55 in both poses.
    mesh->blendShapes[0].deltas[2] = mesh->blendShapes[0].deltas[3] = {0, -0.3f, 0};
    mesh->defaultBlendShapeWeights = {0};
    GameObject* go = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("Body"));
    auto* r = go->AddComponent<SkinnedMeshRenderer>();
    r->sharedMesh = mesh;
    r->materials = {Mat(Solid({1, 1, 1, 1}))};
    EXPECT_EQ(At(50, 85).a, 255);
    EXPECT_EQ(At(50, 85).r, 255);
    r->SetBlendShapeWeight(0, 100);
    EXPECT_EQ(At(50, 85).r, 0);
    EXPECT_EQ(At(50, 55).r, 255);
}

// A material from content names its texture; the picture is read when the material is first drawn, so
// the materials of clothes she is not wearing cost no memory. A texture that does not load is reported
// then, naming its file, and drawn as the placeholder.
TEST_F(MeshDrawing, AMaterialReadsItsTextureOnItsFirstDraw) {
    std::filesystem::create_directories(root / "art/heroine");
    ASSERT_TRUE(SavePng(root / "art/heroine/red.png", *Solid({1, 0, 0, 1})));
    WriteFile("materials/heroine/red.json", R"({"texture": "texture:heroine/red", "color": [1, 1, 1, 1]})");
    WriteFile("materials/heroine/lost.json", R"({"texture": "texture:heroine/lost"})");
    WriteFile("materials/heroine/bad.json", R"({"texture": 7})");

    // Loaded bytes are compared with this to show that reading a material brings in no picture.
    const size_t before = Texture::LoadedBytes();
    auto red = Assets::Get<Material>("heroine/red");
    auto lost = Assets::Get<Material>("heroine/lost");
    EXPECT_FALSE(red->mainTextureLoaded());
    EXPECT_FALSE(lost->mainTextureLoaded());
    EXPECT_EQ(Texture::LoadedBytes(), before);
    EXPECT_TRUE(Errors().empty()) << Errors()[0];

    Quad("Red", red, 0);
    EXPECT_EQ(At(50, 50), (Rgba8{255, 0, 0, 255}));
    EXPECT_TRUE(red->mainTextureLoaded());
    EXPECT_GT(Texture::LoadedBytes(), before);
    const Texture* first = red->mainTexture().get();
    EXPECT_EQ(Material(*red).mainTexture().get(), first) << "a copy shares the picture read once";

    Quad("Lost", lost, 1);
    At(50, 50);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("heroine/lost.png"), std::string::npos) << Errors()[0];
    ASSERT_TRUE(lost->mainTexture());
    EXPECT_TRUE(lost->mainTexture()->isPlaceholder());
    At(50, 50);
    EXPECT_EQ(Errors().size(), 1u) << "reported once";

    // A reference that is not a texture is refused when the material is read, naming its file.
    Log::Clear();
    // Unlike a missing picture, a value of the wrong kind is reported here without a draw.
    auto bad = Assets::Get<Material>("heroine/bad");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("materials/heroine/bad.json"), std::string::npos) << Errors()[0];
    EXPECT_TRUE(bad->mainTexture() && bad->mainTexture()->isPlaceholder());
}

}  // namespace
}  // namespace plumage::testing
