/*
 * Implements the delayed call as a routine that waits, then runs the task unless it is empty.
 */
#include "core/timer.h"

namespace plumage {

void Timer::Schedule(Behaviour& _behaviour, float delay, delegat task) {
    _behaviour.StartRoutine(DelayedCall(delay, std::move(task)));
}

Routine Timer::DelayedCall(float delay, delegat task) {
    co_await Wait::Seconds(delay);
    if (task) task();
}

}  // namespace plumage
