#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/content/data_asset.h"
#include "platform/content/item_ref.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"

namespace plumage {

template <typename T>
class Fields;

enum class LockType : int32_t { Video = 0, Coins = 1 };
enum class OutfitType : int32_t { Dress = 0, PantsAndShirt = 1, SkirtAndShirt = 2 };

// One wardrobe or hair item, authored inside a category.
struct DressUpItem : AssetItem {
    static constexpr const char* kTypeName = "DressUpItem";
    static void Describe(Fields<DressUpItem>& f);
    static std::vector<DressUpItem>* ListIn(DataAsset& asset);

    int32_t indexOfMesh = 0;  // child of the slot's garment holder that shows it
    bool isDefault = false;
    std::shared_ptr<Sprite> icon;
    std::shared_ptr<Material> material;
    bool Locked = false;
    LockType lockType = LockType::Video;
    int32_t coins = 0;
};

// What outfits and the hair hold: a category and a position, safe across list growth and reloads.
using DressUpItemRef = ItemRef<DressUpItem>;

// A data asset: the items of one wardrobe slot (or the hairstyles).
class Category : public DataAsset {
   public:
    static constexpr const char* kTypeName = "Category";
    static void Describe(Fields<Category>& f);
    void OnLoaded() override;

    std::vector<DressUpItem> items;

    // The handle on the item at `index`; empty when this category is not held by a shared_ptr.
    DressUpItemRef Ref(int index);

    // Merges the stored unlock list into the items' lock flags (only ever unlocks).
    void LoadUnlocked();
    // Writes the unlock list and saves the preferences at once.
    void SaveUnlocked();
};

// The look of the body; which pieces are worn follows from `type` alone.
struct Outfit {
    static constexpr const char* kTypeName = "Outfit";
    static void Describe(Fields<Outfit>& f);

    OutfitType type = OutfitType::Dress;
    DressUpItemRef dress;  // items live in the category assets, never copies
    DressUpItemRef shoes;
    DressUpItemRef skirt;
    DressUpItemRef pants;
    DressUpItemRef shirt;

    static std::shared_ptr<Outfit> Empty() { return std::make_shared<Outfit>(); }
    static std::shared_ptr<Outfit> OfType(OutfitType t) {
        auto o = std::make_shared<Outfit>();
        o->type = t;
        return o;
    }
    static std::shared_ptr<Outfit> CopyOf(const Outfit& other) { return std::make_shared<Outfit>(other); }
};

}  // namespace plumage
