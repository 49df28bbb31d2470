#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/physics2d.h"
#include "platform/physics2d/physics2d_types.h"
#include "platform/physics2d/rigidbody2d.h"
#include "ui/ui_fixture.h"

namespace plumage::testing {

// Writes every trigger and press it hears into a shared journal: "Tool+Target", "Tool-Target", "Tool!".
class Journal : public Behaviour {
   public:
    static constexpr const char* kTypeName = "Journal";
    inline static std::vector<std::string> lines;
    void OnTriggerEnter2D(Collider2D* other) override { lines.push_back(name() + "+" + other->name()); }
    void OnTriggerExit2D(Collider2D* other) override { lines.push_back(name() + "-" + other->name()); }
    void OnMouseDown() override { lines.push_back(name() + "!"); }
};

// The game's frame hooks with the physics plugged in, and interface boxes with colliders.
class PhysicsTest : public UiTest {
   protected:
    void SetUp() override {
        UiTest::SetUp();
        RegisterPhysics2DTypes();
        Physics2D::Reset();
        Journal::lines.clear();
        FrameLoop::Hooks().physicsStep = [] { Physics2D::Step(); };
        EventSystem::unhandledPress = [](Vector2 p, GameObject* hit) { Physics2D::Press(p, hit); };
    }
    void TearDown() override {
        UiTest::TearDown();
        EventSystem::unhandledPress = nullptr;
        Physics2D::Reset();
    }
    // A box of `size` centred at `centre` on the canvas, with a box collider of the same size.
    GameObject* Trigger(const std::string& name, Vector2 centre, Vector2 size, bool body = false) {
        GameObject* go = Box(canvas, name, {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y});
        auto& rt = static_cast<RectTransform&>(go->transform());
        rt.SetPivot({0.5f, 0.5f});
        rt.SetAnchoredPosition(centre);
        go->AddComponent<BoxCollider2D>()->size = size;
        if (body) go->AddComponent<Rigidbody2D>();
        go->AddComponent<Journal>();
        return go;
    }
    static void MoveTo(GameObject* go, Vector2 centre) {
        static_cast<RectTransform&>(go->transform()).SetAnchoredPosition(centre);
    }
    // Frames until at least one fixed step has run.
    static void Step() { Frames(2); }
    // What was heard since the last call, sorted: which side hears first is not promised.
    static std::vector<std::string> Take() {
        auto out = std::move(Journal::lines);
        Journal::lines.clear();
        std::sort(out.begin(), out.end());
        return out;
    }
};

}  // namespace plumage::testing
