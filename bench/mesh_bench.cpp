// Meshes: a ray through a screen point to the texture coordinate on a body-sized mesh and on the heroine's
// own body, BakeMesh of either with two blend shapes, a 576x1024 frame of textured meshes (a few thousand
// triangles, the heroine's layers) and the real heroine from the built content as the home screen shows
// her, against pixman's OVER of a full translucent frame from the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/game.h"
#include "bench_support.h"
#include "platform/content/content.h"
#include "platform/content/object_loader.h"
#include "platform/loop/frame_loop.h"
#include "platform/mesh/gltf_reader.h"
#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/object/world.h"
#include "platform/render/png.h"
#include "platform/render/texture.h"
#include "platform/render/triangle_raster.h"
#include "platform/view/camera.h"
#include "platform/view/mesh_collider.h"
#include "platform/view/mesh_filter.h"
#include "platform/view/mesh_renderer.h"
#include "platform/view/skinned_mesh_renderer.h"

namespace plumage {
namespace {

using namespace bench;

// A cols x rows grid over [x0, x1] x [y0, y1], bulging towards the viewer in the middle, uv over the
// whole texture: what a body, a dress or a hairstyle layer amounts to for drawing and ray queries.
std::shared_ptr<Mesh> Grid(int cols, int rows, float x0, float y0, float x1, float y1, float z) {
    auto m = std::make_shared<Mesh>();
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) {
            const float u = float(i) / float(cols), v = float(j) / float(rows);
            const float bulge = 0.2f * std::sin(3.14159f * u) * std::sin(3.14159f * v);
            m->vertices.push_back({x0 + (x1 - x0) * u, y0 + (y1 - y0) * v, z + bulge});
            m->uv.push_back({u, v});
        }
    auto& tris = m->subMeshes.emplace_back();
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const uint32_t a = uint32_t(j * (cols + 1) + i), b = a + 1, c = a + uint32_t(cols + 1), d = c + 1;
            tris.insert(tris.end(), {a, b, d, a, d, c});
        }
    return m;
}

// The body: 3 x 8 units of cols x 2 cols cells (32: 4096 triangles, 2145 vertices), a lash strip as
// sub-mesh 1, a dense "smile" shape and a "blink" shape moving the eye rows.
std::shared_ptr<Mesh> Body(int cols = 32) {
    auto m = Grid(cols, 2 * cols, -1.5f, -4, 1.5f, 4, 0);
    const size_t n = m->vertices.size();
    auto lashes = Grid(16, 2, -0.8f, 2.6f, 0.8f, 2.8f, 0.3f);
    const uint32_t base = uint32_t(n);
    m->vertices.insert(m->vertices.end(), lashes->vertices.begin(), lashes->vertices.end());
    m->uv.insert(m->uv.end(), lashes->uv.begin(), lashes->uv.end());
    auto& strip = m->subMeshes.emplace_back();
    for (uint32_t i : lashes->subMeshes[0]) strip.push_back(i + base);
    const size_t all = m->vertices.size();
    BlendShape smile{"smile", std::vector<Vector3>(all)}, blink{"blink", std::vector<Vector3>(all)};
    for (size_t i = 0; i < all; ++i) {
        smile.deltas[i] = {0.01f * m->vertices[i].x, 0.005f, 0};
        if (m->vertices[i].y > 2.4f && m->vertices[i].y < 3) blink.deltas[i] = {0, -0.15f, 0};
    }
    m->blendShapes = {smile, blink};
    m->defaultBlendShapeWeights = {0, 0};
    return m;
}

std::shared_ptr<Texture> Picture(int size, bool softEdges, uint32_t seed) {
    std::mt19937 rng(seed);
    auto t = std::make_shared<Texture>(size, size);
    std::vector<Color> px(size_t(size) * size_t(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float fx = float(x) / size, fy = float(y) / size;
            const float edge = std::min({fx, fy, 1 - fx, 1 - fy});
            const float a = softEdges ? std::clamp(edge * 8 - 0.3f, 0.0f, 1.0f) : 1.0f;
            px[size_t(y) * size + x] = {0.9f - 0.3f * fy, 0.7f + 0.2f * fx, 0.75f + float(rng() % 16) / 255,
                                        a};
        }
    t->SetPixels(px);
    t->Apply();
    return t;
}

std::shared_ptr<Material> Mat(std::shared_ptr<Texture> t) {
    auto m = std::make_shared<Material>();
    m->SetMainTexture(std::move(t));
    return m;
}

struct Stage {
    Bitmap framebuffer{kWidth, kHeight};
    Camera* camera = nullptr;
    SkinnedMeshRenderer* body = nullptr;
    MeshCollider* collider = nullptr;
    size_t triangles = 0;

    explicit Stage(int bodyColumns = 32) {
        World::Instance().Reset();
        RenderTargets::SetScreen(&framebuffer);
        Scene& scene = World::Instance().activeScene();
        GameObject* cam = scene.AddRoot(std::make_unique<GameObject>("Camera"));
        cam->transform().SetLocalPosition({0, 0, 10});
        camera = cam->AddComponent<Camera>();
        GameObject* b = scene.AddRoot(std::make_unique<GameObject>("chick_body01"));
        body = b->AddComponent<SkinnedMeshRenderer>();
        body->sharedMesh = Body(bodyColumns);
        body->materials = {Mat(Picture(1024, false, 1)), Mat(Picture(64, true, 2))};
        body->Awake();
        collider = b->AddComponent<MeshCollider>();
        collider->sharedMesh = body->sharedMesh;
        triangles += body->sharedMesh->triangleCount();
        // Hair behind, dress, shoes, hair in front, eyes and brows; the camera's clear is the background
        // (a scene's backdrop is a canvas image or a sprite, measured elsewhere).
        Layer("HairBack", Grid(20, 20, -1.9f, -1, 1.9f, 4.6f, -0.5f), Picture(512, true, 4), 0);
        Layer("Dress", Grid(16, 24, -1.7f, -3.2f, 1.7f, 1.2f, 0.5f), Picture(512, true, 5), 0);
        Layer("Shoes", Grid(8, 4, -1.2f, -4.3f, 1.2f, -3.4f, 0.6f), Picture(256, true, 6), 0);
        Layer("HairFront", Grid(20, 12, -1.8f, 2.2f, 1.8f, 4.7f, 1), Picture(512, true, 7), 0);
        Layer("Eyes", Grid(8, 4, -0.8f, 2.3f, 0.8f, 2.7f, 0.25f), Picture(128, true, 8), 0);
        Layer("Brows", Grid(8, 2, -0.9f, 3.0f, 0.9f, 3.2f, 0.35f), Picture(128, true, 9), 0);
    }
    ~Stage() {
        World::Instance().Reset();
        RenderTargets::SetScreen(nullptr);
    }
    void Layer(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Texture> tex, int order) {
        GameObject* go = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>(name));
        triangles += mesh->triangleCount();
        go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
        auto* r = go->AddComponent<MeshRenderer>();
        r->materials = {Mat(std::move(tex))};
        r->sortingOrder = order;
    }
};

void BM_BaselinePixmanOver(benchmark::State& state) { pixmanNs = TimePixmanOver(state); }
BENCHMARK(BM_BaselinePixmanOver);

// Her own body (content/meshes/heroine/chick_body01.gltf) standing as in a salon, feet 0.9 units above
// the bottom edge, in place of the stage's synthetic one; false (the benchmark skipped) when it does not
// load.
bool UseHeroineBody(benchmark::State& state, Stage& stage) {
    try {
        stage.body->sharedMesh = std::make_shared<Mesh>(
            ReadGltfMeshFile(PLUMAGE_SOURCE_DIR "/content/meshes/heroine/chick_body01.gltf",
                             "meshes/heroine/chick_body01.gltf"));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return false;
    }
    stage.body->blendShapeWeights.clear();
    stage.body->Awake();
    stage.collider->sharedMesh = stage.body->sharedMesh;
    stage.body->transform().SetLocalPosition({0, -4.22f, 0});
    return true;
}

// Screen point -> ray -> hit -> texture coordinate, at points spread over the body (argument heroine: 0
// the synthetic body, 1 hers).
void BM_RayToTextureCoord(benchmark::State& state) {
    Stage stage;
    if (state.range(0) && !UseHeroineBody(state, stage)) return;
    std::mt19937 rng(4);
    std::vector<Vector3> points(256);
    for (auto& p : points) p = {float(138 + rng() % 300), float(112 + rng() % 800), 0};
    RaycastHit hit;
    stage.collider->Raycast(stage.camera->ScreenPointToRay(points[0]), hit, 100);  // builds the tree
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray ray = stage.camera->ScreenPointToRay(points[i++ & 255]);
        hits += stage.collider->Raycast(ray, hit, 100);
        benchmark::DoNotOptimize(hit.textureCoord);
    }
    state.counters["hit_share"] = double(hits) / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_RayToTextureCoord)->ArgName("heroine")->Arg(0)->Arg(1);

void BM_BakeBody(benchmark::State& state) {
    Stage stage;
    if (state.range(0) && !UseHeroineBody(state, stage)) return;
    Mesh baked;
    float w = 0;
    for (auto _ : state) {
        w = w >= 100 ? 0 : w + 7;
        stage.body->SetBlendShapeWeight(1, w);
        stage.body->BakeMesh(baked);
        benchmark::DoNotOptimize(baked.vertices.data());
    }
    state.counters["vertices"] = double(stage.body->sharedMesh->vertices.size());
}
BENCHMARK(BM_BakeBody)->ArgName("heroine")->Arg(0)->Arg(1);

// Two triangles over the whole frame from a 1024 x 1024 picture: the rasteriser's cost per pixel.
void BM_TexturedFullFrame(benchmark::State& state) {
    Bitmap target = OpaqueFrame();
    auto tex = Picture(int(state.range(1)), state.range(0) != 0, 11);
    const RasterVertex v[] = {{0, 0, 0, 0}, {kWidth, 0, 1, 0}, {kWidth, kHeight, 1, 1}, {0, kHeight, 0, 1}};
    const uint32_t idx[] = {0, 1, 2, 0, 2, 3};
    TriangleRaster raster;
    auto start = Clock::now();
    for (auto _ : state) {
        raster.Draw(target, {0, 0, kWidth, kHeight}, &tex->Premultiplied(), v, 4, idx, 6,
                    {255, 255, 255, 255});
        benchmark::ClobberMemory();
    }
    SetRatios(state, NsPerIteration(start, state));
}
BENCHMARK(BM_TexturedFullFrame)
    ->ArgNames({"translucent", "size"})
    ->ArgsProduct({{0, 1}, {256, 1024}})
    ->Unit(benchmark::kMicrosecond);

// The camera's whole pass: clear, then every layer drawn; the body blinks, so it is re-baked every frame.
// The argument is the body's columns of cells: its triangle count, against the same pixels.
void BM_MeshFrame(benchmark::State& state) {
    Stage stage(int(state.range(0)));
    float w = 0;
    auto start = Clock::now();
    for (auto _ : state) {
        w = w >= 100 ? 0 : w + 9;
        stage.body->SetBlendShapeWeight(1, w);
        stage.camera->RenderInto(stage.framebuffer);
        benchmark::ClobberMemory();
    }
    SetRatios(state, NsPerIteration(start, state));
    state.counters["triangles"] = double(stage.triangles);
    size_t covered = 0;
    for (int i = 0; i < kWidth * kHeight; ++i)
        covered += stage.framebuffer.data()[i] != stage.framebuffer.data()[0];
    state.counters["covered_share"] = double(covered) / (kWidth * kHeight);
}
BENCHMARK(BM_MeshFrame)->ArgName("body_columns")->Arg(32)->Arg(12)->Unit(benchmark::kMicrosecond);

// The real heroine (her template from the built content) as the home screen places her: ChickHolder
// scaled 1.6, feet 5.1 units below a 100 px-per-unit screen, cropped by its bottom edge. Each frame
// runs her animators (breathing, blinking) and then the camera's pass: clear and her layers; "animated:0"
// draws the same pose again.
BenchContent heroineContent("plumage-mesh-bench", "templates/heroine/Chick.json");

void BM_HeroineHomeFrame(benchmark::State& state) {
    std::string error;
    const fs::path& root = heroineContent.Make(error);
    if (root.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    Content::SetRoot(root);
    ResetEngine();
    Bitmap framebuffer(kWidth, kHeight);
    RenderTargets::SetScreen(&framebuffer);
    // However the case ends: no screen left pointing at this frame, no heroine left in the world.
    struct Leave {
        ~Leave() {
            RenderTargets::SetScreen(nullptr);
            ResetEngine();
        }
    } leave;
    Scene& scene = World::Instance().activeScene();
    GameObject* cam = scene.AddRoot(std::make_unique<GameObject>("Camera"));
    cam->transform().SetLocalPosition({0, 0, 10});
    Camera* camera = cam->AddComponent<Camera>();
    try {
        Instantiate(Templates::Get("heroine/Chick"), nullptr);
    } catch (const std::exception& e) {
        state.SkipWithError((std::string("the heroine does not load: ") + e.what()).c_str());
        return;
    }
    GameObject* holder = World::Instance().Find("ChickHolder");
    if (!holder) {
        state.SkipWithError("no ChickHolder after instantiating the heroine");
        return;
    }
    holder->transform().SetLocalPosition({0, -camera->orthographicSize - 5.1f, 0});
    holder->transform().SetLocalScale({1.6f, 1.6f, 1.6f});
    for (int i = 0; i < 30; ++i) FrameLoop::RunFrame(kFrame);
    const bool still = state.range(0) == 0;
    auto start = Clock::now();
    for (auto _ : state) {
        if (!still) FrameLoop::RunFrame(kFrame);
        camera->RenderInto(framebuffer);
        benchmark::ClobberMemory();
    }
    SetRatios(state, NsPerIteration(start, state));
    size_t covered = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) covered += framebuffer.data()[i] != framebuffer.data()[0];
    state.counters["covered_share"] = double(covered) / (kWidth * kHeight);
    // PLUMAGE_BENCH_SHOTS=DIR keeps the last frame, to compare pictures across changes.
    if (const char* dir = std::getenv("PLUMAGE_BENCH_SHOTS"); dir && *dir)
        SavePng(fs::path(dir) / ("heroine_home_" + std::to_string(state.range(0)) + ".png"), framebuffer);
}
BENCHMARK(BM_HeroineHomeFrame)->ArgName("animated")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plumage

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    plumage::RegisterAllTypes();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
