/*
 * Loads the stored unlocks of each listed category in Awake and writes them back on SaveUnlocked,
 * skipping empty entries in the list.
 */
#include "core/wardrobe_unlocks.h"

#include "platform/content/fields.h"

namespace plumage {

void WardrobeUnlocks::Describe(Fields<WardrobeUnlocks>& f) {
    f.Field("categories", &WardrobeUnlocks::categories);
    f.Operation("SaveUnlocked", &WardrobeUnlocks::SaveUnlocked);
}

void WardrobeUnlocks::Awake() {
    for (auto& c : categories)
        if (c) c->LoadUnlocked();
}

void WardrobeUnlocks::SaveUnlocked() {
    for (auto& c : categories)
        if (c) c->SaveUnlocked();
}

}  // namespace plumage
