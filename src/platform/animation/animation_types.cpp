/*
 * Registers the Animator type and the controller loader; both must be in place before content
 * using them loads.
 */
#include "platform/animation/animation_types.h"

#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/content/assets.h"
#include "platform/content/fields.h"

namespace plumage {

void RegisterAnimationTypes() {
    TypeRegistry::Instance().Component<Animator>();
    Assets::SetLoader(LoadAnimatorController);
}

}  // namespace plumage
