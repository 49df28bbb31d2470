#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/content/assets.h"
#include "platform/content/fields.h"
#include "platform/content/object_loader.h"
#include "platform/content/scenes.h"
#include "platform/loop/frame_loop.h"
#include "platform/object/platform_types.h"
#include "platform/object/world.h"

namespace plumage::testing {

// A clean world with the simulated 60 fps clock.
class EngineTest : public ::testing::Test {
   protected:
    void SetUp() override {
        RegisterPlatformTypes();
        World::Instance().Reset();
        Scenes::Reset();
        FrameLoop::Reset();
        Log::Clear();
    }
    void TearDown() override {
        World::Instance().Reset();
        Scenes::Reset();
        Templates::Clear();
        Assets::Clear();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) FrameLoop::RunFrame(1.0f / 60.0f);
    }
    static GameObject* AddRoot(const std::string& name) {
        return World::Instance().activeScene().AddRoot(std::make_unique<GameObject>(name));
    }
};

}  // namespace plumage::testing
