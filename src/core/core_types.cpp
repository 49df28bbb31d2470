#include "core/core_types.h"

#include "core/event.h"
#include "core/global_variables.h"
#include "core/wardrobe.h"
#include "core/wardrobe_unlocks.h"
#include "platform/content/fields.h"

namespace plumage {

void RegisterCoreTypes() {
    auto& r = TypeRegistry::Instance();
    r.Record<DressUpItem>();
    r.Record<Outfit>();
    r.Record<Category>();
    r.Record<Event>();
    r.Component<GlobalVariables>();
    r.Component<EventListener>();
    r.Component<WardrobeUnlocks>();
}

}  // namespace plumage
