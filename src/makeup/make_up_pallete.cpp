/*
 * Declares a make-up palette's data fields, merges the player's stored unlocks into the choices'
 * locks, and turns a choice's texture text into a loaded texture on demand. LoadUnlocked and
 * SaveUnlocked both use the asset's name as key, so renaming a palette cuts it off from its stored
 * unlocks. LoadTexture and At can return null, which callers must handle.
 */
#include "makeup/make_up_pallete.h"

#include "core/unlock_list.h"
#include "platform/base/log.h"
#include "platform/content/assets.h"
#include "platform/content/fields.h"

namespace plumage {

void MakeUpChoice::Describe(Fields<MakeUpChoice>& f) {
    f.Field("color", &MakeUpChoice::color);
    f.Field("colorName", &MakeUpChoice::colorName);
    f.Field("texture", &MakeUpChoice::texture);
    f.Field("icon", &MakeUpChoice::icon);
    f.Field("Locked", &MakeUpChoice::Locked);
    f.Field("lockType", &MakeUpChoice::lockType);
    f.Field("price", &MakeUpChoice::price);
}

std::shared_ptr<Texture> MakeUpChoice::LoadTexture() const {
    constexpr std::string_view kKind = "texture:";
    if (texture.empty()) return nullptr;
    // Searching backwards from position 0 can match only at the start, so this tests the prefix:
    // "texture:heroine/a" passes and "heroine/a" is loaded.
    if (texture.rfind(kKind, 0) != 0) {
        Log::Error("MakeUpChoice: \"" + texture + "\" is not \"texture:PATH\"");
        return nullptr;
    }
    std::shared_ptr<Texture> t = Assets::Get<Texture>(texture.substr(kKind.size()));
    if (!t) Log::Error("MakeUpChoice: no texture \"" + texture + "\"");
    return t;
}

void MakeUpPallete::Describe(Fields<MakeUpPallete>& f) {
    f.Field("makeupChoices", &MakeUpPallete::makeupChoices);
}

void MakeUpPallete::LoadUnlocked() {
    std::vector<int> positions;
    if (!UnlockList::LoadPositions(name, positions)) return;
    for (int p : positions) {
        if (p >= 0 && p < size()) {
            // Locks are only cleared here, so repeated positions are harmless and unlisted choices
            // keep their current lock.
            makeupChoices[static_cast<size_t>(p)].Locked = false;
            continue;
        }
        // A stored list from a longer palette (or a damaged one): the position names no choice.
        Log::Error("MakeUpPallete \"" + name + "\": stored unlock " + std::to_string(p) + " is past its " +
                   std::to_string(size()) + " choices; dropped");
    }
}

void MakeUpPallete::SaveUnlocked() { UnlockList::Save(name, makeupChoices, &MakeUpChoice::Locked); }

// The pointer reaches into the vector, so adding choices can invalidate it.
MakeUpChoice* MakeUpPallete::At(int index) {
    if (index >= 0 && index < size()) return &makeupChoices[static_cast<size_t>(index)];
    Log::Error("MakeUpPallete \"" + name + "\" has no choice " + std::to_string(index));
    return nullptr;
}

}  // namespace plumage
