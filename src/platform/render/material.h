#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/base/color.h"
#include "platform/render/texture.h"

namespace plumage {

// What a mesh is drawn with: a texture multiplied by a colour. A material read from content only names
// its texture; the picture is read on the first mainTexture(), so a wardrobe of materials costs the
// memory of what is drawn, not of everything she could wear.
class Material {
   public:
    static constexpr const char* kAssetKind = "material";  // "material:chick/dress_pink"

    // The texture (read now if it was only named); null when there is none.
    const std::shared_ptr<Texture>& mainTexture() const;
    void SetMainTexture(std::shared_ptr<Texture> texture);
    // Names the texture without reading it: `load` runs once, at the first mainTexture().
    void SetMainTextureSource(std::function<std::shared_ptr<Texture>()> load);
    // False while the texture is named but not read yet.
    bool mainTextureLoaded() const { return !source_; }

    Color color = Color::White();
    std::string name;

   private:
    mutable std::shared_ptr<Texture> mainTexture_;
    mutable std::function<std::shared_ptr<Texture>()> source_;
};

}  // namespace plumage
