/*
 * Lists the sticker fields by name and hands the items to UnlockList with a pointer to their
 * locked flag.
 */
#include "photo/sticker_data.h"

#include "core/unlock_list.h"
#include "platform/content/fields.h"

namespace plumage {

void StickerItem::Describe(Fields<StickerItem>& f) {
    f.Field("locked", &StickerItem::locked);
    f.Field("lockType", &StickerItem::lockType);
    f.Field("price", &StickerItem::price);
    f.Field("sticker", &StickerItem::sticker);
}

void StickerData::Describe(Fields<StickerData>& f) { f.Field("stickers", &StickerData::stickers); }

// Renaming the asset changes the storage key, so earlier unlocks would not be found.
void StickerData::LoadUnlocked() { UnlockList::Load(name, stickers, &StickerItem::locked); }
void StickerData::SaveUnlocked() { UnlockList::Save(name, stickers, &StickerItem::locked); }

}  // namespace plumage
