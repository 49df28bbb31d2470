/*
 * Dresses a figure by switching meshes: each holder has its alternatives as children, and showing
 * an item means turning all of them off and then one on. The outfit's type decides which holders
 * take part, and the public Show functions differ in how much of the body and which holders they
 * touch. Make-up goes another way, as textures set on copies of the face materials.
 */
#include "core/outfit_forms.h"

#include "core/global_variables.h"
#include "platform/base/log.h"

namespace plumage::OutfitForms {
namespace {

// A scene may leave a holder unset; it is then passed over.
void SetActive(const Ref<GameObject>& holder, bool on) {
    if (holder) holder->SetActive(on);
}

// A two-piece outfit: the lower holder the type uses and the shirts; the other lower holder stays as it is.
void ShowLowerAndShirt(const GarmentHolders& h, const Ref<GameObject>& lower, const DressUpItem* lowerItem,
                       const DressUpItem* shirt) {
    SetActive(lower, true);
    SetActive(h.shirtsHolder, true);
    // Clearing comes before showing, otherwise the mesh of the previous outfit would stay visible
    // beside the new one, or the new one would be switched off again.
    ClearHolder(lower);
    ClearHolder(h.shirtsHolder);
    ShowItem(lower, lowerItem);
    ShowItem(h.shirtsHolder, shirt);
    SetActive(h.dressesHolder, false);
}

// Shared by the full-figure and proposal forms; false when the type shows no shoes.
bool ShowBody(const GarmentHolders& h, const Outfit& o, bool clearShoes) {
    switch (o.type) {
        case OutfitType::SkirtAndShirt:
            ShowLowerAndShirt(h, h.skirtsHolder, o.skirt.get(), o.shirt.get());
            break;
        case OutfitType::PantsAndShirt:
            ShowLowerAndShirt(h, h.pantsHolder, o.pants.get(), o.shirt.get());
            break;
        case OutfitType::Dress:
            SetActive(h.dressesHolder, true);
            SetActive(h.skirtsHolder, false);
            SetActive(h.shirtsHolder, false);
            SetActive(h.pantsHolder, false);
            ClearHolder(h.dressesHolder);
            ShowItem(h.dressesHolder, o.dress.get());
            break;
        // An unknown type leaves every holder as it was, and the false return keeps the callers
        // from showing shoes.
        default:
            return false;
    }
    if (clearShoes) ClearHolder(h.shoesHolder);
    return true;
}

}  // namespace

void ShowItem(const Ref<GameObject>& holder, const DressUpItem* item) {
    if (!holder || !item) return;
    // The index comes from content data, so the holder may have no child there; that is logged and
    // nothing is switched on.
    GameObject* mesh = holder->GetChild(item->indexOfMesh);
    if (!mesh) {
        Log::Error("garment holder \"" + holder->Path() + "\" has no mesh at position " +
                   std::to_string(item->indexOfMesh));
        return;
    }
    mesh->SetActive(true);
    // An item without a material keeps the one already on the mesh.
    if (auto* r = mesh->GetComponent<MeshRenderer>(); r && item->material) r->material() = item->material;
}

void ClearHolder(const Ref<GameObject>& holder) {
    if (!holder) return;
    for (int i = 0; i < holder->childCount(); ++i) holder->GetChild(i)->SetActive(false);
}

void ShowFullFigure(const GarmentHolders& h, const Outfit* outfit) {
    if (!outfit) return;
    if (ShowBody(h, *outfit, true)) ShowItem(h.shoesHolder, outfit->shoes.get());
}

void ShowProposal(const GarmentHolders& h, const Outfit* outfit) {
    if (!outfit) return;
    // Since the shoes are not cleared, a shoe mesh that was already on stays on, also when the
    // outfit has no shoes.
    if (ShowBody(h, *outfit, false)) ShowItem(h.shoesHolder, outfit->shoes.get());
}

void ShowUpperBody(const GarmentHolders& h, const Outfit* outfit) {
    if (!outfit) return;
    // Skirt, pants and shoes are not touched, so both two-piece types share one branch.
    switch (outfit->type) {
        case OutfitType::Dress:
            ClearHolder(h.dressesHolder);
            SetActive(h.dressesHolder, true);
            ShowItem(h.dressesHolder, outfit->dress.get());
            SetActive(h.shirtsHolder, false);
            break;
        case OutfitType::PantsAndShirt:
        case OutfitType::SkirtAndShirt:
            ClearHolder(h.shirtsHolder);
            SetActive(h.shirtsHolder, true);
            ShowItem(h.shirtsHolder, outfit->shirt.get());
            SetActive(h.dressesHolder, false);
            break;
        default:
            break;
    }
}

void ShowHair(const GarmentHolders& h, const DressUpItem* hair, bool switchHolderOn) {
    // Must come before the clearing, or the scene's own hairstyle would vanish.
    if (!hair) return;
    ClearHolder(h.hairHolder);
    if (switchHolderOn) SetActive(h.hairHolder, true);
    ShowItem(h.hairHolder, hair);
}

void ApplyMakeUp(const FaceRenderers& r) {
    for (const MakeUpLayer& layer : MakeUpLayers()) {
        const Ref<MeshRenderer>& renderer = r.*layer.renderer;
        std::shared_ptr<Texture> tex = layer.texture();
        // A layer that was not painted leaves the renderer's material as it is.
        if (!renderer || !tex) continue;
        auto& mats = renderer->materials;
        // The eyelashes use position 1, so a body with one material grows to two. This has to
        // happen before the reference below is taken, because growing can move the elements.
        if (mats.size() <= layer.material) mats.resize(layer.material + 1);
        auto& mat = mats[layer.material];
        // A copy, so the shared material asset of other scenes keeps its texture.
        mat = mat ? std::make_shared<Material>(*mat) : std::make_shared<Material>();
        mat->SetMainTexture(std::move(tex));
    }
}

}  // namespace plumage::OutfitForms
