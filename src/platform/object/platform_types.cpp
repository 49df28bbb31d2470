#include "platform/object/platform_types.h"

#include "platform/content/fields.h"
#include "platform/object/rect_transform.h"

namespace plumage {

void RegisterPlatformTypes() {
    auto& r = TypeRegistry::Instance();
    r.Component<Transform>();
    r.Component<RectTransform>();
}

}  // namespace plumage
