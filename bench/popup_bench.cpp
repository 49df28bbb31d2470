// A whole frame of the game with the yes/no dialog open over a salon (the real content: the
// services with the coin display and the simulated ad banner, the salon, the pop-up template),
// against a framebuffer memcpy and pixman's OVER of a full translucent frame from the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "app/game.h"
#include "bench_support.h"
#include "platform/base/log.h"
#include "platform/content/content.h"
#include "platform/content/object_loader.h"
#include "platform/content/scenes.h"
#include "platform/loop/frame_loop.h"
#include "platform/object/world.h"
#include "platform/ui/frame_renderer.h"
#include "platform/ui/ui_frame.h"
#include "shell/menu_manager.h"

namespace plumage {
namespace {

using namespace bench;

BenchContent tempContent("plumage-popup-bench", "templates/ui/PopUps.json");

void BM_Baseline_Memcpy(benchmark::State& state) { memcpyNs = TimeFrameMemcpy(state); }
BENCHMARK(BM_Baseline_Memcpy)->Unit(benchmark::kMicrosecond);

void BM_Baseline_PixmanOver(benchmark::State& state) { pixmanNs = TimePixmanOver(state); }
BENCHMARK(BM_Baseline_PixmanOver)->Unit(benchmark::kMicrosecond);

// The dress-up salon with its "Unlock?" dialog fully open.
void BM_DialogOverSalon(benchmark::State& state) {
    std::string error;
    const fs::path& root = tempContent.Make(error);
    if (root.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    Content::SetRoot(root);
    World::Instance().Reset();
    Scenes::Reset();
    FrameLoop::Reset();
    Log::Clear();
    try {
        Instantiate(Templates::Get("services/Services"), nullptr);
        Scenes::Load("DressUp");
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    Scenes::ApplyPending();
    for (int i = 0; i < 60; ++i) FrameLoop::RunFrame(kFrame);
    MenuManager* menu = MenuManager::OfScene();
    if (!menu) {
        state.SkipWithError("the salon has no MenuManager");
        return;
    }
    menu->ShowPopUpDialog(
        "Unlock?", "Unlock item for 40 coins?", [] {}, [] {});
    for (int i = 0; i < 30; ++i) FrameLoop::RunFrame(kFrame);
    GameObject* dialog = World::Instance().Find("Canvas/PopUps/PopUpDialog");
    if (!dialog) {
        state.SkipWithError("the dialog is not showing");
        return;
    }
    auto start = Clock::now();
    for (auto _ : state) FrameLoop::RunFrame(kFrame);
    SetRatios(state, NsPerIteration(start, state));
    World::Instance().Reset();
}
BENCHMARK(BM_DialogOverSalon)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plumage

int main(int argc, char** argv) {
    plumage::bench::SummaryReporter reporter;
    const bool ran = plumage::bench::RunBenchmarks(argc, argv, reporter, [] {
        plumage::RegisterAllTypes();
        plumage::InstallUiFrameHooks();
        plumage::FrameRenderer::framebuffer();
    });
    if (!ran) return 1;
    const double pixman = reporter.Ns("BM_Baseline_PixmanOver"), frame = reporter.Ns("BM_DialogOverSalon");
    if (pixman > 0 && frame > 0)
        std::printf(
            "\nsummary: dialog over a salon %.0f us = %.2fx pixman OVER (%.0f us; target <= 10x: %s)\n",
            frame / 1e3, frame / pixman, pixman / 1e3, frame / pixman <= 10 ? "met" : "MISSED");
    else
        std::printf("\nsummary: dialog over a salon not measured against pixman in this run\n");
    return 0;
}
