/*
 * Gives each test an engine whose platform types are registered and whose state is reset both
 * before and after it, plus a shortcut that adds a named object to the active scene.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/fields.h"
#include "platform/object/platform_types.h"
#include "support/engine_support.h"

namespace plumage::testing {

// A clean world with the simulated 60 fps clock.
class EngineTest : public ::testing::Test {
   protected:
    void SetUp() override {
        RegisterPlatformTypes();
        ResetEngine();
    }
    void TearDown() override { ResetEngine(); }
    static GameObject* AddRoot(const std::string& name) {
        return World::Instance().activeScene().AddRoot(std::make_unique<GameObject>(name));
    }
};

}  // namespace plumage::testing
