// A whole frame of the game with the yes/no dialog open over a salon (the real content: the
// services with the coin display and the simulated ad banner, the salon, the pop-up template),
// against a framebuffer memcpy and pixman's OVER of a full translucent frame from the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <string>

#include "bench_support.h"
#include "platform/content/object_loader.h"
#include "platform/object/world.h"
#include "shell/menu_manager.h"

namespace plumage {
namespace {

using namespace bench;

BenchContent tempContent("plumage-popup-bench", "templates/ui/PopUps.json");

BENCHMARK(FrameMemcpyBaseline)->Name("BM_Baseline_Memcpy")->Unit(benchmark::kMicrosecond);
BENCHMARK(FramePixmanBaseline)->Name("BM_Baseline_PixmanOver")->Unit(benchmark::kMicrosecond);

// The dress-up salon with its "Unlock?" dialog fully open.
void BM_DialogOverSalon(benchmark::State& state) {
    if (!PrepareContent(state, tempContent)) return;
    try {
        Instantiate(Templates::Get("services/Services"), nullptr);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    if (!LoadAndSettle(state, "DressUp", 60)) return;
    MenuManager* menu = MenuManager::OfScene();
    if (!menu) {
        state.SkipWithError("the salon has no MenuManager");
        return;
    }
    menu->ShowPopUpDialog(
        "Unlock?", "Unlock item for 40 coins?", [] {}, [] {});
    for (int i = 0; i < 30; ++i) FrameLoop::RunFrame(kFrame);
    if (!World::Instance().Find("Canvas/PopUps/PopUpDialog")) {
        state.SkipWithError("the dialog is not showing");
        return;
    }
    TimeFrameLoop(state);
    World::Instance().Reset();
}
BENCHMARK(BM_DialogOverSalon)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plumage

int main(int argc, char** argv) {
    plumage::bench::SummaryReporter reporter;
    if (!plumage::bench::RunGameFrameBenchmarks(argc, argv, reporter)) return 1;
    const double pixman = reporter.Ns("BM_Baseline_PixmanOver");
    std::printf(
        "\nsummary: %s\n",
        plumage::bench::Versus("dialog over a salon", reporter.Ns("BM_DialogOverSalon"), pixman, 10).c_str());
    return 0;
}
