/*
 * Enters the core types in the shared TypeRegistry, some as records and some as components: Event
 * is a record, while its EventListener is a component. A new core type needs its own line here.
 */
#include "core/core_types.h"

#include "core/currency_holder.h"
#include "core/event.h"
#include "core/game_balance.h"
#include "core/global_variables.h"
#include "core/sound_manager.h"
#include "core/sound_settings.h"
#include "core/wardrobe.h"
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
    r.Component<GameBalance>();
    r.Component<CurrencyHolder>();
    r.Component<SoundManager>();
    r.Component<SoundSettings>();
}

}  // namespace plumage
