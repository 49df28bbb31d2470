/*
 * Reads what the figure on the stage shows, takes her portrait and dresses her in a saved look. A
 * TexturePainter beside her face's renderer decides the route: with one, the painted layers are
 * read from and written to the painters and materials; without one, they go through
 * GlobalVariables and OutfitForms shows them. PutOn compares picture sizes before it changes
 * anything, and Portrait alters hair, eyes and camera for a single render, then puts each back.
 */
#include "shell/look_on_stage.h"

#include "core/global_variables.h"
#include "core/outfit_forms.h"
#include "platform/object/transform.h"
#include "platform/paint/texture_painter.h"
#include "platform/render/render_texture.h"
#include "platform/view/camera.h"
#include "platform/view/skinned_mesh_renderer.h"

namespace plumage::LookOnStage {
namespace {

using G = GlobalVariables;

// A painter counts for material 0 only. Other slots of the same renderer, such as the body's
// materials[1] with the lashes, get null and are treated as plain materials.
TexturePainter* PainterOf(const MeshRenderer* renderer, size_t material) {
    return renderer && material == 0 ? renderer->gameObject().GetComponent<TexturePainter>() : nullptr;
}

// The make-up salon paints on her: its painters hold the visit's work until its next button.
bool Painting(const StageChick& chick) { return PainterOf(chick.face.body.get(), 0) != nullptr; }

// The painter's canvas comes before the material's texture, as it holds the work in progress. A
// missing renderer, slot or material gives null.
std::shared_ptr<Texture> Shown(const MeshRenderer* renderer, size_t material) {
    if (!renderer) return nullptr;
    if (TexturePainter* painter = PainterOf(renderer, material)) return painter->canvas();
    const auto& mats = renderer->materials;
    return mats.size() > material && mats[material] ? mats[material]->mainTexture() : nullptr;
}

// The material at `slot`, now a copy of its own that shows `texture` (the scene's asset stays as loaded).
std::shared_ptr<Material> ShowOwnCopy(MeshRenderer& renderer, size_t slot, std::shared_ptr<Texture> texture) {
    auto& mats = renderer.materials;
    if (mats.size() <= slot) mats.resize(slot + 1);
    auto& mat = mats[slot];
    mat = mat ? std::make_shared<Material>(*mat) : std::make_shared<Material>();
    mat->SetMainTexture(std::move(texture));
    return mat;
}

}  // namespace

std::array<std::shared_ptr<Texture>, kLookLayers> CurrentLayers(const StageChick& chick) {
    std::array<std::shared_ptr<Texture>, kLookLayers> out;
    const bool painting = Painting(chick);
    const auto layers = MakeUpLayers();
    // Bounded by both sizes; a layer that MakeUpLayers() does not list stays null in the result.
    for (size_t i = 0; i < kLookLayers && i < layers.size(); ++i) {
        const MeshRenderer* renderer = (chick.face.*layers[i].renderer).get();
        // While she is being painted the shared texture is passed over, because it does not have
        // the strokes of this visit yet.
        std::shared_ptr<Texture> carried = painting ? nullptr : layers[i].texture();
        out[i] = carried ? carried : Shown(renderer, layers[i].material);
    }
    return out;
}

// Works on the live scene, not on a copy: what it changes is saved first and restored after the
// render. A return added in between would leave her with the wrong hair, open eyes or a moved
// camera.
std::shared_ptr<Texture> Portrait(Camera& camera, GameObject& holder, const DressUpItem* hair, int width,
                                  int height, float centre, float halfHeight) {
    // The hairstyle of the look for the picture, the salon's own back after it.
    const StageChick chick = FindStageChick(&holder);
    GameObject* hairs = chick.holders.hairHolder.get();
    struct Shown {
        GameObject* mesh;
        bool active;
        std::shared_ptr<Material> material;
    };
    std::vector<Shown> hairShown;
    const bool hairsActive = hairs && hairs->activeSelf();
    for (int i = 0; hair && hairs && i < hairs->childCount(); ++i) {
        GameObject* mesh = hairs->GetChild(i);
        MeshRenderer* r = mesh->GetComponent<MeshRenderer>();
        // The material is kept along with the active flag, so that showing another hairstyle can
        // be undone in full even if it recolours a mesh.
        hairShown.push_back({mesh, mesh->activeSelf(), r ? r->material() : nullptr});
    }
    if (hair) OutfitForms::ShowHair(chick.holders, hair, true);
    // Her eyes open for the picture, though she blinks or holds them shut for the eye make-up.
    std::vector<SkinnedMeshRenderer*> skins;
    holder.GetComponentsInChildren(skins);
    std::vector<std::pair<SkinnedMeshRenderer*, std::pair<int, float>>> closed;
    for (SkinnedMeshRenderer* skin : skins) {
        // A skin without a mesh or without this shape gives a negative index and is left alone.
        const int shape = skin->sharedMesh ? skin->sharedMesh->GetBlendShapeIndex("eyesClosed") : -1;
        if (shape < 0) continue;
        closed.push_back({skin, {shape, skin->GetBlendShapeWeight(shape)}});
        skin->SetBlendShapeWeight(shape, 0);
    }
    Transform& t = camera.gameObject().transform();
    const Vector3 savedPosition = t.localPosition();
    const float savedSize = camera.orthographicSize;
    std::shared_ptr<RenderTexture> savedTarget = camera.targetTexture;
    const float scale = holder.transform().lossyScale().y;
    const Vector3 at = holder.transform().position();
    // Her own units become world units through the holder's vertical scale. With the holder at y =
    // -1, scale 2, centre 1.5 and halfHeight 0.5, the camera goes to y = -1 + 1.5 * 2 = 2 and sees
    // 1 unit up and down. Its depth is kept.
    t.SetPosition({at.x, at.y + centre * scale, t.position().z});
    camera.orthographicSize = halfHeight * scale;
    auto target = std::make_shared<RenderTexture>(width, height);
    camera.targetTexture = target;
    camera.Render();
    // The camera gets its former target back at once; `target` still holds the rendered picture
    // for ReadPixels below.
    camera.targetTexture = std::move(savedTarget);
    camera.orthographicSize = savedSize;
    t.SetLocalPosition(savedPosition);
    for (auto& [skin, weight] : closed) skin->SetBlendShapeWeight(weight.first, weight.second);
    for (const Shown& shown : hairShown) {
        shown.mesh->SetActive(shown.active);
        if (MeshRenderer* r = shown.mesh->GetComponent<MeshRenderer>()) r->material() = shown.material;
    }
    if (hairs) hairs->SetActive(hairsActive);
    // The pixels are copied into a texture of their own, so the portrait does not need the render
    // target, which is let go on return.
    auto portrait = std::make_shared<Texture>(width, height);
    portrait->name = "look portrait";
    portrait->ReadPixels(target->bitmap(), Rect{0, 0, float(width), float(height)}, 0, 0);
    portrait->Apply();
    return portrait;
}

bool PutOn(SavedLook& look, const StageChick& chick, bool fullFigure, std::string& problem) {
    // Her face's pictures have one size each; a look of other sizes would not fit the painter's masks.
    const auto now = CurrentLayers(chick);
    static const char* const kLayerNames[] = {"face", "eyebrows", "eyes", "eyelashes"};
    for (size_t i = 0; i < kLookLayers; ++i) {
        const auto& mine = look.layers[i];
        // Only layers present on both sides are compared. A 512x512 face against her 1024x1024 one
        // is refused, while a layer the look lacks passes and leaves hers in place.
        if (mine && now[i] && (mine->width() != now[i]->width() || mine->height() != now[i]->height())) {
            problem = "its " + std::string(kLayerNames[i]) + " picture is " + std::to_string(mine->width()) +
                      "x" + std::to_string(mine->height()) + ", hers is " + std::to_string(now[i]->width()) +
                      "x" + std::to_string(now[i]->height());
            return false;
        }
    }

    if (G::currentOutfit)
        *G::currentOutfit = look.outfit;  // in place, as the dress-up salon changes it
    else
        G::currentOutfit = Outfit::CopyOf(look.outfit);
    // A look without a hairstyle keeps the one chosen before, which ShowHair at the end then
    // shows.
    if (look.hair) G::chosenHair = look.hair;

    const auto layers = MakeUpLayers();
    // On this route the shared make-up variables are not written. A layer without a painter goes
    // into a material copied for its renderer.
    if (Painting(chick)) {
        for (size_t i = 0; i < kLookLayers && i < layers.size(); ++i) {
            MeshRenderer* renderer = (chick.face.*layers[i].renderer).get();
            if (!renderer || !look.layers[i]) continue;
            if (TexturePainter* painter = PainterOf(renderer, layers[i].material))
                painter->SetDrawingTexture(look.layers[i]);
            else
                ShowOwnCopy(*renderer, layers[i].material, look.layers[i]);
        }
    } else {
        // The shared variables in the order of MakeUpLayers(): skin, eyebrows, eyes, then the lashes'
        // material.
        if (look.layers[0]) G::makeUpSkinTex = look.layers[0];
        if (look.layers[1]) G::eyebrowTex = look.layers[1];
        if (look.layers[2]) G::eyesTexture = look.layers[2];
        if (look.layers[3]) {
            // Starts from a copy of the body's second material, so its other settings carry over
            // and only the texture differs; with no such material a plain one is used.
            MeshRenderer* body = chick.face.body.get();
            auto lashes = body && body->materials.size() > 1 && body->materials[1]
                              ? std::make_shared<Material>(*body->materials[1])
                              : std::make_shared<Material>();
            lashes->SetMainTexture(look.layers[3]);
            G::eyeLashMaterial = std::move(lashes);
        }
        // Has to follow the assignments above: it is handed only the face, not the look's layers.
        OutfitForms::ApplyMakeUp(chick.face);
    }

    if (fullFigure)
        OutfitForms::ShowFullFigure(chick.holders, G::currentOutfit.get());
    else
        OutfitForms::ShowUpperBody(chick.holders, G::currentOutfit.get());
    OutfitForms::ShowHair(chick.holders, G::chosenHair.get(), true);
    return true;
}

}  // namespace plumage::LookOnStage
