/*
 * Publishes the two action lists under the names by which content can fill them.
 */
#include "contest/pointer_trigger.h"

#include "platform/content/fields.h"

namespace plumage {

void PointerTrigger::Describe(Fields<PointerTrigger>& f) {
    f.Field("onPointerDown", &PointerTrigger::onPointerDown);
    f.Field("onPointerUp", &PointerTrigger::onPointerUp);
}

}  // namespace plumage
