#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/fields.h"
#include "platform/frame_loop.h"
#include "platform/log.h"
#include "platform/object_loader.h"
#include "platform/platform_types.h"
#include "platform/scenes.h"
#include "platform/world.h"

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
