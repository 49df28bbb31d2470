/*
 * Gives a UI test an engine with its types registered, a content root, the UI frame hooks and a
 * root object that carries a Canvas. Tests build rectangles under that canvas with Box, colour
 * them with Filled and push pointer events into Input, which wait there until Frames runs the
 * loop. The hooks are state shared through FrameLoop, so they are installed for each test and
 * emptied after it.
 */
#pragma once
#include <gtest/gtest.h>

#include "platform/animation/animation_types.h"
#include "platform/base/log.h"
#include "platform/content/content.h"
#include "platform/content/scenes.h"
#include "platform/frame/frame_renderer.h"
#include "platform/frame/ui_frame.h"
#include "platform/input/input.h"
#include "platform/loop/frame_loop.h"
#include "platform/object/platform_types.h"
#include "platform/object/rect_transform.h"
#include "platform/object/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_types.h"
#include "platform/view/view_types.h"
#include "support/engine_support.h"

namespace plumage::testing {

// A live canvas with the frame hooks of the game: input, event system, drawing.
class UiTest : public ::testing::Test {
   protected:
    GameObject* canvas = nullptr;
    void SetUp() override {
        RegisterPlatformTypes();
        RegisterAnimationTypes();
        RegisterViewTypes();
        RegisterUiTypes();
        ResetEngine();
        Input::Reset();
        EventSystem::Reset();
        Content::SetRoot(std::string(PLUMAGE_BINARY_DIR) + "/content");
        InstallUiFrameHooks();
        canvas = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("Canvas", true));
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        ResetEngine();
        FrameLoop::Hooks() = FrameHooks{};
    }
    // A child rectangle at the bottom-left based position (x, y) with the given size.
    static GameObject* Box(GameObject* parent, const std::string& name, Rect r) {
        auto go = std::make_unique<GameObject>(name, true);
        // The cast is unchecked, so the object above has to be created with true, as the canvas
        // is.
        auto& rt = static_cast<RectTransform&>(go->transform());
        // With anchors and pivot at (0, 0) the size delta is the size itself: {10, 20, 30, 40}
        // spans x 10 to 40 and y 20 to 60 from the parent's corner.
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition({r.x, r.y});
        rt.SetSizeDelta({r.width, r.height});
        // The parent takes ownership; the caller gets a plain pointer to the child.
        return parent->AddChild(std::move(go));
    }
    static Image* Filled(GameObject* go, Color c) {
        auto* img = go->AddComponent<Image>();
        img->SetColor(c);
        return img;
    }
    static void Pointer(InputEvent::Kind kind, Vector2 p) { Input::Push({kind, p, {}}); }
    static void Tap(Vector2 p) {
        // Frames run between press and release, so the two are not handled in the same frame.
        Pointer(InputEvent::Kind::PointerDown, p);
        Frames();
        Pointer(InputEvent::Kind::PointerUp, p);
        Frames();
    }
};

}  // namespace plumage::testing
