#include "platform/render/material.h"

namespace plumage {

const std::shared_ptr<Texture>& Material::mainTexture() const {
    if (source_) {
        // Cleared first: a loader that asks again (through a copy, say) must not read the file twice.
        auto load = std::move(source_);
        source_ = nullptr;
        mainTexture_ = load();
    }
    return mainTexture_;
}

void Material::SetMainTexture(std::shared_ptr<Texture> texture) {
    source_ = nullptr;
    mainTexture_ = std::move(texture);
}

void Material::SetMainTextureSource(std::function<std::shared_ptr<Texture>()> load) {
    mainTexture_.reset();
    source_ = std::move(load);
}

}  // namespace plumage
