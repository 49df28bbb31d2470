/*
 * Plays one controller state at a time on an object tree. Update moves time_ on, fires the events
 * passed, writes the pose and then looks for a transition; Play and TryTransitions both go through
 * Enter, which binds the tracks and starts the state. Events and activation hooks can call back in
 * here in the middle of a loop, so Enter and Bind bump generation_, and FireEvents and Evaluate
 * stop when it has changed. Local copies of bound_ keep the data being read alive meanwhile.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/animation/track_sampler.h"
#include "platform/base/log.h"
#include "platform/base/time.h"
#include "platform/content/action_list.h"
#include "platform/content/fields.h"

namespace plumage {
namespace {

bool HasBlendShape(Component* owner, int index) {
    // The cast passes a null owner through as null, so a missing target counts as having no shape.
    auto* shapes = dynamic_cast<BlendShapeTarget*>(owner);
    return shapes && index < shapes->blendShapeTargetCount();
}

// Events that start states whose events start states...: past this it is a content loop.
constexpr int kMaxNestedEntries = 16;
// A very short looping state under a long frame fires its events this many loops at most.
constexpr long long kMaxLoopsPerFrame = 64;

const char* TypeWord(AnimatorParamType t) {
    switch (t) {
        case AnimatorParamType::Bool:
            return "bool";
        case AnimatorParamType::Int:
            return "int";
        case AnimatorParamType::Trigger:
            return "trigger";
    }
    return "";
}

std::string Seconds(float t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g s", static_cast<double>(t));
    return buf;
}

}  // namespace

void Animator::Describe(Fields<Animator>& f) {
    f.Field("controller", &Animator::controller);
    f.Operation("Play", &Animator::Play);
    f.Operation("SetTrigger", &Animator::SetTrigger);
    f.Operation("ResetTrigger", &Animator::ResetTrigger);
    f.Operation("Rebind", &Animator::Rebind);
}

std::string Animator::Where() const { return "Animator on \"" + gameObject().Path() + "\""; }

void Animator::ReportOnce(const std::string& key, const std::string& message) const {
    // The key is apart from the message, so texts that vary still count as one problem. Bind
    // leaves the set alone, so rebinding repeats nothing.
    if (reported_.insert(key).second) Log::Error(message);
}

// ---- Binding ---------------------------------------------------------------------

void Animator::EnsureBound() {
    // The pointers alone can't tell "never bound" from "bound to no controller", as both are null
    // then; isBound_ does. A controller edited in place goes unnoticed.
    if (!isBound_ || controller != bound_) Bind();
}

void Animator::Rebind() { Bind(); }

void Animator::Bind() {
    bound_ = controller;
    isBound_ = true;
    values_.clear();
    tracks_.clear();
    state_ = -1;
    time_ = 0;
    holding_ = false;
    startPending_ = false;
    // Stops an event or pose loop further up the stack even when the new controller has no state
    // to enter.
    ++generation_;
    if (!bound_) return;
    // Must come before Enter, whose events may already read or set parameters.
    for (const auto& p : bound_->parameters) values_.push_back(p.defaultValue);
    ReportMissingTargets();
    if (bound_->defaultState >= 0) Enter(bound_->defaultState);
}

void Animator::ReportMissingTargets() const {
    if (!bound_ || bound_->missingTargetsReported) return;
    std::vector<std::string> problems;
    for (const auto& st : bound_->states)
        for (const auto& tr : st.tracks) {
            GameObject* target = FindTrackTarget(gameObject(), tr.path);
            std::string problem;
            if (!target)
                problem = "no object \"" + tr.path + "\"";
            else if (tr.property == AnimatedProperty::Alpha && !FindColorTarget(*target))
                problem =
                    "\"" + (tr.path.empty() ? gameObject().name : tr.path) + "\" has no colour for alpha";
            else if (tr.property == AnimatedProperty::BlendShape &&
                     !HasBlendShape(FindBlendShapeTarget(*target), tr.index))
                problem = "\"" + (tr.path.empty() ? gameObject().name : tr.path) + "\" has no blend shape " +
                          std::to_string(tr.index);
            else
                continue;
            problem += " (state " + st.name + ")";
            // The state's name is part of the text, so an object missing for several tracks is
            // named once per state.
            if (std::find(problems.begin(), problems.end(), problem) == problems.end())
                problems.push_back(problem);
        }
    if (problems.empty()) return;
    // Set only when something is missing, so an object with all its targets doesn't silence a
    // later one that lacks some.
    bound_->missingTargetsReported = true;
    std::string msg = Where() + ": controller " + bound_->displayName + " animates what is not there: ";
    for (size_t i = 0; i < problems.size(); ++i) msg += (i ? "; " : "") + problems[i];
    Log::Error(msg + "; those tracks are skipped");
}

// ---- States ----------------------------------------------------------------------

void Animator::Play(std::string state) {
    EnsureBound();
    if (!bound_) {
        Log::Error(Where() + " has no controller to play \"" + state + "\" from");
        return;
    }
    const int index = bound_->FindState(state);
    if (index < 0) {
        Log::Error(Where() + ": controller " + bound_->displayName + " has no state \"" + state + "\"");
        return;
    }
    Enter(index);
}

void Animator::Enter(int state) {
    // entering_ counts the StartState calls now on the stack. At the limit the request is dropped
    // and the current state stays.
    if (entering_ >= kMaxNestedEntries) {
        Log::Error(Where() + ": events keep switching states (last \"" +
                   bound_->states[static_cast<size_t>(state)].name + "\"); stopped");
        return;
    }
    // All of this is settled before StartState, because an event may call Play and enter another
    // state from inside it.
    state_ = state;
    time_ = 0;
    holding_ = false;
    ++generation_;
    tracks_.clear();
    for (const auto& track : bound_->states[static_cast<size_t>(state)].tracks)
        tracks_.push_back(BindTrack(gameObject(), track));
    if (!enabled()) {
        startPending_ = true;  // a disabled animator starts the state when enabled again
        return;
    }
    StartState();
}

void Animator::StartState() {
    startPending_ = false;
    ++entering_;
    // The window from -1 to 0 takes just the events at t = 0. The next Update starts from 0
    // exclusive, so they don't fire twice.
    const bool same = FireEvents(-1.0, 0.0);
    --entering_;
    // Skipped when an event moved on: the newer state has written its own pose, which this one
    // would overwrite.
    if (same) Evaluate();
}

void Animator::OnEnable() {
    if (!isBound_ || controller != bound_) {
        Bind();
        return;
    }
    // A state that had already started before the animator was disabled carries on from time_
    // instead of restarting.
    if (startPending_ && state_ >= 0) StartState();
}

void Animator::Update() {
    if (!isBound_ || controller != bound_) {
        // The frame that binds doesn't advance time, so the default state begins at 0 whatever the
        // frame's length.
        Bind();
        return;
    }
    if (state_ < 0) return;
    const AnimatorState& st = bound_->states[static_cast<size_t>(state_)];
    const double from = time_;
    time_ += static_cast<double>(Time::deltaTime) * st.speed;
    // After a switch, time_ belongs to the new state, so the rest of this frame's work is left
    // out.
    if (!FireEvents(from, time_)) return;
    Evaluate();
    // Comes last, so a non-looping state left at exit time 1 has its end pose written first.
    TryTransitions();
}

std::string Animator::CurrentStateName() const {
    if (!bound_ || state_ < 0) return "";
    return bound_->states[static_cast<size_t>(state_)].name;
}

float Animator::NormalizedTime() const {
    if (!bound_ || state_ < 0) return 0;
    const float length = bound_->states[static_cast<size_t>(state_)].length;
    // With length 0.5, 1.25 s gives 2.5. A state without length counts as finished at once, so
    // exit times up to 1 pass.
    return length > 0 ? static_cast<float>(time_ / length) : 1.0f;
}

// ---- Events ----------------------------------------------------------------------

bool Animator::FireEvents(double from, double to) {
    auto keep = bound_;  // an event may swap the controller under us
    const AnimatorState& st = keep->states[static_cast<size_t>(state_)];
    if (st.events.empty()) return true;
    const unsigned generation = generation_;
    // Events with from < t <= to, `offset` seconds of earlier loops before them.
    auto window = [&](double offset) {
        for (size_t i = 0; i < st.events.size(); ++i) {
            const double t = offset + st.events[i].t;
            if (t <= from || t > to) continue;
            FireEvent(st.events[i], i);
            // A changed generation also catches a state that re-entered itself, which comparing
            // state_ would miss.
            if (generation != generation_ || !enabled()) return false;
        }
        return true;
    };
    if (!st.loop || st.length <= 0 || from < 0) return window(0);
    const double length = st.length;
    // Goes through every loop the frame touches. With length 1 and a frame from 0.9 to 1.2, an
    // event at 0.1 is too early in loop 0 and fires in loop 1 as 1.1, while one at 1 fires in loop
    // 0.
    const long long last = static_cast<long long>(std::floor(to / length));
    const long long first =
        std::max(static_cast<long long>(std::floor(from / length)), last - kMaxLoopsPerFrame);
    for (long long k = first; k <= last; ++k)
        if (!window(static_cast<double>(k) * length)) return false;
    return true;
}

void Animator::FireEvent(const AnimationEvent& event, size_t index) {
    // Both texts are built before the call, since the operation may change state_ or bound_. State
    // and index form the key, so a failing event in a loop is logged once.
    const std::string key =
        "event:" + bound_->states[static_cast<size_t>(state_)].name + ":" + std::to_string(index);
    const std::string what = event.component + "." + event.operation + " at " + Seconds(event.t) +
                             " of state " + bound_->states[static_cast<size_t>(state_)].name;
    std::string error;
    if (!InvokeOperation(gameObject(), event.component, event.operation, event.arg, error))
        ReportOnce(key, Where() + ": event " + what + " failed: " + error);
}

// ---- Pose ------------------------------------------------------------------------

void Animator::Evaluate() {
    if (holding_ || state_ < 0) return;
    auto keep = bound_;
    const AnimatorState& st = keep->states[static_cast<size_t>(state_)];
    const bool loops = st.loop && st.length > 0;
    // Looping time wraps: 1.25 s at length 0.5 samples 0.25. Otherwise it stops at the end, so a
    // long frame still gives the exact last pose.
    const double at = loops ? std::fmod(time_, static_cast<double>(st.length))
                            : std::min(time_, static_cast<double>(st.length));
    const unsigned generation = generation_;
    // By index: activating an object runs its hooks, which may play another state.
    for (size_t i = 0; i < tracks_.size(); ++i) {
        // A copy, because ApplyTrackValue may lead to Enter, which clears tracks_.
        const BoundTrack bound = tracks_[i];
        if (!bound.target) continue;
        ApplyTrackValue(bound, SampleTrack(*bound.track, static_cast<float>(at)));
        // Going on would mix the new state's tracks with the old time, and could mark the new
        // state as holding.
        if (generation != generation_) return;
    }
    if (!loops && time_ >= st.length) holding_ = true;  // the last pose is written; leave it to the game
}

// ---- Transitions -----------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // All conditions must hold. An empty list passes, leaving the exit time, if there is one, to
    // decide.
    for (const auto& c : t.conditions) {
        const int v = values_[static_cast<size_t>(c.parameter)];
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v != 0;
                break;
            case ConditionMode::IfNot:
                ok = v == 0;
                break;
            case ConditionMode::Equals:
                ok = v == c.value;
                break;
            case ConditionMode::NotEqual:
                ok = v != c.value;
                break;
            case ConditionMode::Greater:
                ok = v > c.value;
                break;
            case ConditionMode::Less:
                ok = v < c.value;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::TryTransitions() {
    auto keep = bound_;
    // List order is priority: the first transition that fits is taken, and at most one per call.
    for (const auto& t : keep->transitions) {
        if (t.from != AnimatorTransition::kAnyState && t.from != state_) continue;
        if (t.exitTime && NormalizedTime() < *t.exitTime) continue;
        if (!ConditionsHold(t)) continue;
        // Without this test, a bool that stays true on an "Any" transition would restart its
        // target every frame.
        bool byTrigger = false;
        for (const auto& c : t.conditions)
            byTrigger = byTrigger ||
                        keep->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParamType::Trigger;
        // "Any" leading back to the playing state only restarts it when a trigger asks.
        if (t.from == AnimatorTransition::kAnyState && t.to == state_ && !byTrigger) continue;
        // Triggers are cleared before Enter so that one set again by the new state's events
        // survives. Triggers this transition doesn't use stay set.
        for (const auto& c : t.conditions)
            if (keep->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParamType::Trigger)
                values_[static_cast<size_t>(c.parameter)] = 0;
        Enter(t.to);
        return;
    }
}

// ---- Parameters ------------------------------------------------------------------

int Animator::Param(const std::string& name, AnimatorParamType type) const {
    // Before binding, the assigned controller is searched instead, so the const getters work
    // early. The index fits values_ only when `current` is true.
    const bool current = isBound_ && controller == bound_;
    const AnimatorController* c = current ? bound_.get() : controller.get();
    if (!c) {
        ReportOnce("no controller", Where() + " has no controller (parameter \"" + name + "\")");
        return -1;
    }
    const int index = c->FindParameter(name);
    if (index >= 0 && c->parameters[static_cast<size_t>(index)].type == type) return index;
    // A controller without states stands in for a broken file, which has been reported.
    if (!c->states.empty())
        ReportOnce(std::string("param:") + TypeWord(type) + ":" + name,
                   Where() + ": controller " + c->displayName + " has no " + TypeWord(type) +
                       " parameter \"" + name + "\"");
    return -1;
}

void Animator::SetTrigger(std::string name) {
    // Binding first matters: a later Bind would put the default back and lose the trigger. It then
    // stays set until a transition takes it, ResetTrigger clears it or the animator is rebound.
    EnsureBound();
    if (int i = Param(name, AnimatorParamType::Trigger); i >= 0) values_[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string name) {
    EnsureBound();
    if (int i = Param(name, AnimatorParamType::Trigger); i >= 0) values_[static_cast<size_t>(i)] = 0;
}

void Animator::SetBool(const std::string& name, bool value) {
    EnsureBound();
    // Only stores the value; the transitions look at it in a later Update.
    if (int i = Param(name, AnimatorParamType::Bool); i >= 0) values_[static_cast<size_t>(i)] = value ? 1 : 0;
}

void Animator::SetInteger(const std::string& name, int value) {
    EnsureBound();
    if (int i = Param(name, AnimatorParamType::Int); i >= 0) values_[static_cast<size_t>(i)] = value;
}

bool Animator::GetBool(const std::string& name) const {
    const int i = Param(name, AnimatorParamType::Bool);
    if (i < 0) return false;
    // A const getter can't bind, so until then it answers with the default that Bind will load.
    if (isBound_ && controller == bound_) return values_[static_cast<size_t>(i)] != 0;
    return controller->parameters[static_cast<size_t>(i)].defaultValue != 0;  // not started yet
}

int Animator::GetInteger(const std::string& name) const {
    const int i = Param(name, AnimatorParamType::Int);
    if (i < 0) return 0;
    if (isBound_ && controller == bound_) return values_[static_cast<size_t>(i)];
    return controller->parameters[static_cast<size_t>(i)].defaultValue;
}

}  // namespace plumage
