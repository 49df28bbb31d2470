#include "core/painted_make_up.h"

#include "core/global_variables.h"

namespace plumage {
namespace {

using G = GlobalVariables;

const MakeUpLayer kLayers[] = {
    {&FaceRenderers::body, 0, [] { return G::makeUpSkinTex; }, [] { G::makeUpSkinTex.reset(); }},
    {&FaceRenderers::eyebrows, 0, [] { return G::eyebrowTex; }, [] { G::eyebrowTex.reset(); }},
    {&FaceRenderers::eyes, 0, [] { return G::eyesTexture; }, [] { G::eyesTexture.reset(); }},
    // The eyelashes are carried as the whole material; only its texture goes on.
    {&FaceRenderers::body, 1,
     [] { return G::eyeLashMaterial ? G::eyeLashMaterial->mainTexture() : std::shared_ptr<Texture>(); },
     [] { G::eyeLashMaterial.reset(); }},
};

}  // namespace

std::span<const MakeUpLayer> MakeUpLayers() { return kLayers; }

}  // namespace plumage
