#pragma once
#include <memory>

#include "core/wardrobe.h"
#include "platform/object/component.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace plumage {

template <typename T>
class Fields;

// Keeper of the state that outlives scene changes. Its object survives scene loads.
class GlobalVariables : public Behaviour {
   public:
    static constexpr const char* kTypeName = "GlobalVariables";
    static void Describe(Fields<GlobalVariables>& f);

    std::shared_ptr<Outfit> defaultOutfit;  // worn at start
    DressUpItemRef defaultHair;             // worn at start

    // The shared variables of the process; empty until written.
    inline static OutfitType outfitType = OutfitType::Dress;
    inline static int32_t itemsUsed = 0;
    inline static std::shared_ptr<Outfit> sdefaultOutfit;
    inline static std::shared_ptr<Outfit> currentOutfit;
    inline static std::shared_ptr<Outfit> stylistOutfit;
    inline static DressUpItemRef chosenHair;
    inline static std::shared_ptr<Sprite> shootingLocation;
    inline static std::shared_ptr<Texture> girlTex;
    inline static std::shared_ptr<Texture> makeUpSkinTex;
    inline static std::shared_ptr<Texture> eyebrowTex;
    inline static std::shared_ptr<Material> eyeLashMaterial;
    inline static std::shared_ptr<Texture> eyesTexture;

    void Awake() override;
    // Switches the debug log off for the rest of the run.
    void DisableLog();
    // Raises the effort counter (a control that counts as styling work; automation).
    void AddItemsUsed(int count);

    // The painted make-up (every layer of MakeUpLayers) back to none.
    static void ForgetMakeUp();
    // Back to "nothing written yet" (a new run; tests).
    static void ResetShared();

   private:
    inline static Ref<GlobalVariables> instance_;
};

}  // namespace plumage
