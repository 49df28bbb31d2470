/*
 * Enters the photo shoot's types in the shared TypeRegistry, plain data as records and behaviours
 * as components. A new type of either kind needs its own line in RegisterPhotoTypes to be known
 * there.
 */
#include "photo/photo_types.h"

#include "photo/animation_events.h"
#include "photo/choose_photoshooting_location_manager.h"
#include "photo/photo_shooting_manager.h"
#include "photo/rotator.h"
#include "photo/shooting_locations_data.h"
#include "photo/sticker.h"
#include "photo/sticker_data.h"
#include "platform/content/fields.h"

namespace plumage {

void RegisterPhotoTypes() {
    auto& r = TypeRegistry::Instance();
    r.Record<StickerItem>();
    r.Record<StickerData>();
    r.Record<ShootingLocationsData>();
    r.Component<Rotator>();
    r.Component<ChoosePhotoshootingLocationManager>();
    r.Component<AnimationEvents>();
    r.Component<Sticker>();
    r.Component<PhotoShootingManager>();
}

}  // namespace plumage
