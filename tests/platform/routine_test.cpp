/*
 * Checks coroutines that belong to a component: StartRoutine runs the body up to its first wait,
 * and later frames resume it for as long as the owner stays active. The fixture puts one owner on
 * a root object, and the routines report through pointers into the test, which steps frames and
 * compares what was logged or counted.
 */
#include "platform/object/routine.h"

#include "engine_fixture.h"
#include "platform/base/time.h"

namespace plumage::testing {
namespace {

class Owner : public Behaviour {
   public:
    static constexpr const char* kTypeName = "Owner";
};

class Routines_ : public EngineTest {
   protected:
    Owner* owner = nullptr;
    std::vector<std::string> log;
    void SetUp() override {
        EngineTest::SetUp();
        owner = AddRoot("Owner")->AddComponent<Owner>();
    }
};

Routine Steps(std::vector<std::string>* log, long long* frames) {
    log->push_back("start");
    co_await Wait::NextFrame();
    frames[0] = Time::frameCount;
    log->push_back("next");
    co_await Wait::Seconds(0.5f);
    frames[1] = Time::frameCount;
    log->push_back("seconds");
    co_await Wait::EndOfFrame();
    log->push_back("end");
}

TEST_F(Routines_, WaitsResumeInOrderAndNeverInline) {
    long long frames[2] = {0, 0};
    owner->StartRoutine(Steps(&log, frames));
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    Frames(1);
    EXPECT_EQ(frames[0], 1);
    // The half-second wait needs 30 of these 40 frames; the rest leave room for the end-of-frame
    // wait.
    Frames(40);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "next", "seconds", "end"}));
    // Started at t=0, resumed after one frame; 0.5 s later is 30 frames later.
    EXPECT_EQ(frames[1], 31);
}

Routine Child(std::vector<std::string>* log) {
    log->push_back("child");
    co_await Wait::NextFrame();
    log->push_back("child done");
}

Routine Parent(std::vector<std::string>* log) {
    co_await Child(log);
    log->push_back("parent after child");
}

TEST_F(Routines_, AwaitingAnotherRoutineRunsItToItsEnd) {
    owner->StartRoutine(Parent(&log));
    // The parent's own line comes only after the child has finished its one-frame wait.
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"child", "child done", "parent after child"}));
}

Routine Forever(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await Wait::NextFrame();
    }
}

TEST_F(Routines_, EndWhenOwnerIsDeactivatedOrDestroyed) {
    int ticks = 0;
    owner->StartRoutine(Forever(&ticks));
    Frames(3);
    // One tick inside StartRoutine, then one in each of the three frames.
    EXPECT_EQ(ticks, 4);
    owner->gameObject().SetActive(false);
    Frames(3);
    EXPECT_EQ(ticks, 4);
    // The routine is dropped, not paused: switching the object on again below does not bring it
    // back.
    EXPECT_EQ(Routines::Count(), 0u);
    owner->gameObject().SetActive(true);
    owner->StartRoutine(Forever(&ticks));
    Destroy(&owner->gameObject());
    Frames(3);
    // Destruction waits for the end of the frame, so the routine had that one frame.
    EXPECT_EQ(ticks, 6);
}

TEST_F(Routines_, StopRoutineEndsOnlyThatOne) {
    int a = 0, b = 0;
    RoutineHandle ha = owner->StartRoutine(Forever(&a));
    owner->StartRoutine(Forever(&b));
    owner->StopRoutine(ha);
    EXPECT_FALSE(ha.running());
    Frames(2);
    // Both ticked once when started; only b got the two frames after that.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
}

TEST_F(Routines_, RefusedOnAnInactiveObject) {
    int ticks = 0;
    owner->gameObject().SetActive(false);
    EXPECT_FALSE(owner->StartRoutine(Forever(&ticks)).running());
    // Zero ticks shows that calling the coroutine function runs none of its body; only an accepted
    // start does.
    EXPECT_EQ(ticks, 0);
}

// The tag is taken by value so that the coroutine keeps its own copy across the wait, after the
// caller's temporary string is gone.
Routine Timed(float s, std::string tag, std::vector<std::string>* log) {
    co_await Wait::Seconds(s);
    log->push_back(tag);
}

TEST_F(Routines_, SecondsAreScaledTime) {
    owner->StartRoutine(Timed(1.0f, "1.0", &log));
    owner->StartRoutine(Timed(0.45f, "0.45", &log));
    Time::timeScale = 0;
    Frames(120);
    EXPECT_TRUE(log.empty());
    Time::timeScale = 1;
    // One second is 60 frames, with one to spare. The log follows the due times, not the order of
    // starting.
    Frames(61);
    EXPECT_EQ(log, (std::vector<std::string>{"0.45", "1.0"}));
}

Routine Fixed(int* steps) {
    for (;;) {
        co_await Wait::FixedStep();
        ++*steps;
    }
}

TEST_F(Routines_, FixedStepWaitsFollowThe50HzStep) {
    int steps = 0;
    owner->StartRoutine(Fixed(&steps));
    Frames(60);  // one second of frames holds 50 fixed steps
    EXPECT_NEAR(steps, 50, 1);
}

Routine Stopper(Owner* self, std::vector<std::string>* log) {
    log->push_back("before");
    // This runs while the coroutine is executing, and a coroutine may only be destroyed while
    // suspended, so it has to reach the wait below before it can be dropped.
    self->gameObject().SetActive(false);
    co_await Wait::NextFrame();
    log->push_back("never");
}

TEST_F(Routines_, ARoutineThatDeactivatesItsOwnerEndsSafely) {
    owner->StartRoutine(Stopper(owner, &log));
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"before"}));
    EXPECT_EQ(Routines::Count(), 0u);
}

}  // namespace
}  // namespace plumage::testing
