/*
 * Makes the four wardrobe screen controllers known to the type registry, which has to happen
 * before content that names them is loaded.
 */
#include "wardrobe/wardrobe_types.h"

#include "platform/content/fields.h"
#include "wardrobe/dress_up_manager.h"
#include "wardrobe/hair_salon_manager.h"
#include "wardrobe/stylist_manager.h"

namespace plumage {

void RegisterWardrobeTypes() {
    auto& r = TypeRegistry::Instance();
    r.Component<DressUpManager>();
    r.Component<HairSalonManager>();
    r.Component<StylistManager>();
    r.Component<LikeDislikeManager>();
}

}  // namespace plumage
