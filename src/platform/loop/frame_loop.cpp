#include "platform/loop/frame_loop.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/time.h"
#include "platform/content/scenes.h"
#include "platform/object/component.h"
#include "platform/object/routine.h"
#include "platform/object/world.h"

namespace plumage {
namespace {

float fixedAccumulator = 0;

// Made during static initialisation, before main starts any other thread.
const std::thread::id mainThread = std::this_thread::get_id();

struct PostQueue {
    std::mutex lock;
    std::vector<std::function<void()>> work;
};

PostQueue& Posted() {
    static PostQueue queue;
    return queue;
}

// Work posted by posted work waits for the next frame.
void RunPosted() {
    std::vector<std::function<void()>> now;
    {
        PostQueue& q = Posted();
        std::lock_guard hold(q.lock);
        now.swap(q.work);
    }
    for (auto& work : now)
        if (work) work();
}

// Calls `hook` on every live behaviour (`ticking`: of those that take a per-frame hook); behaviours
// enabled during the walk wait for the next one.
template <typename Fn>
void ForLive(Fn&& hook, bool ticking = true) {
    World& w = World::Instance();
    const auto& live = ticking ? w.tickingBehaviours() : w.liveBehaviours();
    const size_t n = live.size();
    for (size_t i = 0; i < n && i < live.size(); ++i)
        if (Behaviour* b = live[i]; b && b->live()) hook(*b);
}

}  // namespace

FrameHooks& FrameLoop::Hooks() {
    static FrameHooks hooks;
    return hooks;
}

void FrameLoop::RunFrame(float unscaledDelta) {
    FrameHooks& hooks = Hooks();
    World& world = World::Instance();

    float step = std::clamp(unscaledDelta, 0.0f, kMaxStep);
    ++Time::frameCount;
    Time::unscaledDeltaTime = step;
    Time::unscaledTime += step;
    Time::deltaTime = step * Time::timeScale;
    Time::time += Time::deltaTime;

    // 1. Backend events, then work posted from other threads.
    if (hooks.pollEvents) hooks.pollEvents();
    RunPosted();

    // 2. Fixed steps while the accumulator holds one.
    fixedAccumulator += Time::deltaTime;
    while (Time::fixedDeltaTime > 0 && fixedAccumulator >= Time::fixedDeltaTime) {
        fixedAccumulator -= Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        Time::inFixedStep = true;
        ForLive([](Behaviour& b) {
            if (b.started()) b.FixedUpdate();
        });
        if (hooks.physicsStep) hooks.physicsStep();
        Routines::ResumeFixedStep();
        Time::inFixedStep = false;
    }

    // 3. Start of behaviours that have not had their first frame.
    world.StartPending();

    // 4. Update, the event system's pointer dispatch first.
    if (hooks.dispatchInput) hooks.dispatchInput();
    ForLive([](Behaviour& b) {
        if (b.started()) b.Update();
    });

    // 5. Routines waiting for the next frame, for seconds or for a condition.
    Routines::ResumeFrameWaits();

    // 6. LateUpdate.
    ForLive([](Behaviour& b) {
        if (b.started()) b.LateUpdate();
    });

    // 7. Render and present.
    if (hooks.render) hooks.render();

    // 8. Routines waiting for the end of the frame.
    Routines::ResumeEndOfFrame();

    // 9. Deferred destruction.
    world.FlushDestroyed();

    // 10. A requested scene load takes effect.
    Scenes::ApplyPending();
    world.CompactLive();
}

void FrameLoop::Pause(bool paused) {
    ForLive([paused](Behaviour& b) { b.OnApplicationPause(paused); }, false);
}

void FrameLoop::Reset() {
    fixedAccumulator = 0;
    Time::Reset();
    std::vector<std::function<void()>> dropped;  // let go outside the lock
    PostQueue& q = Posted();
    std::lock_guard hold(q.lock);
    dropped.swap(q.work);
}

void FrameLoop::Post(std::function<void()> work) {
    PostQueue& q = Posted();
    std::lock_guard hold(q.lock);
    q.work.push_back(std::move(work));
}

bool FrameLoop::OnMainThread() { return std::this_thread::get_id() == mainThread; }

}  // namespace plumage
