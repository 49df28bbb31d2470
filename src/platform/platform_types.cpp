/*
 * Enters the plain and the rectangle transform in the one shared type registry.
 */
#include "platform/platform_types.h"

#include "platform/fields.h"
#include "platform/rect_transform.h"

namespace plumage {

void RegisterPlatformTypes() {
    auto& r = TypeRegistry::Instance();
    r.Component<Transform>();
    r.Component<RectTransform>();
}

}  // namespace plumage
