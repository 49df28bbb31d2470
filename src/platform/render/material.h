#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/base/color.h"
#include "platform/render/texture.h"

namespace plumage {

// What a mesh is drawn with: a texture multiplied by a colour. A material read from content only names
// its texture and does not keep it: whoever draws with it holds the picture (a mesh renderer while it is
// enabled), so a wardrobe of materials costs the memory of what is worn, and a garment taken off gives
// its picture back. The next mainTexture() reads it again.
class Material {
   public:
    static constexpr const char* kAssetKind = "material";  // "material:chick/dress_pink"

    // The texture (read now if it is only named, or was let go since); null when there is none.
    std::shared_ptr<Texture> mainTexture() const;
    // A texture of its own, kept while the material lives (a picture painted at run time).
    void SetMainTexture(std::shared_ptr<Texture> texture);
    // Names the texture without reading it: `load` runs at the first mainTexture(), and again after the
    // picture was let go.
    void SetMainTextureSource(std::function<std::shared_ptr<Texture>()> load);
    // True while the picture is in memory.
    bool mainTextureLoaded() const { return !source_ || !read_.expired(); }

    Color color = Color::White();
    std::string name;

   private:
    std::shared_ptr<Texture> mainTexture_;  // own texture, without a source
    std::function<std::shared_ptr<Texture>()> source_;
    mutable std::weak_ptr<Texture> read_;  // what the source gave last
};

}  // namespace plumage
