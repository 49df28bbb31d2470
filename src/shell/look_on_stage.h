#pragma once
#include <array>
#include <memory>
#include <string>

#include "core/saved_looks.h"
#include "core/stage_chick.h"

namespace plumage {

class Camera;

// The salon's chick and a saved look: what she shows now, as a look, and a look put on her.
namespace LookOnStage {

// What each painted layer shows now. In the make-up salon (her face has a painter) the renderers hold
// the work of the visit; elsewhere the shared variables, else what the scene put on her.
std::array<std::shared_ptr<Texture>, kLookLayers> CurrentLayers(const StageChick& chick);

// A portrait of her head and shoulders through `camera`, framed around `holder` (the chick's holder):
// `centre` and `halfHeight` are in her own units above the holder's origin. She wears `hair` for it
// (a salon that shows its own hairstyle still pictures the look's); the scene is left as it was.
std::shared_ptr<Texture> Portrait(Camera& camera, GameObject& holder, const DressUpItem* hair, int width,
                                  int height, float centre, float halfHeight);

// Puts the look on her and into the shared variables, as the salons' own choices go: the outfit record
// in place, the hairstyle, and the painted layers (in the make-up salon into the painters, handed on by
// its next button; elsewhere into the shared variables at once). `fullFigure` shows the whole outfit
// (dress-up) instead of the upper garment. False with `problem` set when the look's pictures do not fit
// her face; nothing is changed then.
bool PutOn(SavedLook& look, const StageChick& chick, bool fullFigure, std::string& problem);

}  // namespace LookOnStage
}  // namespace plumage
