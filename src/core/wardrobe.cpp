/*
 * Registers the wardrobe types' fields and connects a category's items to their handles and to the
 * stored unlock list.
 */
#include "core/wardrobe.h"

#include "core/unlock_list.h"
#include "platform/content/fields.h"

namespace plumage {

void DressUpItem::Describe(Fields<DressUpItem>& f) {
    f.Field("indexOfMesh", &DressUpItem::indexOfMesh);
    f.Field("isDefault", &DressUpItem::isDefault);
    f.Field("icon", &DressUpItem::icon);
    f.Field("material", &DressUpItem::material);
    f.Field("Locked", &DressUpItem::Locked);
    f.Field("lockType", &DressUpItem::lockType);
    f.Field("coins", &DressUpItem::coins);
}

// Gives null for an asset that is not a Category, so the caller must check before using the list.
std::vector<DressUpItem>* DressUpItem::ListIn(DataAsset& asset) {
    auto* c = dynamic_cast<Category*>(&asset);
    return c ? &c->items : nullptr;
}

void Category::Describe(Fields<Category>& f) { f.Field("items", &Category::items); }

// The lock yields null rather than throwing when no shared_ptr owns the category.
DressUpItemRef Category::Ref(int index) { return DressUpItemRef(weak_from_this().lock(), index); }

void Category::OnLoaded() { NumberItems(*this, items); }

// The asset's name forms the preferences key, so renaming a category detaches it from the unlocks
// stored under the old name.
void Category::LoadUnlocked() { UnlockList::Load(name, items, &DressUpItem::Locked); }
void Category::SaveUnlocked() { UnlockList::Save(name, items, &DressUpItem::Locked); }

void Outfit::Describe(Fields<Outfit>& f) {
    f.Field("type", &Outfit::type);
    f.Field("dress", &Outfit::dress);
    f.Field("shoes", &Outfit::shoes);
    f.Field("skirt", &Outfit::skirt);
    f.Field("pants", &Outfit::pants);
    f.Field("shirt", &Outfit::shirt);
}

}  // namespace plumage
