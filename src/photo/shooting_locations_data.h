#pragma once
#include <memory>
#include <vector>

#include "platform/content/data_asset.h"
#include "platform/render/sprite.h"

namespace plumage {

template <typename T>
class Fields;

// A list of backgrounds as a data asset; the chooser keeps its own list, nothing reads this one.
class ShootingLocationsData : public DataAsset {
   public:
    static constexpr const char* kTypeName = "ShootingLocationsData";
    static void Describe(Fields<ShootingLocationsData>& f);
    std::vector<std::shared_ptr<Sprite>> locationBGs;
};

}  // namespace plumage
