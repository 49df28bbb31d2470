/*
 * Schedules coroutines through one shared list of records. Start runs a routine at once up to its
 * first wait; Park then notes on its record what it waits for, and a later Resume call continues
 * it when Due agrees. Nested routines share the record of the outermost one, which owns the
 * frames. Finished records stay listed until Compact can drop them without disturbing a running
 * loop.
 */
#include "platform/object/routine.h"

#include <vector>

#include "platform/base/log.h"
#include "platform/base/time.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"

namespace plumage {

struct RoutineRecord {
    // Owns the outermost frame; destroying it also destroys the awaited routines held in it.
    Routine top;
    const Behaviour* owner = nullptr;
    // The innermost routine that parked, which is the one to resume, not top.
    std::coroutine_handle<Routine::promise_type> leaf;
    WaitKind wait = WaitKind::None;
    float resumeAt = 0;
    std::function<bool()> predicate;
    long long parkFrame = 0;
    long long parkSeq = 0;
    bool running = false;
    // Set when a stop arrives while the routine is executing; Run acts on it once control returns.
    bool cancelled = false;
    bool finished = false;
};

namespace {

struct SchedulerState {
    std::vector<std::shared_ptr<RoutineRecord>> records;
    long long seq = 0;
    int depth = 0;  // > 0 while a phase walks the records
};

SchedulerState& S() {
    static SchedulerState s;
    return s;
}

void Finish(RoutineRecord& r) {
    r.finished = true;
    r.wait = WaitKind::None;
    r.predicate = nullptr;
    r.top = Routine();  // destroys the frames of the whole chain
}

void Compact() {
    auto& recs = S().records;
    // Erasing shifts the indices that ResumePhase is walking by, so removal waits until the
    // outermost run ends.
    if (S().depth > 0) return;
    std::erase_if(recs, [](const std::shared_ptr<RoutineRecord>& r) { return r->finished; });
}

// Runs the routine until its next wait; ends it when it is done or was stopped meanwhile.
void Run(const std::shared_ptr<RoutineRecord>& rec, std::coroutine_handle<> h) {
    // Cleared before resuming, since the routine may park again during resume() and that new wait
    // must survive.
    rec->wait = WaitKind::None;
    rec->predicate = nullptr;
    rec->running = true;
    h.resume();
    rec->running = false;
    if (rec->top.done()) {
        // Only the outermost error is reported here. A nested routine's error is first rethrown
        // into its parent, which may catch it.
        if (auto err = rec->top.handle().promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                Log::Error(std::string("routine ended by an error: ") + e.what());
            } catch (...) {
                Log::Error("routine ended by an unknown error");
            }
        }
        Finish(*rec);
    } else if (rec->cancelled) {
        Finish(*rec);
    }
}

// Frame waits compare frame numbers, so even Seconds(0) holds until a later frame. The other
// phases compare sequence numbers, because parking and resuming may happen within one frame.
bool Due(const RoutineRecord& r, WaitKind phase, long long phaseSeq) {
    switch (r.wait) {
        case WaitKind::Seconds:
            return phase == WaitKind::NextFrame && r.parkFrame < Time::frameCount && Time::time >= r.resumeAt;
        case WaitKind::NextFrame:
            return phase == WaitKind::NextFrame && r.parkFrame < Time::frameCount;
        case WaitKind::Until:
            return phase == WaitKind::NextFrame && r.parkFrame < Time::frameCount && r.predicate &&
                   r.predicate();
        case WaitKind::EndOfFrame:
            return phase == WaitKind::EndOfFrame && r.parkSeq < phaseSeq;
        case WaitKind::FixedStep:
            return phase == WaitKind::FixedStep && r.parkSeq < phaseSeq;
        case WaitKind::None:
            return false;
    }
    return false;
}

void ResumePhase(WaitKind phase) {
    SchedulerState& s = S();
    // Parks made during this pass get higher numbers. If the phase takes 7 and a routine parks
    // again at 8, then 8 < 7 fails and it waits for the next pass instead of looping in this one.
    long long phaseSeq = ++s.seq;
    ++s.depth;
    // Resumed code may start routines and grow the vector, so the loop uses an index and rereads
    // the size; the shared_ptr copy keeps the record alive through the run.
    for (size_t i = 0; i < s.records.size(); ++i) {
        std::shared_ptr<RoutineRecord> rec = s.records[i];
        if (rec->finished || rec->running || !Due(*rec, phase, phaseSeq)) continue;
        Run(rec, rec->leaf);
    }
    --s.depth;
    Compact();
}

}  // namespace

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    // Hands control straight to the awaiting parent. The outermost routine has none, so the no-op
    // handle returns control to Run.
    if (h.promise().continuation) return h.promise().continuation;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) {
    // Sharing the record lets a wait inside the child park the whole chain, with the child as
    // leaf.
    child.promise().record = parent.promise().record;
    child.promise().continuation = parent;
    return child;
}

void Routine::Awaiter::await_resume() {
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

bool RoutineHandle::running() const {
    auto r = record_.lock();
    return r && !r->finished;
}

namespace detail {
void Park(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, float seconds,
          std::function<bool()> predicate) {
    RoutineRecord* rec = h.promise().record;
    if (!rec) {
        // A routine resumed outside the scheduler: nothing will wake it.
        Log::Error("a routine waited without being started with StartRoutine");
        return;
    }
    rec->leaf = h;
    rec->wait = kind;
    rec->resumeAt = Time::time + seconds;
    rec->predicate = std::move(predicate);
    rec->parkFrame = Time::frameCount;
    rec->parkSeq = ++S().seq;
}
}  // namespace detail

RoutineHandle Routines::Start(Behaviour& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (!owner.gameObject().activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + owner.gameObject().name +
                   "' is inactive!");
        return {};
    }
    auto rec = std::make_shared<RoutineRecord>();
    rec->owner = &owner;
    // The record must be set before the first resume, because Park looks it up through the
    // promise. The body has not begun yet, as a routine is created suspended.
    routine.handle().promise().record = rec.get();
    auto h = routine.handle();
    rec->top = std::move(routine);
    S().records.push_back(rec);
    ++S().depth;
    Run(rec, h);
    --S().depth;
    Compact();
    // The routine may already have finished without waiting; the handle then reports that it is
    // not running.
    return RoutineHandle(rec);
}

void Routines::Stop(const RoutineHandle& handle) {
    auto rec = handle.record().lock();
    if (!rec || rec->finished) return;
    // A frame that is executing cannot be destroyed, so the routine carries on to its next wait or
    // its end, and Run finishes it there.
    if (rec->running) {
        rec->cancelled = true;
        return;
    }
    Finish(*rec);
    Compact();
}

void Routines::StopAll(const Behaviour& owner) {
    auto& recs = S().records;
    for (size_t i = 0; i < recs.size(); ++i) {
        auto rec = recs[i];
        if (rec->owner != &owner || rec->finished) continue;
        if (rec->running)
            rec->cancelled = true;
        else
            Finish(*rec);
    }
    Compact();
}

void Routines::ResumeFrameWaits() { ResumePhase(WaitKind::NextFrame); }
void Routines::ResumeEndOfFrame() { ResumePhase(WaitKind::EndOfFrame); }
void Routines::ResumeFixedStep() { ResumePhase(WaitKind::FixedStep); }

size_t Routines::Count() {
    size_t n = 0;
    for (auto& r : S().records)
        if (!r->finished) ++n;
    return n;
}

void Routines::Clear() {
    // The list is emptied first, so destructors run by Finish do not see the records being torn
    // down.
    auto recs = std::move(S().records);
    S().records.clear();
    for (auto& r : recs)
        if (!r->finished) Finish(*r);
}

}  // namespace plumage
