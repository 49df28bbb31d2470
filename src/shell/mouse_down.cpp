/*
 * Exposes the press actions by name to the field description.
 */
#include "shell/mouse_down.h"

#include "platform/content/fields.h"

namespace plumage {

void MouseDown::Describe(Fields<MouseDown>& f) { f.Field("onMouseDown", &MouseDown::onMouseDown); }

}  // namespace plumage
