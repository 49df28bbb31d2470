#include "platform/animation/animation_types.h"

#include "platform/animation/animator.h"
#include "platform/content/fields.h"

namespace plumage {

void RegisterAnimationTypes() { TypeRegistry::Instance().Component<Animator>(); }

}  // namespace plumage
