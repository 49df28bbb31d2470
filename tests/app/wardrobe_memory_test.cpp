// The heroine tries on every garment of the game's own content: the pictures stay within their budget,
// and every garment shows its own picture, never the missing one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "app/game.h"
#include "core/outfit_forms.h"
#include "platform/content/assets.h"
#include "platform/content/content.h"
#include "platform/content/json.h"
#include "platform/content/object_loader.h"
#include "platform/frame/frame_renderer.h"
#include "platform/object/world.h"
#include "platform/render/picture_memory.h"
#include "platform/render/pixel.h"
#include "platform/render/png.h"
#include "platform/render/scaled_image_cache.h"
#include "platform/view/mesh_renderer.h"
#include "support/engine_support.h"
#include "support/game_support.h"

namespace plumage {
namespace {

// Path of the object whose children are the holders; each child of a holder is one garment.
constexpr const char* kMeshes =
    "Stage/ChickHolder/AnimationHolder/chick_dressUp/grp_CHICK_CTRL/grp_chickMesh";
constexpr const char* kHolders[] = {"dresses", "pants", "skirts", "shirts", "shoes", "hair"};

// Builds the game's own Stage in a reset engine for each test. The scaled image cache is shared by
// the whole process and is emptied too, so pictures from earlier tests do not linger in it. The
// content root is set before the scene is built, since the Stage template and the materials are
// looked up under it.
class Wardrobe : public ::testing::Test {
   protected:
    void SetUp() override {
        RegisterAllTypes();
        testing::ResetEngine();
        testing::ResetGameServices();
        ScaledImageCache::Shared().Clear();
        Content::SetRoot(PLUMAGE_DEFAULT_CONTENT);
        Json doc = Json::parse(R"({"roots": [{"template": "scenes/Stage"}]})");
        World::Instance().InstallScene(ObjectLoader::BuildScene("Wardrobe", doc, "wardrobe test"));
        testing::Frames(1);
    }
    void TearDown() override {
        testing::ResetEngine();
        testing::ResetGameServices();
    }
    // A garment's colourways: "" for its own material, then each "<garment>_<colour>" of the content.
    static std::vector<std::string> ColoursOf(const GameObject& garment) {
        std::vector<std::string> colours{""};
        // The underscore belongs to the prefix so that a garment "dress1" does not claim
        // "dress10_red"; from "dress1_red" it leaves "red".
        const std::string prefix = garment.name + "_";
        for (const auto& f : std::filesystem::directory_iterator(Content::PathOf("materials/heroine"))) {
            const std::string stem = f.path().stem().string();
            // rfind with position 0 only tests the start of the name. The "_back" material is left
            // out, so it is never tried on as a colour.
            if (stem.rfind(prefix, 0) == 0 && stem != prefix + "back")
                colours.push_back(stem.substr(prefix.size()));
        }
        // A folder is listed in no fixed order, so sorting makes runs repeatable. It also keeps ""
        // in front, which matters because the garment's own material is not put back once a
        // colourway has replaced it.
        std::sort(colours.begin(), colours.end());
        return colours;
    }
    static GameObject* At(const std::string& path) { return World::Instance().activeScene().FindPath(path); }

    // Draws a frame; false when a missing picture shows (pure magenta) or an error was logged.
    static void Draw(const std::string& what) {
        testing::Frames(1);
        FrameRenderer::Invalidate();
        FrameRenderer::Render();
        const Bitmap& frame = FrameRenderer::framebuffer();
        // Opaque magenta must match exactly, and a single such pixel fails the check.
        const uint32_t magenta = PackPixel({255, 0, 255, 255});
        const size_t pixels = size_t(frame.width()) * size_t(frame.height());
        EXPECT_EQ(std::count(frame.data(), frame.data() + pixels, magenta), 0) << what;
        const auto errors = testing::LogErrors();
        // The message is only put together when the check fails, so front() is reached only when
        // there is at least one error.
        EXPECT_TRUE(errors.empty()) << what << ": " << errors.front();
        // Emptied so that an error is reported under the garment that caused it and not again
        // under the next.
        Log::Clear();
    }
};

// Tries each garment in each of its colourways, one at a time per holder, and keeps two sums:
// `peak`, the most memory really held after a drawing, and `allWorn`, what every different picture
// would take together. The test means something only if the second exceeds the budget while the
// first stays well below it.
TEST_F(Wardrobe, EveryGarmentOnInTurnStaysWithinThePictureBudget) {
    const std::string meshes = kMeshes;
    ASSERT_TRUE(At(meshes)) << "the heroine's meshes moved";
    size_t peak = PictureMemory::Used(), tried = 0, allWorn = 0;
    std::set<std::string> seen;  // by name: a picture read again is at another address
    for (const char* name : kHolders) {
        const Ref<GameObject> holder(At(meshes + "/" + name));
        ASSERT_TRUE(holder) << name;
        holder->SetActive(true);
        for (int i = 0; i < holder->childCount(); ++i)
            for (const std::string& colour : ColoursOf(*holder->GetChild(i))) {
                // Takes off what the holder showed before the next garment goes on; otherwise the
                // worn pictures would pile up and the peak would measure several garments at once.
                OutfitForms::ClearHolder(holder);
                GameObject* garment = holder->GetChild(i);
                garment->SetActive(true);
                const std::string what = garment->Path() + " " + colour;
                // The empty colour keeps the material the garment came with.
                if (!colour.empty())
                    garment->GetComponent<MeshRenderer>()->material() =
                        Assets::Get<Material>("heroine/" + garment->name + "_" + colour);
                Draw(what);
                // Measured after drawing and while the garment is still on, when its pictures are
                // in memory.
                peak = std::max(peak, PictureMemory::Used());
                ASSERT_LE(PictureMemory::Used(), PictureMemory::kBudget) << what;
                ++tried;
                // Every picture it is drawn with is its own, in memory while it is worn.
                std::vector<MeshRenderer*> renderers;
                garment->GetComponentsInChildren(renderers);
                for (auto* r : renderers)
                    for (const auto& m : r->materials) {
                        // Asked before mainTexture() is called, so the answer rests on what the
                        // drawing loaded.
                        ASSERT_TRUE(m && m->mainTextureLoaded()) << what;
                        auto texture = m->mainTexture();
                        ASSERT_TRUE(texture) << what;
                        EXPECT_FALSE(texture->isPlaceholder()) << what;
                        // insert reports true only for a new name, so a picture shared by several
                        // garments or colourways is added once. Counting it again would inflate
                        // the sum that has to exceed the budget.
                        if (seen.insert(texture->name).second)
                            allWorn += Texture::FullBytes(texture->width(), texture->height(),
                                                          texture->format() == TextureFormat::RGBA32);
                    }
            }
        OutfitForms::ClearHolder(holder);
        // The first garment goes back on, so the later holders are tried on a heroine who still
        // wears something from this one, and the peak includes it.
        holder->GetChild(0)->SetActive(true);
    }
    // Counts garment and colour pairs. Without a lower limit, holders that turned up nearly empty
    // would let the test pass with little checked.
    EXPECT_GT(tried, 90u);
    // Keeping every picture worn would not fit; giving back what is taken off does.
    EXPECT_GT(allWorn, PictureMemory::kBudget);
    EXPECT_LT(peak, PictureMemory::kBudget / 2);
    std::printf("%zu garments, %zu pictures: %.1f MiB if all were kept, peak %.1f MiB held\n", tried,
                seen.size(), allWorn / 1048576.0, peak / 1048576.0);
    // With the variable set, the last drawn frame is saved: the last colourway of the last holder,
    // as nothing is drawn after the first garment is put back.
    if (const char* shot = std::getenv("PLUMAGE_WARDROBE_SHOT")) SavePng(shot, FrameRenderer::framebuffer());
}

// A garment taken off gives its picture back; put on again, it is read again and looks the same.
TEST_F(Wardrobe, AGarmentTakenOffGivesItsPictureBackAndIsReadAgain) {
    const Ref<GameObject> holder(At(std::string(kMeshes) + "/dresses"));
    // The test wears the child at index 2, so there must be at least three.
    ASSERT_TRUE(holder && holder->childCount() > 2);
    holder->SetActive(true);
    OutfitForms::ClearHolder(holder);
    GameObject* dress = holder->GetChild(2);
    dress->SetActive(true);
    Draw("first");
    auto* renderer = dress->GetComponentInChildren<MeshRenderer>();
    ASSERT_TRUE(renderer && !renderer->materials.empty());
    // Held by the test itself, so it can still be asked about its picture once the dress is off.
    const auto material = renderer->materials[0];
    ASSERT_TRUE(material->mainTextureLoaded());
    // A weak pointer, because a shared one would keep the picture alive and expired() could never
    // become true.
    std::weak_ptr<Texture> firstRead = material->mainTexture();
    // A copy of the pixels that outlives the texture, for comparison with the second reading.
    const Bitmap pixels = firstRead.lock()->Premultiplied();
    const size_t worn = Texture::LoadedBytes();

    dress->SetActive(false);
    // No frame runs in between: switching the garment off is enough to give the picture back.
    EXPECT_FALSE(material->mainTextureLoaded());
    EXPECT_TRUE(firstRead.expired());
    EXPECT_LT(Texture::LoadedBytes(), worn);

    dress->SetActive(true);
    Draw("again");
    EXPECT_TRUE(material->mainTextureLoaded());
    // The same total as before shows that the first reading left nothing behind in the count.
    EXPECT_EQ(Texture::LoadedBytes(), worn);
    // Compared by content, since the texture read again is another object.
    EXPECT_TRUE(material->mainTexture()->Premultiplied() == pixels);
}

}  // namespace
}  // namespace plumage
