#pragma once
#include <memory>
#include <vector>

#include "core/wardrobe.h"
#include "platform/content/data_asset.h"
#include "platform/render/sprite.h"

namespace plumage {

template <typename T>
class Fields;

struct StickerItem {
    static constexpr const char* kTypeName = "StickerItem";
    static void Describe(Fields<StickerItem>& f);

    bool locked = false;
    LockType lockType = LockType::Video;
    int32_t price = 0;  // coins, when lockType is Coins
    std::shared_ptr<Sprite> sticker;
};

// The sticker set; its unlock list is stored under its name + "Unlocked".
class StickerData : public DataAsset {
   public:
    static constexpr const char* kTypeName = "StickerData";
    static void Describe(Fields<StickerData>& f);

    std::vector<StickerItem> stickers;

    // Merges the stored unlock list (only ever unlocks).
    void LoadUnlocked();
    // Writes the unlock list and saves at once.
    void SaveUnlocked();
};

}  // namespace plumage
