/*
 * Forwards a component's calls to its owner, the World and Routines, keeping only the enabled flag
 * here. The owner is dereferenced unchecked, so transform, name and isActiveAndEnabled need a
 * component already attached to an object.
 */
#include "platform/object/component.h"

#include "platform/object/game_object.h"
#include "platform/object/routine.h"
#include "platform/object/transform.h"
#include "platform/object/world.h"

namespace plumage {

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name; }

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Told after the flag changes, so World reads the new value; setting the same value again
    // tells it nothing.
    World::Instance().BehaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) { return Routines::Start(*this, std::move(routine)); }
void Behaviour::StopRoutine(const RoutineHandle& handle) { Routines::Stop(handle); }
void Behaviour::StopAllRoutines() { Routines::StopAll(*this); }

}  // namespace plumage
