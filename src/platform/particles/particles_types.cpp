/*
 * Enters ParticleSystem into the shared type registry as a component.
 */
#include "platform/particles/particles_types.h"

#include "platform/content/fields.h"
#include "platform/particles/particle_system.h"

namespace plumage {

void RegisterParticlesTypes() { TypeRegistry::Instance().Component<ParticleSystem>(); }

}  // namespace plumage
