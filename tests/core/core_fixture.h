/*
 * Puts a core test on a known footing and cleans up after it. Setup registers the types, empties
 * the engine, the preferences and the static outfit state, and then makes the folders for
 * categories and scenes. Tests write JSON there through the helpers and load it by name, so a
 * derived fixture runs the base setup before it writes.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/core_types.h"
#include "core/global_variables.h"
#include "platform/base/log.h"
#include "platform/content/assets.h"
#include "platform/content/content.h"
#include "platform/content/object_loader.h"
#include "platform/content/scenes.h"
#include "platform/loop/frame_loop.h"
#include "platform/object/platform_types.h"
#include "platform/object/world.h"
#include "platform/store/prefs.h"
#include "platform/view/view_types.h"
#include "support/engine_support.h"

namespace plumage::testing {

// A clean world, in-memory preferences and a private content folder.
class CoreTest : public ::testing::Test {
   protected:
    TempContent content{"plumage-core"};
    // Bound to the path inside content, so content has to be declared first.
    const std::filesystem::path& dir = content.path();
    void SetUp() override {
        RegisterPlatformTypes();
        RegisterViewTypes();
        RegisterCoreTypes();
        ResetEngine();
        Prefs::DeleteAll();
        GlobalVariables::ResetShared();
        std::filesystem::create_directories(dir / "data/categories");
        std::filesystem::create_directories(dir / "scenes");
    }
    void TearDown() override {
        ResetEngine();
        Prefs::DeleteAll();
    }
    void Write(const std::string& rel, const std::string& text) { content.Write(rel, text); }
    // A category of `n` items; the listed positions start unlocked.
    void WriteCategory(const std::string& name, int n, std::vector<int> unlocked = {}) {
        std::string items;
        for (int i = 0; i < n; ++i) {
            bool open = std::find(unlocked.begin(), unlocked.end(), i) != unlocked.end();
            // The mesh index equals the position, and a comma goes before each item but the first.
            // With n = 2 and unlocked {0}, item 0 gets Locked false and item 1 Locked true.
            items += std::string(i ? "," : "") + "{\"indexOfMesh\": " + std::to_string(i) +
                     ", \"Locked\": " + (open ? "false" : "true") + "}";
        }
        Write("data/categories/" + name + ".json", "{\"type\": \"Category\", \"items\": [" + items + "]}");
    }
};

}  // namespace plumage::testing
