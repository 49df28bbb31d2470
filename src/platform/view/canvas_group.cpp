/*
 * Describes alpha and the raycast-blocking flag as named fields of the component.
 */
#include "platform/view/canvas_group.h"

#include "platform/fields.h"

namespace plumage {

void CanvasGroup::Describe(Fields<CanvasGroup>& f) {
    f.Field("alpha", &CanvasGroup::alpha);
    f.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace plumage
