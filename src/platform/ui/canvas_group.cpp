/*
 * Registers a group's opacity and raycast switch as fields under their own names.
 */
#include "platform/ui/canvas_group.h"

#include "platform/content/fields.h"

namespace plumage {

void CanvasGroup::Describe(Fields<CanvasGroup>& f) {
    f.Field("alpha", &CanvasGroup::alpha);
    f.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace plumage
