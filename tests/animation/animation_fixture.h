#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animation_types.h"
#include "platform/animation/animator.h"
#include "platform/animation/color_target.h"
#include "platform/base/log.h"
#include "platform/base/time.h"
#include "platform/content/assets.h"
#include "platform/content/content.h"
#include "platform/content/fields.h"
#include "platform/loop/frame_loop.h"
#include "platform/object/platform_types.h"
#include "platform/object/rect_transform.h"
#include "platform/object/world.h"
#include "support/engine_support.h"

namespace plumage::testing {

// Stands in for an image or a text: a colour the animator can fade.
class Tint : public Component, public ColorTarget {
   public:
    static constexpr const char* kTypeName = "Tint";
    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
    Color color{0.2f, 0.4f, 0.6f, 1.0f};
};

// Records the events an animator calls on its object, with the frame they came in.
class EventProbe : public Behaviour {
   public:
    static constexpr const char* kTypeName = "EventProbe";
    static void Describe(Fields<EventProbe>& f) { f.Operation("Hit", &EventProbe::Hit); }
    void Hit(std::string tag) { hits.push_back(tag + "@" + std::to_string(Time::frameCount)); }
    std::vector<std::string> hits;
};

class AnimationTest : public ::testing::Test {
   protected:
    void SetUp() override {
        RegisterPlatformTypes();
        RegisterAnimationTypes();
        TypeRegistry::Instance().Component<EventProbe>();
        ResetEngine();
    }
    void TearDown() override {
        ResetEngine();
        Content::SetRoot("content");
    }

    // A controller from JSON text that must be valid.
    static std::shared_ptr<AnimatorController> Controller(const std::string& json) {
        auto c = AnimatorController::FromJson(Content::ParseJson(json, "test"), "animators/test.json");
        EXPECT_EQ(Errors(), std::vector<std::string>{}) << json;
        EXPECT_FALSE(c->states.empty());
        return c;
    }
    // A detached object (a UI one by default) to build a tree under before it joins the scene.
    static GameObjectPtr Object(const std::string& name, bool rect = true) {
        return std::make_unique<GameObject>(name, rect);
    }
    static Animator* AddAnimator(GameObject& go, std::shared_ptr<AnimatorController> c) {
        auto* a = go.AddComponent<Animator>();
        a->controller = std::move(c);
        return a;
    }
    static GameObject* Spawn(GameObjectPtr tree) {
        return World::Instance().activeScene().AddRoot(std::move(tree));
    }
    static Vector2 Anchored(GameObject& go) {
        return static_cast<RectTransform&>(go.transform()).anchoredPosition();
    }

    static std::vector<std::string> Errors() { return LogErrors(); }
};

}  // namespace plumage::testing
