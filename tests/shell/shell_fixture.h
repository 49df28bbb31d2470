#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/game.h"
#include "platform/content/content.h"
#include "platform/content/object_loader.h"
#include "platform/object/world.h"
#include "shell/menu_manager.h"
#include "support/engine_support.h"
#include "support/game_support.h"

namespace plumage::testing {

// Every type of the game, a fresh engine and services, a private content folder with the
// transition's animator ("animator:t": Idle, then 0.5 s Transition and TransitionReverse).
class ShellTest : public ::testing::Test {
   protected:
    TempContent content{"plumage-shell"};
    const std::filesystem::path& dir = content.path();

    void SetUp() override {
        RegisterAllTypes();
        ResetEngine();
        ResetGameServices();
        MenuManager::lastScene.clear();
        Write("animators/t.json", R"({"defaultState": "Idle", "states": [{"name": "Idle", "length": 0.1},
            {"name": "Transition", "length": 0.5}, {"name": "TransitionReverse", "length": 0.5}]})");
    }
    void TearDown() override {
        ResetEngine();
        ResetGameServices();
    }
    void Write(const std::string& rel, const std::string& text) { content.Write(rel, text); }
    // Copies the game's own content file at `rel` into the test's content.
    void CopyGameContent(const std::string& rel) {
        const std::filesystem::path to = dir / rel;
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy_file(std::filesystem::path(PLUMAGE_SOURCE_DIR) / "content" / rel, to);
    }
    static MenuManager& Manager() { return *MenuManager::OfScene(); }
    static GameObject* At(const std::string& path) { return World::Instance().activeScene().FindPath(path); }
};

}  // namespace plumage::testing
