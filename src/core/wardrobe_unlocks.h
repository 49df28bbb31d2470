#pragma once
#include <memory>
#include <vector>

#include "core/wardrobe.h"
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;

// Brings the stored unlock lists of the listed categories in when its object
// starts, so every flag a scene sees includes the saved unlocks.
class WardrobeUnlocks : public Behaviour {
   public:
    static constexpr const char* kTypeName = "WardrobeUnlocks";
    static void Describe(Fields<WardrobeUnlocks>& f);

    std::vector<std::shared_ptr<Category>> categories;

    void Awake() override;
    // Writes every listed category's unlock list (and saves).
    void SaveUnlocked();
};

}  // namespace plumage
