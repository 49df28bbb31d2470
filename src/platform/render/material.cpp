/*
 * Serves an owned texture, or loads one on demand and holds it only weakly.
 */
#include "platform/render/material.h"

namespace plumage {

std::shared_ptr<Texture> Material::mainTexture() const {
    if (!source_) return mainTexture_;
    if (auto held = read_.lock()) return held;
    auto texture = source_();
    // A null result leaves read_ expired, so the next call runs the source again.
    read_ = texture;
    return texture;
}

void Material::SetMainTexture(std::shared_ptr<Texture> texture) {
    source_ = nullptr;
    read_.reset();
    mainTexture_ = std::move(texture);
}

void Material::SetMainTextureSource(std::function<std::shared_ptr<Texture>()> load) {
    mainTexture_.reset();
    read_.reset();
    source_ = std::move(load);
}

}  // namespace plumage
