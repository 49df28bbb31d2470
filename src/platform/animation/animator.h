#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/animation/track_binding.h"
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;

// Plays an AnimatorController on its object and the objects below it: one state
// at a time, moved on by parameters and transitions (immediate, no blending).
class Animator : public Behaviour {
   public:
    static constexpr const char* kTypeName = "Animator";
    static void Describe(Fields<Animator>& f);

    std::shared_ptr<AnimatorController> controller;  // "animator:<path>"

    // Starts `state` from its beginning at once; an unknown state is logged and ignored.
    void Play(std::string state);
    void SetTrigger(std::string name);
    void ResetTrigger(std::string name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    // Parameters back to their defaults, targets found again, the default state from its start.
    void Rebind();

    std::string CurrentStateName() const;  // "" before the first state
    // Seconds into the state over its length; grows past 1 (loops count whole numbers).
    float NormalizedTime() const;

    void OnEnable() override;
    void Update() override;

   private:
    // Takes `controller` as it is now if it is not the one in use.
    void EnsureBound();
    void Bind();
    void ReportMissingTargets() const;
    void Enter(int state);
    // The state's first moment: its t = 0 events, then its first pose.
    void StartState();
    // False when an event changed the state or stopped the animator.
    bool FireEvents(double from, double to);
    void FireEvent(const AnimationEvent& event, size_t index);
    void Evaluate();
    void TryTransitions();
    bool ConditionsHold(const AnimatorTransition& t) const;
    // Index of a parameter of that type, or -1 (logged once per name).
    int Param(const std::string& name, AnimatorParamType type) const;
    void ReportOnce(const std::string& key, const std::string& message) const;
    std::string Where() const;

    std::shared_ptr<AnimatorController> bound_;  // keeps the playing data alive
    bool isBound_ = false;
    std::vector<int> values_;  // parallel to bound_->parameters
    std::vector<BoundTrack> tracks_;
    int state_ = -1;
    double time_ = 0;            // seconds into the state, speed applied
    bool holding_ = false;       // a finished non-looping state wrote its last pose
    bool startPending_ = false;  // entered while disabled
    unsigned generation_ = 0;    // bumped on every state entry
    int entering_ = 0;           // nested entries from events
    mutable std::set<std::string> reported_;
};

}  // namespace plumage
