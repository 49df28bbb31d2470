#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/content/assets.h"
#include "platform/content/data_asset.h"

namespace plumage {

// A handle on an entry of a data asset's list, as content writes it: "data:categories/dresses#2".
// It holds the asset and the position, never the entry's address: the list may grow and the
// assets may be loaded again while it is held. After a reload it follows its path to the new
// copy of the asset (the old one stays alive until then). The item type names its list with
// `static std::vector<T>* ListIn(DataAsset&)`.
template <typename T>
class ItemRef {
   public:
    ItemRef() = default;
    ItemRef(std::nullptr_t) {}
    ItemRef(std::shared_ptr<DataAsset> asset, int index) : asset_(std::move(asset)), index_(index) {}
    // The handle of an item inside a loaded asset; empty for an item made at run time.
    static ItemRef Of(const T& item) {
        if (!item.owner) return {};
        auto owner = std::const_pointer_cast<DataAsset>(item.owner->weak_from_this().lock());
        return owner ? ItemRef(std::move(owner), item.index) : ItemRef();
    }

    // The item, or null when the handle is empty or its asset has no entry at the position.
    T* get() const {
        if (!asset_) return nullptr;
        if (generation_ != Assets::DataGeneration()) Follow();
        std::vector<T>* list = T::ListIn(*asset_);
        if (!list || index_ < 0 || index_ >= static_cast<int>(list->size())) return nullptr;
        return &(*list)[static_cast<size_t>(index_)];
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

    // The stored form's parts: the asset ("categories/dresses") and the position.
    const DataAsset* asset() const { return asset_.get(); }
    int index() const { return index_; }
    // "data:categories/dresses#2", or empty.
    std::string Name() const {
        return asset_ ? "data:" + asset_->path + "#" + std::to_string(index_) : std::string();
    }

    // One entry: the same asset path and position (a handle not yet moved to a reloaded copy
    // is still the same entry).
    friend bool operator==(const ItemRef& a, const ItemRef& b) {
        if (!a.asset_ || !b.asset_) return !a.asset_ && !b.asset_;
        return a.index_ == b.index_ && (a.asset_ == b.asset_ || a.asset_->path == b.asset_->path);
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* item) const { return get() == item; }

   private:
    // The data assets changed since the last look: take the loaded copy of the path, if there is one.
    void Follow() const {
        generation_ = Assets::DataGeneration();
        auto now = Assets::LoadedData(asset_->path);
        if (!now || now == asset_) return;
        asset_ = std::move(now);
        std::vector<T>* list = T::ListIn(*asset_);
        if (!list || index_ >= static_cast<int>(list->size()))
            Log::Error("item reference \"" + Name() + "\": no item at that position after a reload");
    }

    mutable std::shared_ptr<DataAsset> asset_;
    mutable uint64_t generation_ = 0;
    int index_ = -1;
};

// Item references in content: "data:categories/dresses#2" or null.
template <typename T>
struct Codec<ItemRef<T>> {
    static void Read(ItemRef<T>& out, const Json& j, ReadContext& ctx) {
        out = nullptr;
        if (j.is_null()) return;
        if (!j.is_string()) ctx.Fail("expected an item reference \"data:asset#index\" or null");
        std::string s = j.get<std::string>();
        auto hash = s.rfind('#');
        if (hash == std::string::npos) ctx.Fail("item reference \"" + s + "\" lacks \"#index\"");
        std::string path = detail::AssetPathFromReference(Json(s.substr(0, hash)), ctx, "data");
        int index = -1;
        try {
            size_t used = 0;
            index = std::stoi(s.substr(hash + 1), &used);
            if (used != s.size() - hash - 1) index = -1;
        } catch (...) {
            index = -1;
        }
        std::shared_ptr<DataAsset> asset;
        try {
            asset = Assets::Data(path);
        } catch (const ContentError& e) {
            ctx.Fail(std::string("data asset \"") + path + "\": " + e.what());
        }
        std::vector<T>* list = T::ListIn(*asset);
        if (!list) ctx.Fail("data asset \"" + path + "\" holds no such items");
        if (index < 0 || index >= static_cast<int>(list->size()))
            ctx.Fail("item reference \"" + s + "\": no item at that position");
        out = ItemRef<T>(std::move(asset), index);
    }
    static Json Write(const ItemRef<T>& v) {
        if (!v.asset()) return nullptr;
        return v.Name();
    }
};

}  // namespace plumage
