// A whole frame of the game (its own hooks: input, event system, drawing) on the home scene and on
// a scrolling list under two pop-ups, against a framebuffer memcpy and pixman's OVER of a full
// translucent frame from the same run. The frame benchmarks repaint the whole screen every frame (what a
// changed frame costs at most); the still and coin benchmarks let the renderer skip what did not change. Set
// PLUMAGE_BENCH_SHOTS=DIR to keep a PNG of each timed scene, and PLUMAGE_BENCH_BREAKDOWN=1 to print where
// each timed scene's drawing time goes, graphic by graphic.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/game.h"
#include "bench_support.h"
#include "platform/base/log.h"
#include "platform/content/content.h"
#include "platform/content/scenes.h"
#include "platform/frame/frame_renderer.h"
#include "platform/frame/ui_frame.h"
#include "platform/loop/frame_loop.h"
#include "platform/object/game_object.h"
#include "platform/object/rect_transform.h"
#include "platform/object/world.h"
#include "platform/render/bitmap.h"
#include "platform/render/painter.h"
#include "platform/render/png.h"
#include "platform/render/scaled_image_cache.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tree.h"

namespace plumage {
namespace {

using namespace bench;

// Times whole game frames on the home scene and on a generated list scene, either repainting the
// full screen or letting the renderer decide what to redraw. A benchmark prepares the shared
// content folder, loads its scene and runs it for a while, checks that the picture is the intended
// one, and only then starts its clock. Most of the repainting ones end in TimeFrames, which also
// saves the picture and prints the cost breakdown on request. The baselines are registered first,
// as the later ratios read the times they leave behind, and main compares the reporter's figures
// with targets in multiples of pixman's time.
constexpr const char* kListScene = "BenchListWithTwoPopUps";

// One folder for all the scenes here, made on first use and kept until the program ends. Without
// the built home scene Make reports an error and the benchmark is skipped.
BenchContent tempContent("plumage-frame-bench", "scenes/HomeScene.json");

// ---- the list scene

Json Label(const std::string& name, const std::string& text, int size, Json rect,
           const char* font = "font:ui") {
    return {{"name", name},
            {"rect", std::move(rect)},
            {"components",
             {{{"type", "Text"}, {"font", font}, {"text", text}, {"fontSize", size}, {"color", "#5B2A5E"}}}}};
}

// A list entry: nine-slice background, icon, name, and a "Use" button.
Json Entry(int i) {
    static const char* kIcons[] = {"sprite:ui/icon_dress", "sprite:ui/icon_hair", "sprite:ui/icon_makeup",
                                   "sprite:ui/icon_photo", "sprite:ui/icon_gift"};
    // Points back at the entry this function builds, so it has to follow the nesting and names
    // used in ListScene.
    const std::string path = "@Canvas/List/Viewport/Content/Entry" + std::to_string(i);
    return {
        {"name", "Entry" + std::to_string(i)},
        {"rect", {{"size", {0, 112}}}},
        {"components", {{{"type", "Image"}, {"sprite", "sprite:ui/list_entry"}, {"raycastTarget", false}}}},
        {"children",
         {{{"name", "Icon"},
           {"rect", RectJson({0, 0.5f}, {64, 0}, {88, 88})},
           {"components",
            {{{"type", "Image"},
              {"sprite", kIcons[i % 5]},
              {"preserveAspect", true},
              {"raycastTarget", false}}}}},
          Label("Label", "Outfit number " + std::to_string(i + 1), 26,
                RectJson({0, 0.5f}, {240, 0}, {240, 44})),
          {{"name", "UseButton"},
           {"rect", RectJson({1, 0.5f}, {-84, 0}, {136, 72})},
           {"components",
            {{{"type", "Image"}, {"sprite", "sprite:ui/button_primary"}},
             {{"type", "Button"},
              {"onClick", {{{"target", path}, {"call", "Button.SetInteractable"}, {"arg", true}}}}}}},
           {"children", {Label("Text", "Use", 26, {{"fill", true}}, "font:ui_bold")}}}}}};
}

// A dialog over a translucent dim: frame, title, body and two cards from the home screen's template.
Json PopUp(const std::string& name, float width, float height, float dy, const std::string& title) {
    // Makes an instance of a template; the "set" block overrides the picture of its Icon and the
    // words of its Label. At x = -90 and 90 with a width of 150, two cards leave a gap of 30
    // between them.
    auto card = [](const std::string& n, float x, const char* icon, const char* text) {
        return Json{{"template", "ui/SalonButton"},
                    {"name", n},
                    {"rect", RectJson({0.5f, 0}, {x, 150}, {150, 160})},
                    {"set",
                     {{"Icon", {{"components", {{{"type", "Image"}, {"sprite", icon}}}}}},
                      {"Label", {{"components", {{{"type", "Text"}, {"text", text}}}}}}}}};
    };
    // The title and body are 140 narrower than the frame: 380 wide in a 520 frame, 340 in a 480
    // one.
    Json frame = {
        {"name", "Frame"},
        {"rect", RectJson({0.5f, 0.5f}, {0, dy}, {width, height})},
        {"components", {{{"type", "Image"}, {"sprite", "sprite:ui/popup_frame"}}}},
        {"children",
         {Label("Title", title, 36, RectJson({0.5f, 1}, {0, -80}, {width - 140, 56}), "font:ui_bold"),
          Label("Body",
                "Pick how you want to unlock this look: watch a short video, or use the coins you won "
                "in the last contest. Your choice is kept for the next time.",
                24, RectJson({0.5f, 0.5f}, {0, 40}, {width - 140, 150})),
          card("ButtonYes", -90, "sprite:ui/icon_photo", "Video"),
          card("ButtonNo", 90, "sprite:ui/coin", "Coins")}}};
    // The dim has no sprite and fills its parent with a half-transparent colour, so each pop-up
    // adds a blend over the full screen besides its own frame.
    return {{"name", name},
            {"rect", {{"fill", true}}},
            {"components", {{{"type", "Image"}, {"color", "#3A1F3D80"}}}},
            {"children", {std::move(frame)}}};
}

Json ListScene() {
    Json entries = Json::array();
    // With the layout's spacing and padding the entries stack up to 40 * 112 + 39 * 10 + 16 = 4886
    // units, far more than the viewport shows, so the mask has plenty to cut off.
    for (int i = 0; i < 40; ++i) entries.push_back(Entry(i));
    // The scroll rect finds its content and viewport by path, so renaming an object in this tree
    // means changing those strings, the buttons' targets in Entry and the lookup in
    // BM_ListWithTwoPopUps.
    Json list = {
        {"name", "List"},
        {"rect", {{"fill", true}, {"offsetMin", {24, 120}}, {"offsetMax", {-24, -160}}}},
        {"components",
         {{{"type", "Image"}, {"sprite", "sprite:ui/panel"}},
          {{"type", "ScrollRect"},
           {"content", "@Canvas/List/Viewport/Content"},
           {"viewport", "@Canvas/List/Viewport"}}}},
        {"children",
         {{{"name", "Viewport"},
           {"rect", {{"fill", true}, {"offsetMin", {20, 24}}, {"offsetMax", {-20, -24}}}},
           {"components", {{{"type", "RectMask2D"}}}},
           {"children",
            {{{"name", "Content"},
              {"rect",
               {{"anchorMin", {0, 1}}, {"anchorMax", {1, 1}}, {"pivot", {0.5f, 1}}, {"size", {0, 0}}}},
              {"components",
               {{{"type", "VerticalLayoutGroup"},
                 {"spacing", 10},
                 {"paddingTop", 8},
                 {"paddingBottom", 8},
                 {"fitContent", true}}}},
              {"children", std::move(entries)}}}}}}}};
    // The pop-ups come last among the children, to lie over the background, header and list. Their
    // vertical offsets of 40 and -40 keep the two frames from coinciding.
    Json canvas = {
        {"name", "Canvas"},
        {"rect", Json::object()},
        {"components", {{{"type", "Canvas"}}}},
        {"children",
         {{{"name", "Background"},
           {"rect", {{"fill", true}}},
           {"components",
            {{{"type", "Image"}, {"sprite", "sprite:scenes/home_background"}, {"raycastTarget", false}}}}},
          Label("Header", "My wardrobe", 40, RectJson({0.5f, 1}, {0, -90}, {460, 64}), "font:ui_bold"),
          std::move(list),
          {{"name", "PopUps"},
           {"rect", {{"fill", true}}},
           {"children",
            {PopUp("PopUpUnlock", 520, 620, 40, "Unlock this look?"),
             PopUp("PopUpConfirm", 480, 560, -40, "Are you sure?")}}}}}};
    return Json{{"roots", {std::move(canvas)}}};
}

// ---- helpers

void KeepShot(const std::string& name) {
    const char* dir = std::getenv("PLUMAGE_BENCH_SHOTS");
    // An unset or empty variable turns the pictures off.
    if (!dir || !*dir) return;
    fs::path file = fs::path(dir) / (name + ".png");
    // A failed write is only reported on stderr; the timing is already done and stays valid.
    if (!SavePng(file, FrameRenderer::framebuffer())) std::cerr << "cannot write " << file << "\n";
}

// A frame that did not draw anything is not a figure.
bool DrewSomething() {
    const Bitmap& fb = FrameRenderer::framebuffer();
    const uint32_t first = fb.data()[0];
    // Looks at every 97th pixel, about 6080 of the 589824. The step does not divide the width of
    // 576, so the samples shift from row to row and do not keep to the same columns.
    for (int i = 0; i < fb.width() * fb.height(); i += 97)
        if (fb.data()[i] != first) return true;
    return false;
}

// Sorts graphics by how they are drawn, for the totals per kind. An image without a sprite is a
// plain fill, and one with borders counts as nine-slice only if it does not preserve its aspect;
// other graphics go by their type name.
std::string KindOf(const Graphic& g) {
    if (auto* image = dynamic_cast<const Image*>(&g)) {
        if (!image->sprite()) return "Image fill";
        return !image->sprite()->border.IsZero() && !image->preserveAspect() ? "Image nine-slice"
                                                                             : "Image sprite";
    }
    return g.TypeName();
}

// Draws the frame as FrameRenderer::Render does, timing each graphic, and prints the costliest ones.
void PrintBreakdown(const std::string& scene) {
    const char* on = std::getenv("PLUMAGE_BENCH_BREAKDOWN");
    // Off when unset, empty or "0".
    if (!on || !*on || std::string(on) == "0") return;
    static std::set<std::string> printed;  // the library calls a benchmark several times
    if (!printed.insert(scene).second) return;
    constexpr int kRounds = 200;
    // Time adds up over all rounds, while the visible pixels are taken once, when the graphic
    // first turns up.
    struct Cost {
        std::string what;
        double ns = 0;
        double pixels = 0;
    };
    std::vector<Cost> costs;
    // Maps a graphic to its index in costs. An index stays right when the vector grows and moves
    // its elements, where a pointer to an element would not.
    std::unordered_map<const Graphic*, size_t> slot;
    double clearNs = 0, collectNs = 0;
    Bitmap& fb = FrameRenderer::framebuffer();
    // The rounds draw directly and run no frame of the loop, so the scene stands still and the
    // graphics keep their addresses from round to round.
    for (int round = 0; round < kRounds; ++round) {
        auto t0 = Clock::now();
        fb.Clear(Color{0.12f, 0.08f, 0.14f, 1});
        auto t1 = Clock::now();
        const std::vector<UiItem>& items = CollectUi();
        auto t2 = Clock::now();
        clearNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        collectNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        Painter painter(fb);
        for (const UiItem& item : items) {
            // A graphic clipped away completely is neither drawn nor listed.
            if (item.clip.width <= 0 || item.clip.height <= 0) continue;
            // The size before the push is the index the new element will get, so the push below
            // must follow at once for a fresh graphic.
            auto [it, fresh] = slot.try_emplace(item.graphic, costs.size());
            if (fresh) {
                Rect r = item.graphic->ScreenRect();
                // The overlap of the graphic with its clip: a graphic from x = 500 to 700 in a
                // clip from 0 to 576 counts 76 wide. The outer max turns a missing overlap into 0.
                float w = std::max(0.0f, std::min(r.xMax(), item.clip.xMax()) - std::max(r.x, item.clip.x));
                float h = std::max(0.0f, std::min(r.yMax(), item.clip.yMax()) - std::max(r.y, item.clip.y));
                costs.push_back(
                    {item.graphic->gameObject().Path() + " [" + KindOf(*item.graphic) + "]", 0, w * h});
            }
            // The clock starts after the label and area are worked out, so that bookkeeping is not
            // charged to the graphic. Setting and dropping the clip is.
            auto s0 = Clock::now();
            painter.PushClip(item.clip);
            item.graphic->Draw(painter, item.alpha);
            painter.PopClip();
            costs[it->second].ns += std::chrono::duration<double, std::nano>(Clock::now() - s0).count();
        }
    }
    // The sum of the measured parts and not a wall time, so the shares printed below add up to
    // 100%.
    double total = clearNs + collectNs;
    std::map<std::string, std::pair<double, double>> byKind;  // ns, pixels
    for (const Cost& c : costs) {
        total += c.ns;
        // Cuts the kind back out of the label: "Canvas/List [Image nine-slice]" gives "[Image
        // nine-slice]". Searching from the end keeps a bracket in the path from being taken for
        // it.
        std::string kind = c.what.substr(c.what.rfind('['));
        byKind[kind].first += c.ns;
        byKind[kind].second += c.pixels;
    }
    // Sorting breaks the indexes held in slot, which is why it waits until the last round is over.
    std::sort(costs.begin(), costs.end(), [](const Cost& a, const Cost& b) { return a.ns > b.ns; });
    // Times are sums over all rounds in ns, so each is divided by the rounds and by 1e3: 1.6e9 ns
    // over 200 rounds is 8000 us a frame.
    std::printf("\nbreakdown of one %s frame's drawing (%d rounds, %zu graphics): %.0f us\n", scene.c_str(),
                kRounds, costs.size(), total / kRounds / 1e3);
    std::printf("  %8.1f us  %5.1f%%  framebuffer clear\n", clearNs / kRounds / 1e3, 100 * clearNs / total);
    std::printf("  %8.1f us  %5.1f%%  collecting the graphics (CollectUi)\n", collectNs / kRounds / 1e3,
                100 * collectNs / total);
    // Pixels of overlapping graphics are added up, so a kind can cover more than one frame: two
    // full-screen fills show as 2.00 frames.
    for (const auto& [kind, v] : byKind)
        std::printf("  %8.1f us  %5.1f%%  all %s, %.0f visible px (%.2f frames)\n", v.first / kRounds / 1e3,
                    100 * v.first / total, kind.c_str(), v.second, v.second / (kWidth * kHeight));
    // Lists at most the 14 costliest graphics; the totals above include the rest.
    for (size_t i = 0; i < costs.size() && i < 14; ++i)
        std::printf("  %8.1f us  %5.1f%%  %7.0f px  %s\n", costs[i].ns / kRounds / 1e3,
                    100 * costs[i].ns / total, costs[i].pixels, costs[i].what.c_str());
}

// Both repaint the whole screen; the second also empties the scaled-picture cache before each
// frame.
enum class Repaint { Everything, EverythingUncached };

// Frames that repaint the whole screen; uncached, the scaled pictures are resampled as they were before
// the cache.
void TimeFrames(benchmark::State& state, const std::string& shot, Repaint repaint = Repaint::Everything) {
    // An untimed frame, so that the check below sees the scene as it is now, including changes the
    // caller has just made.
    FrameLoop::RunFrame(kFrame);
    if (!DrewSomething()) {
        state.SkipWithError("the frame drew a uniform picture");
        return;
    }
    auto start = Clock::now();
    for (auto _ : state) {
        // Has to come before each frame, as it holds for the next repaint only and the renderer
        // would otherwise skip what did not change.
        FrameRenderer::Invalidate();
        if (repaint == Repaint::EverythingUncached) ScaledImageCache::Shared().Clear();
        FrameLoop::RunFrame(kFrame);
    }
    SetRatios(state, NsPerIteration(start, state));
    // The order matters: the picture is saved before the breakdown draws over the framebuffer, and
    // both need the scene that Reset then removes.
    KeepShot(shot);
    PrintBreakdown(shot);
    World::Instance().Reset();
}

// ---- benchmarks

void BM_Baseline_Memcpy(benchmark::State& state) {
    // Kept for the ratio counters of the benchmarks that run after this one; if a filter leaves it
    // out, they go without x_memcpy.
    memcpyNs = TimeFrameMemcpy(state);
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_Baseline_Memcpy)->Unit(benchmark::kMicrosecond);

// Versus and the x_pixman counters depend on this time, so a run without it has no target
// verdicts.
void BM_Baseline_PixmanOver(benchmark::State& state) {
    pixmanNs = TimePixmanOver(state);
    if (memcpyNs > 0) state.counters["x_memcpy"] = pixmanNs / memcpyNs;
}
BENCHMARK(BM_Baseline_PixmanOver)->Unit(benchmark::kMicrosecond);

// The home scene once its opening transition has uncovered it.
void BM_HomeSceneFrame(benchmark::State& state) {
    // Sixty frames of 1/60 s give the opening transition one second to finish. Both calls mark the
    // benchmark as skipped themselves when they fail, so a plain return is enough.
    if (!PrepareContent(state, tempContent) || !LoadAndSettle(state, "HomeScene", 60)) return;
    GameObject* transition = World::Instance().FindPath("Canvas/Transition");
    // A transition still active could cover the scene, and the figure would be that of the cover.
    // A scene without one passes.
    if (transition && transition->activeSelf()) {
        state.SkipWithError("the home scene's transition is still showing after 1 s");
        return;
    }
    TimeFrames(state, "home");
}
BENCHMARK(BM_HomeSceneFrame)->Unit(benchmark::kMicrosecond);

// The common start of the home benchmarks below. On false the skip message is already set, so
// callers only have to return.
bool LoadHome(benchmark::State& state) {
    if (!PrepareContent(state, tempContent) || !LoadAndSettle(state, "HomeScene", 60)) return false;
    GameObject* transition = World::Instance().FindPath("Canvas/Transition");
    if (transition && transition->activeSelf()) {
        state.SkipWithError("the home scene's transition is still showing after 1 s");
        return false;
    }
    return true;
}

// The home frame with the heroine hidden: what the backdrop and the canvas cost on their own.
void BM_HomeSceneFrameWithoutHeroine(benchmark::State& state) {
    if (!LoadHome(state)) return;
    // Hidden before TimeFrames runs its untimed frame, so the change is taken in before the clock
    // starts.
    if (GameObject* heroine = World::Instance().FindPath("Stage/ChickHolder")) heroine->SetActive(false);
    TimeFrames(state, "home_without_heroine", Repaint::Everything);
}
BENCHMARK(BM_HomeSceneFrameWithoutHeroine)->Unit(benchmark::kMicrosecond);

// The same without the scaled-picture cache: the figure before it.
void BM_HomeSceneFrameUncached(benchmark::State& state) {
    if (LoadHome(state)) TimeFrames(state, "home_uncached", Repaint::EverythingUncached);
}
BENCHMARK(BM_HomeSceneFrameUncached)->Unit(benchmark::kMicrosecond);

// Ten seconds of a still home screen: one iteration is 600 frames. A window presents exactly the frames
// that composited.
void BM_HomeStill10s(benchmark::State& state) {
    if (!LoadHome(state)) return;
    // One more untimed frame after the settling, before composites are counted.
    FrameLoop::RunFrame(kFrame);
    uint64_t composites = 0, frames = 0;
    auto start = Clock::now();
    for (auto _ : state) {
        // The renderer's counter keeps running across benchmarks, so only the difference over
        // these 600 frames counts.
        const uint64_t before = FrameRenderer::composites();
        // Nothing is invalidated here, so the renderer is free to skip frames in which nothing
        // changed.
        for (int i = 0; i < 600; ++i) FrameLoop::RunFrame(kFrame);
        composites += FrameRenderer::composites() - before;
        frames += 600;
    }
    const double ns = NsPerIteration(start, state);
    // The average per iteration: 36 composites over 3 iterations give 12 per ten seconds.
    state.counters["composites_per_10s"] = double(composites) / double(state.iterations());
    state.counters["presents_per_10s"] = double(composites) / double(state.iterations());
    // The time covers 600 frames, so it is divided by 600 before the change to microseconds; the
    // pixman ratio below does the same.
    state.counters["us_per_frame"] = ns / 600 / 1e3;
    if (pixmanNs > 0) state.counters["frame_x_pixman"] = ns / 600 / pixmanNs;
    (void)frames;
    World::Instance().Reset();
}
BENCHMARK(BM_HomeStill10s)->Unit(benchmark::kMillisecond);

// The home screen with a coin display counting up one every frame.
void BM_HomeCoinDisplayCounting(benchmark::State& state) {
    if (!LoadHome(state)) return;
    GameObject* canvas = World::Instance().Find("Canvas");
    if (!canvas) {
        state.SkipWithError("the home scene has no Canvas");
        return;
    }
    // The canvas takes ownership and the pointer is borrowed, good until the world is reset at the
    // end.
    GameObject* go = canvas->AddChild(std::make_unique<GameObject>("Coins", true));
    auto* rt = dynamic_cast<RectTransform*>(&go->transform());
    // Both anchors at the top right corner, so the offset below moves the display 110 left and 60
    // down from there.
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetAnchoredPosition({-110, -60});
    rt->SetSizeDelta({180, 48});
    Text* text = go->AddComponent<Text>();
    text->SetFontSize(32);
    int count = 0;
    text->SetText(std::to_string(count));
    // Two frames go by before the counters are read, so the display's first appearance is not
    // charged to the counting.
    FrameLoop::RunFrame(kFrame);
    FrameLoop::RunFrame(kFrame);
    const uint64_t pixels0 = FrameRenderer::compositedPixels(), composites0 = FrameRenderer::composites();
    auto start = Clock::now();
    for (auto _ : state) {
        // A new number for each frame, so there is always a change to repaint.
        text->SetText(std::to_string(++count));
        FrameLoop::RunFrame(kFrame);
    }
    const double ns = NsPerIteration(start, state);
    SetRatios(state, ns);
    const double screen = double(kWidth) * kHeight;
    // The mean share of the screen redrawn per frame. If just the display's 180 x 48 = 8640 pixels
    // were redrawn, it would be 8640 / 589824, about 0.015.
    state.counters["repainted_screen_fraction"] =
        double(FrameRenderer::compositedPixels() - pixels0) / double(state.iterations()) / screen;
    // A value of 1 means that, on average, each counted step led to one composite.
    state.counters["composites_per_frame"] =
        double(FrameRenderer::composites() - composites0) / double(state.iterations());
    KeepShot("home_coins");
    World::Instance().Reset();
}
BENCHMARK(BM_HomeCoinDisplayCounting)->Unit(benchmark::kMicrosecond);

// A scroll list of 40 entries under two open pop-ups.
void BM_ListWithTwoPopUps(benchmark::State& state) {
    std::string error;
    // Must come before WriteScene, which needs the folder that this call makes.
    if (!PrepareContent(state, tempContent)) return;
    if (!tempContent.WriteScene(kListScene, ListScene(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Thirty frames are half a second for layout and start-up before the check below.
    if (!LoadAndSettle(state, kListScene, 30)) return;
    // The last card of the second pop-up and the last list entry stand for the whole scene: if
    // either is missing, the figure would belong to a smaller one.
    GameObject* top = World::Instance().Find("Canvas/PopUps/PopUpConfirm/Frame/ButtonNo");
    GameObject* entry = World::Instance().FindPath("Canvas/List/Viewport/Content/Entry39");
    if (!top || !entry) {
        state.SkipWithError("the list scene is missing its second pop-up or its 40th entry");
        return;
    }
    TimeFrames(state, "list_with_two_popups");
}
BENCHMARK(BM_ListWithTwoPopUps)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plumage

int main(int argc, char** argv) {
    plumage::bench::SummaryReporter reporter;
    // Besides the types, this installs the UI frame hooks and makes the framebuffer before the
    // first benchmark. An argument the library does not know ends the program with 1.
    if (!plumage::bench::RunGameFrameBenchmarks(argc, argv, reporter)) return 1;

    const double pixman = reporter.Ns("BM_Baseline_PixmanOver"), mem = reporter.Ns("BM_Baseline_Memcpy");
    // Adding 0.5 rounds to the nearest microsecond: 1234567 ns becomes "1235 us". The reporter's
    // negative value reads "not run".
    auto us = [](double ns) {
        return ns < 0 ? std::string("not run") : std::to_string(int(ns / 1e3 + 0.5)) + " us";
    };
    // The last arguments are the targets in multiples of pixman's time. With pixman at 500 us, a
    // home frame of 3500 us is 7.00x and meets its 8x.
    std::printf(
        "\nsummary: memcpy %s, pixman OVER %s; %s; %s\n", us(mem).c_str(), us(pixman).c_str(),
        plumage::bench::Versus("home with the heroine", reporter.Ns("BM_HomeSceneFrame"), pixman, 8).c_str(),
        plumage::bench::Versus("list+2 pop-ups", reporter.Ns("BM_ListWithTwoPopUps"), pixman, 5).c_str());
    // The label is printed by the format string, so Versus gets an empty one and adds just the
    // figure and verdict.
    std::printf(
        "home without the heroine %s\n",
        plumage::bench::Versus("", reporter.Ns("BM_HomeSceneFrameWithoutHeroine"), pixman, 2).c_str());
    std::printf("home uncached %s\n",
                plumage::bench::Versus("", reporter.Ns("BM_HomeSceneFrameUncached"), pixman, 100).c_str());
    return 0;
}
