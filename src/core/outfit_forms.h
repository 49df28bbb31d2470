#pragma once
#include "core/painted_make_up.h"
#include "core/wardrobe.h"
#include "platform/object/game_object.h"
#include "platform/view/mesh_renderer.h"

namespace plumage {

// The garment holders of one copy of the chick: objects whose direct children
// are the alternative meshes of a wardrobe slot.
struct GarmentHolders {
    Ref<GameObject> dressesHolder, pantsHolder, skirtsHolder, shirtsHolder, shoesHolder, hairHolder;
};

// How any scene dresses its copy of the chick from the shared variables.
namespace OutfitForms {

// Switches on the holder's child at the item's mesh index and gives it the item's material.
void ShowItem(const Ref<GameObject>& holder, const DressUpItem* item);
// Switches every direct child of the holder off.
void ClearHolder(const Ref<GameObject>& holder);

// Stylist screen and photo shoot; nothing without an outfit.
void ShowFullFigure(const GarmentHolders& h, const Outfit* outfit);
// Make-up salon and hair salon.
void ShowUpperBody(const GarmentHolders& h, const Outfit* outfit);
// The accept/reject screen: as the full figure, but the shoes holder is not cleared first.
void ShowProposal(const GarmentHolders& h, const Outfit* outfit);
// Nothing when `hair` is none: the scene's own hairstyle stays.
void ShowHair(const GarmentHolders& h, const DressUpItem* hair, bool switchHolderOn);
// Each painted layer that is set goes onto its renderer, as a copy of the material there.
void ApplyMakeUp(const FaceRenderers& r);

}  // namespace OutfitForms
}  // namespace plumage
