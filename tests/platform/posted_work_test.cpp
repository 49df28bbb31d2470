// Work handed to the frame loop from other threads: it runs on the game's thread, at the start of
// the next frame, once.
#include <atomic>
#include <thread>

#include "engine_fixture.h"
#include "platform/base/time.h"
#include "platform/loop/frame_loop.h"

namespace plumage::testing {
namespace {

std::vector<std::string> events;

class Ticker : public Behaviour {
   public:
    static constexpr const char* kTypeName = "Ticker";
    void Start() override { events.push_back("Start"); }
    void Update() override { events.push_back("Update"); }
};

class PostedWork : public EngineTest {
   protected:
    void SetUp() override {
        EngineTest::SetUp();
        events.clear();
    }
};

TEST_F(PostedWork, RunsOnTheGameThreadAtTheStartOfTheNextFrame) {
    EXPECT_TRUE(FrameLoop::OnMainThread());
    AddRoot("Ticker")->AddComponent<Ticker>();
    FrameHooks& hooks = FrameLoop::Hooks();
    hooks.pollEvents = [] { events.push_back("poll"); };
    std::atomic<int> onMain{0}, offMain{0};
    bool workerSawMain = true;
    std::thread worker([&] {
        workerSawMain = FrameLoop::OnMainThread();
        for (int i = 0; i < 3; ++i)
            FrameLoop::Post([&, i] {
                (FrameLoop::OnMainThread() ? onMain : offMain)++;
                events.push_back("work " + std::to_string(i));
            });
    });
    worker.join();
    EXPECT_FALSE(workerSawMain);
    EXPECT_TRUE(events.empty());  // nothing runs on the thread that posts
    Frames(2);
    hooks = FrameHooks{};
    EXPECT_EQ(events, (std::vector<std::string>{"poll", "work 0", "work 1", "work 2", "Start", "Update",
                                                "poll", "Update"}));
    EXPECT_EQ(onMain, 3);
    EXPECT_EQ(offMain, 0);
}

// Posts racing with frames: each runs exactly once, never on the posting thread.
TEST_F(PostedWork, ManyThreadsPostingWhileFramesRunLoseNothing) {
    constexpr int kThreads = 4, kEach = 500;
    int ran = 0;  // only the game's thread touches it
    std::atomic<int> offMain{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&] {
            for (int i = 0; i < kEach; ++i)
                FrameLoop::Post([&] {
                    if (!FrameLoop::OnMainThread()) ++offMain;
                    ++ran;
                });
        });
    while (ran < kThreads * kEach && Time::frameCount < 100000) Frames(1);
    for (auto& p : posters) p.join();
    Frames(1);
    EXPECT_EQ(ran, kThreads * kEach);
    EXPECT_EQ(offMain, 0);
}

TEST_F(PostedWork, WorkPostedByWorkWaitsForTheNextFrameAndResetDropsIt) {
    int runs = 0;
    FrameLoop::Post([&] {
        ++runs;
        FrameLoop::Post([&] { ++runs; });
    });
    Frames(1);
    EXPECT_EQ(runs, 1);
    Frames(1);
    EXPECT_EQ(runs, 2);
    FrameLoop::Post([&] { ++runs; });
    FrameLoop::Reset();
    Frames(1);
    EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace plumage::testing
