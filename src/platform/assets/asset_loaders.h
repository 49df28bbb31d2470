#pragma once

namespace plumage {

// Registers the loaders of the picture kinds (part of RegisterViewTypes):
//   "texture:ui/button"         content/art/ui/button.png
//   "sprite:ui/panel"           the same picture, with its nine-slice border and pivot from art/sprites.json
//   "material:chick/dress_pink" content/materials/chick/dress_pink.json {"texture", "color"}
//   "font:ui"                   content/fonts/ui.ttf
// Textures and sprites stay while something holds them; materials and fonts for the run.
void RegisterAssetLoaders();

}  // namespace plumage
