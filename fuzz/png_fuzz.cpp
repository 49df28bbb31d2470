// Pictures through the texture loader: any file ends in a texture within the bounds or the placeholder.
#include "fuzz_support.h"
#include "platform/base/log.h"
#include "platform/render/png.h"
#include "platform/render/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace plumage;
    // The path is worked out once and the one file is rewritten for each input.
    static const std::filesystem::path file = fuzz::Scratch() / "picture.png";
    fuzz::WriteFile(file, data, size);
    {
        const std::shared_ptr<Texture> texture = Texture::Load(file);
        if (!texture) fuzz::Fault("no texture, not even the placeholder");
        if (texture->width() < 1 || texture->height() < 1 || texture->width() > kMaxPngSide ||
            texture->height() > kMaxPngSide)
            fuzz::Fault("a texture of " + std::to_string(texture->width()) + " x " +
                        std::to_string(texture->height()));
    }
    // The block above has ended and released its texture, so the bytes counted as loaded must be
    // back at zero before the next input.
    if (Texture::LoadedBytes() != 0) fuzz::Fault("a texture gone keeps its share of the budget");
    std::string error;
    // The same file goes straight to the PNG reader, because Texture::Load hides a refusal behind
    // the placeholder and would never show an empty reason.
    if (!LoadPng(file, error) && error.empty()) fuzz::Fault("a picture refused without a reason");
    Log::Clear();
    return 0;
}
