#pragma once
#include <gtest/gtest.h>

#include <string>

#include "app/game.h"
#include "core/global_variables.h"
#include "platform/content/assets.h"
#include "platform/content/content.h"
#include "platform/content/scenes.h"
#include "platform/object/world.h"
#include "support/engine_support.h"
#include "support/game_support.h"
#include "wardrobe/dress_up_manager.h"

namespace plumage::testing {

// The game's own content and services: the salons as a player meets them.
class SalonTest : public ::testing::Test {
   protected:
    SimulatedAdNetwork* ads = nullptr;

    void SetUp() override {
        RegisterAllTypes();
        ResetEngine();
        ResetGameServices();
        DressUpManager::Instance = nullptr;
        Content::SetRoot(PLUMAGE_BINARY_DIR "/content");
        ads = InstallSimulatedAds();
        EnterScene("Splash");  // the services
    }
    void TearDown() override {
        ResetEngine();
        ResetGameServices();
    }
    static GameObject* At(const std::string& path) { return World::Instance().activeScene().FindPath(path); }
    static std::shared_ptr<Category> Cat(const char* name) {
        return Assets::Data<Category>(std::string("categories/") + name);
    }
    // The holder of a slot on the scene's heroine.
    static GameObject* Holder(const char* name) {
        return At(
            std::string("Stage/ChickHolder/AnimationHolder/chick_dressUp/grp_CHICK_CTRL/grp_chickMesh/") +
            name);
    }
    // Which child of the holder is on, or -1 (the first one on).
    static int Showing(const char* holder) {
        GameObject* h = Holder(holder);
        for (int i = 0; h && i < h->childCount(); ++i)
            if (h->GetChild(i)->activeSelf()) return i;
        return -1;
    }
};

}  // namespace plumage::testing
