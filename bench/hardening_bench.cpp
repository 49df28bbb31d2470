// Costs that once grew faster than the work: finding components in a deep tree (each level asked
// for its active flag up to the root) and dumping many stored keys (each key searched for), each
// next to the same amount of work laid out flat; and a picture's way into a texture (decode, copy,
// premultiply) next to a framebuffer memcpy from the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/backend/headless/object_json.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/object/scene.h"
#include "platform/object/world.h"
#include "platform/render/png.h"
#include "platform/render/texture.h"
#include "platform/store/prefs.h"

namespace plumage {
namespace {

using namespace bench;

class Mark : public Behaviour {
   public:
    static constexpr const char* kTypeName = "Mark";
};

BENCHMARK(FrameMemcpyBaseline)->Name("BM_BaselineMemcpy");

// 8,000 objects with a Mark each, in one chain (deep) or under one root (flat): the walk should cost
// the same either way.
void BM_ComponentsInChildren(benchmark::State& state) {
    const bool deep = state.range(0) != 0;
    constexpr int kObjects = 8000;
    World::Instance().Reset();
    auto root = std::make_unique<GameObject>("Root");
    root->AddComponent<Mark>();
    if (deep) {
        // From the leaf up, so that building asks no walks.
        auto chain = std::make_unique<GameObject>("L");
        chain->AddComponent<Mark>();
        for (int i = 2; i < kObjects; ++i) {
            auto parent = std::make_unique<GameObject>("L");
            parent->AddComponent<Mark>();
            parent->AddChild(std::move(chain));
            chain = std::move(parent);
        }
        root->AddChild(std::move(chain));
    } else {
        for (int i = 1; i < kObjects; ++i)
            root->AddChild(std::make_unique<GameObject>("L"))->AddComponent<Mark>();
    }
    GameObject* top = World::Instance().activeScene().AddRoot(std::move(root));
    std::vector<Mark*> found;
    for (auto _ : state) {
        found.clear();
        top->GetComponentsInChildren(found);
        benchmark::DoNotOptimize(found.data());
    }
    if (found.size() != size_t(kObjects)) state.SkipWithError("wrong count");
    // Taken apart from the bottom: the objects' own destruction is recursive.
    GameObject* g = top;
    std::vector<GameObject*> levels;
    while (g->childCount() > 0 && deep) g = g->GetChild(0), levels.push_back(g);
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) World::Instance().DestroyImmediate(*it);
    World::Instance().Reset();
}
BENCHMARK(BM_ComponentsInChildren)->ArgName("deep")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The prefs part of `dump` with 4,000 and 40,000 stored keys: ten times the keys, ten times the time.
void BM_DumpPrefs(benchmark::State& state) {
    Prefs::Close();
    const int keys = int(state.range(0));
    for (int i = 0; i < keys; ++i) Prefs::SetInt("Item" + std::to_string(i) + "Unlocked", i);
    for (auto _ : state) {
        std::string line = JsonLine(PrefsJson());
        benchmark::DoNotOptimize(line.data());
    }
    state.SetItemsProcessed(state.iterations() * keys);
    Prefs::DeleteAll();
}
BENCHMARK(BM_DumpPrefs)->ArgName("keys")->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);

// A 1024 x 1024 picture, three quarters translucent, as a file; its folder goes at exit.
const fs::path& PictureFile() {
    static const TempFolder folder("plumage-bench");
    static fs::path file = [] {
        const fs::path& dir = folder.path();
        PixelImage image{1024, 1024, true, std::vector<uint8_t>(size_t(1024) * 1024 * 4)};
        std::mt19937 rng(3);
        for (size_t i = 0; i < image.rgba.size(); i += 4) {
            image.rgba[i] = uint8_t(rng()), image.rgba[i + 1] = uint8_t(rng()),
            image.rgba[i + 2] = uint8_t(rng());
            image.rgba[i + 3] = i % 16 == 0 ? 255 : uint8_t(rng());
        }
        SavePng(dir / "picture.png", image);
        return dir / "picture.png";
    }();
    return file;
}

// Straight into the texture (0) or through a PixelImage and FromImage (1).
void BM_LoadPicture(benchmark::State& state) {
    const bool viaImage = state.range(0) != 0;
    std::string error;
    auto start = Clock::now();
    for (auto _ : state) {
        std::shared_ptr<Texture> t;
        if (viaImage)
            t = Texture::FromImage(*LoadPng(PictureFile(), error), "picture");
        else
            t = Texture::Load(PictureFile());
        benchmark::DoNotOptimize(t.get());
    }
    SetRatios(state, NsPerIteration(start, state));
}
BENCHMARK(BM_LoadPicture)->ArgName("via_image")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FromImage(benchmark::State& state) {
    std::string error;
    PixelImage image = *LoadPng(PictureFile(), error);
    auto start = Clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(Texture::FromImage(image, "picture").get());
    SetRatios(state, NsPerIteration(start, state));
}
BENCHMARK(BM_FromImage)->Unit(benchmark::kMicrosecond);

void BM_Premultiply(benchmark::State& state) {
    auto texture = Texture::Load(PictureFile());
    auto start = Clock::now();
    for (auto _ : state) {
        texture->Apply();
        benchmark::DoNotOptimize(texture->Premultiplied().data());
    }
    SetRatios(state, NsPerIteration(start, state));
}
BENCHMARK(BM_Premultiply)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plumage

BENCHMARK_MAIN();
