/*
 * Reads a named text from the content folder into a shared asset, and gives that reader to Assets
 * as its loader.
 */
#include "platform/content/text_asset.h"

#include "platform/base/file_read.h"
#include "platform/base/log.h"
#include "platform/content/assets.h"
#include "platform/content/content.h"

namespace plumage {

std::shared_ptr<TextAsset> LoadTextAsset(std::string_view path) {
    auto asset = std::make_shared<TextAsset>();
    asset->name = std::string(path);
    const std::string display = "texts/" + std::string(path) + ".txt";
    std::string error;
    if (ReadRegularFile(Content::PathOf(display), TextAsset::kMaxBytes, asset->text, error)) {
        asset->loaded = true;
    } else {
        // The caller gets a non-null asset either way; only loaded tells a failed read from an
        // empty file.
        asset->text.clear();
        Log::Error(display + ": " + error);
    }
    return asset;
}

void RegisterTextAssetLoader() { Assets::SetLoader(LoadTextAsset); }

}  // namespace plumage
