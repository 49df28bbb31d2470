#pragma once
#include <functional>

#include "platform/object/component.h"
#include "platform/object/routine.h"

namespace plumage {

// Runs a task once after a delay, on a timed routine of the component that owns the wait.
class Timer {
   public:
    using delegat = std::function<void()>;
    template <typename T>
    using delegatT = std::function<void(T)>;

    // `task` runs once `delay` seconds of scaled time later (at least a frame),
    // unless `_behaviour`'s object is inactive now or is deactivated or destroyed first.
    static void Schedule(Behaviour& _behaviour, float delay, delegat task);

    template <typename T>
    static void Schedule(Behaviour& _behaviour, float delay, delegatT<T> task, T param) {
        Schedule(_behaviour, delay,
                 delegat([task = std::move(task), param = std::move(param)] { task(param); }));
    }

   private:
    static Routine DelayedCall(float delay, delegat task);
};

}  // namespace plumage
