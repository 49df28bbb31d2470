#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace plumage {

class Behaviour;
struct RoutineRecord;

// A timed routine: a coroutine that a behaviour starts with StartRoutine and that
// suspends on the waits below. Parameters must be taken by value.
class Routine {
   public:
    struct promise_type {
        RoutineRecord* record = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

    // `co_await Other()` runs the other routine to its end inside this one.
    struct Awaiter {
        Handle child;
        bool await_ready() { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent);
        void await_resume();
    };
    Awaiter operator co_await() && { return Awaiter{handle_}; }

   private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Identifies a started routine for StopRoutine; empty when the start did not happen.
class RoutineHandle {
   public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineRecord> r) : record_(std::move(r)) {}
    // Still waiting or running.
    bool running() const;
    const std::weak_ptr<RoutineRecord>& record() const { return record_; }

   private:
    std::weak_ptr<RoutineRecord> record_;
};

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, FixedStep, Until };

namespace detail {
void Park(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, float seconds,
          std::function<bool()> predicate);
}

// The waits a routine can suspend on. None of them resumes inline.
struct Wait {
    struct Awaiter {
        WaitKind kind;
        float seconds = 0;
        std::function<bool()> predicate;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
            detail::Park(h, kind, seconds, std::move(predicate));
        }
        void await_resume() const noexcept {}
    };
    // Scaled seconds; at least until the next frame.
    static Awaiter Seconds(float s) { return {WaitKind::Seconds, s, {}}; }
    static Awaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
    static Awaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
    static Awaiter FixedStep() { return {WaitKind::FixedStep, 0, {}}; }
    // Checked once a frame after Update, from the next frame on.
    static Awaiter Until(std::function<bool()> predicate) {
        return {WaitKind::Until, 0, std::move(predicate)};
    }
};

// Runs the routines parked on the waits; called by the frame loop.
class Routines {
   public:
    static RoutineHandle Start(Behaviour& owner, Routine routine);
    static void Stop(const RoutineHandle& handle);
    static void StopAll(const Behaviour& owner);
    static void ResumeFrameWaits();  // NextFrame, Seconds, Until
    static void ResumeEndOfFrame();
    static void ResumeFixedStep();
    static size_t Count();
    static void Clear();
};

}  // namespace plumage
