#pragma once
#include <memory>
#include <string>
#include <vector>

namespace plumage {

struct TypeInfo;

// A named, stored list authored with the content (a category, a palette, a
// sticker set): loaded once and shared by every scene for the rest of the run.
class DataAsset : public std::enable_shared_from_this<DataAsset> {
   public:
    virtual ~DataAsset() = default;
    std::string name;  // file name without extension; forms preferences keys
    std::string path;  // content-relative, as in "data:categories/dresses"
    const TypeInfo* info = nullptr;
    // After the fields are read: lets items learn where they live.
    virtual void OnLoaded() {}
};

// An entry of a data asset's list that others can reference ("data:categories/dresses#2")
// through an ItemRef.
struct AssetItem {
    const DataAsset* owner = nullptr;
    int index = -1;
};

template <typename Item>
void NumberItems(const DataAsset& owner, std::vector<Item>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].owner = &owner;
        items[i].index = static_cast<int>(i);
    }
}

}  // namespace plumage
