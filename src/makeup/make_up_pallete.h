#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/wardrobe.h"
#include "platform/base/color.h"
#include "platform/content/data_asset.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace plumage {

template <typename T>
class Fields;

// One make-up choice of a palette: a colour (eye shadow, lipstick, blush, eye liner) or a texture
// (eyebrows, lashes, eye colour, face paint) with the icon the list shows, and its lock.
struct MakeUpChoice {
    static constexpr const char* kTypeName = "MakeUpChoice";
    static void Describe(Fields<MakeUpChoice>& f);

    Color color{0, 0, 0, 0};
    // What the swatch is called ("coral pink"), shown while its entry is held: colours by name too.
    std::string colorName;
    // "texture:PATH", read when the choice is applied: eight palettes of face-size textures held at
    // once would not fit the picture budget beside the salon's own.
    std::string texture;
    std::shared_ptr<Sprite> icon;
    bool Locked = false;
    LockType lockType = LockType::Video;
    int32_t price = 0;

    // The texture, loaded (or found loaded); null, logged, when it is not named or cannot be read.
    std::shared_ptr<Texture> LoadTexture() const;
};

// A data asset: the choices of one make-up category, in display order. Positions are the choices'
// identities (list entries, video counters, the stored unlock list), so entries are only appended.
class MakeUpPallete : public DataAsset {
   public:
    static constexpr const char* kTypeName = "MakeUpPallete";
    static void Describe(Fields<MakeUpPallete>& f);

    std::vector<MakeUpChoice> makeupChoices;

    // Clears `Locked` of every stored position; positions past the end are logged and dropped.
    void LoadUnlocked();
    // Stores the unlocked positions under name + "Unlocked" and saves the preferences at once.
    void SaveUnlocked();
    // The choice at `index`, or null (logged) when there is none.
    MakeUpChoice* At(int index);
    int size() const { return static_cast<int>(makeupChoices.size()); }
};

}  // namespace plumage
