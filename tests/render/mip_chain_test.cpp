#include "platform/render/mip_chain.h"

#include <gtest/gtest.h>

#include "platform/render/png.h"
#include "platform/render/texture.h"
#include "render_test_util.h"
#include "support/engine_support.h"

namespace plumage {
namespace {

// A texture's chain is built once per Apply(): drawn again it is the same chain (no resampling, no new
// memory); new pixels build it again from them; and it goes with its texture, its bytes given back.
TEST(MipChainCache, ReusedUntilTheTextureChangesAndGoneWithIt) {
    testing::TempFolder dir("plumage-mips");
    PixelImage image{64, 32, true, std::vector<uint8_t>(64 * 32 * 4, 200)};
    ASSERT_TRUE(SavePng(dir.path() / "t.png", image));
    const size_t before = Texture::LoadedBytes();
    auto texture = Texture::Load(dir.path() / "t.png");
    ASSERT_FALSE(texture->isPlaceholder());
    EXPECT_EQ(Texture::LoadedBytes(), before + 64 * 32 * 4) << "the straight pixels only, until drawn";
    const size_t loaded = Texture::LoadedBytes() + 64 * 32 * 4;  // and the premultiplied copy, once built

    const MipChain& chain = TextureMips(texture);
    ASSERT_EQ(chain.levelCount(), 7);  // 64x32 down to 1x1
    EXPECT_EQ(&chain.Level(0), &texture->Premultiplied());
    const uint32_t* small = chain.Level(3).data();
    EXPECT_EQ(Texture::LoadedBytes(), loaded + chain.SmallerBytes());
    EXPECT_EQ(chain.SmallerBytes(), MipChain::SmallerBytes(64, 32));

    EXPECT_EQ(&TextureMips(texture), &chain);
    EXPECT_EQ(TextureMips(texture).Level(3).data(), small) << "reused, not built again";
    EXPECT_EQ(Texture::LoadedBytes(), loaded + chain.SmallerBytes()) << "counted once";

    const Rgba8 old = chain.Level(6).PixelAt(0, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) texture->SetPixel(x, y, {0, 0, 1, 1});
    EXPECT_EQ(TextureMips(texture).Level(6).PixelAt(0, 0), old) << "writes without Apply() are not seen";
    texture->Apply();
    EXPECT_EQ(TextureMips(texture).Level(6).PixelAt(0, 0), (Rgba8{0, 0, 255, 255}))
        << "built from the new pixels";
    EXPECT_EQ(Texture::LoadedBytes(), loaded + chain.SmallerBytes()) << "the same size, counted once";

    // A copy builds its own chain on its own pixels.
    Texture copy = *texture;
    EXPECT_NE(&copy.Mips().Level(0), &texture->Premultiplied());
    EXPECT_EQ(copy.Mips().Level(6).PixelAt(0, 0), (Rgba8{0, 0, 255, 255}));

    texture.reset();
    EXPECT_EQ(Texture::LoadedBytes(), before) << "the chain went with its texture";
}

TEST(MipChainCache, NoTextureHasAnEmptyChain) { EXPECT_EQ(TextureMips(nullptr).levelCount(), 0); }

}  // namespace
}  // namespace plumage
