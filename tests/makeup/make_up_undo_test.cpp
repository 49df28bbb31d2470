#include "makeup/make_up_undo.h"

#include <cstring>
#include <vector>

#include "core/global_variables.h"
#include "makeup/item_drag.h"
#include "makeup/make_up_manager.h"
#include "makeup/mirror_brush.h"
#include "makeup/salon_zoom.h"
#include "makeup/stroke_history.h"
#include "makeup/texture_symmetry.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/loop/frame_loop.h"
#include "platform/object/transform.h"
#include "platform/paint/texture_painter.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/ui/event_system.h"
#include "platform/ui/screen_point.h"
#include "platform/view/camera.h"
#include "platform/view/mesh_collider.h"
#include "platform/view/mesh_renderer.h"
#include "wardrobe/salon_fixture.h"

namespace plumage::testing {
namespace {

using Pixels = std::vector<uint8_t>;

// The make-up salon with a blush armed on the pointer's own ray: strokes are presses over her face.
class SalonUndo : public SalonTest {
   protected:
    void SetUp() override {
        SalonTest::SetUp();
        Input::Reset();
        // The frame's input as the game takes it; no drawing.
        FrameLoop::Hooks().pollEvents = [] { Input::BeginFrame(); };
        FrameLoop::Hooks().dispatchInput = [] { EventSystem::Process(); };
        Enter();
    }
    void TearDown() override {
        SalonTest::TearDown();
        Input::Reset();
    }
    void Enter() {
        EnterScene("MakeUpSalon");
        GameObject* m = At("MakeUpManager");
        ASSERT_NE(m, nullptr);
        manager = m->GetComponent<MakeUpManager>();
        undo = m->GetComponent<MakeUpUndo>();
        mirror = m->GetComponent<MirrorBrush>();
        zoom = m->GetComponent<SalonZoom>();
        ASSERT_TRUE(manager && undo && mirror && zoom);
        Frames(2);
        manager->SetBlush({0.78f, 0.2f, 0.45f, 1}, {});
    }
    TexturePainter& Body() const { return *manager->chickBody.get(); }
    Pixels Face() const {
        const auto& t = Body().canvas();
        return Pixels(t->data(), t->data() + size_t(t->width()) * t->height() * t->channels());
    }
    // Press at `from`, move to `to` over a few frames, release.
    static void Stroke(Vector2 from, Vector2 to) {
        Input::Push({InputEvent::Kind::PointerDown, from, {}});
        Frames(1);
        for (int i = 1; i <= 6; ++i) {
            Input::Push({InputEvent::Kind::PointerMove, from + (to - from) * (float(i) / 6), {}});
            Frames(1);
        }
        Input::Push({InputEvent::Kind::PointerUp, to, {}});
        Frames(2);
    }
    // The texture coordinate the main camera's ray through `screen` meets on her body.
    Vector2 HitAt(Vector2 screen) const {
        RaycastHit hit;
        auto* collider = Body().gameObject().GetComponent<MeshCollider>();
        EXPECT_TRUE(collider->Raycast(Camera::main()->ScreenPointToRay({screen.x, screen.y, 0}), hit, 1e6f));
        return hit.textureCoord;
    }
    static constexpr Vector2 kLeftCheek{170, 484}, kRightCheek{406, 484};
    MakeUpManager* manager = nullptr;
    MakeUpUndo* undo = nullptr;
    MirrorBrush* mirror = nullptr;
    SalonZoom* zoom = nullptr;
};

TEST_F(SalonUndo, ThreeStrokesUndoneTwiceAndRedoneOnceLeaveTheFaceOfTwoStrokes) {
    const Pixels clean = Face();
    Stroke(kLeftCheek, kLeftCheek + Vector2{30, 10});
    Stroke(kRightCheek, kRightCheek + Vector2{-30, 10});
    const Pixels two = Face();
    // The third a remover, another kind of brush on the same face.
    manager->SetMakeUpRemover(manager->blushesMask);
    Frames(30);
    Stroke(kLeftCheek + Vector2{-10, 0}, kLeftCheek + Vector2{40, 0});
    const Pixels three = Face();
    ASSERT_NE(two, clean);
    ASSERT_NE(three, two);
    EXPECT_EQ(undo->history().undoCount(), 3u);

    undo->Undo();
    undo->Undo();
    undo->Redo();
    EXPECT_TRUE(Face() == two);
    undo->Redo();
    EXPECT_TRUE(Face() == three);
    for (int i = 0; i < 3; ++i) undo->Undo();
    EXPECT_TRUE(Face() == clean);
    undo->Undo();  // nothing left: nothing changes
    EXPECT_TRUE(Face() == clean);
    // A new stroke drops what could be redone.
    undo->Redo();
    Stroke(kLeftCheek, kLeftCheek + Vector2{10, 10});
    EXPECT_EQ(undo->history().redoCount(), 0u);
}

TEST_F(SalonUndo, LashesBroughtToHerEyesAreOneStep) {
    manager->OpenEyeLashesCategory();
    Frames(40);
    auto* lashes = Body().gameObject().GetComponent<MeshRenderer>();
    const std::shared_ptr<Texture> before = lashes->materials[1]->mainTexture();
    manager->TapEntry(1);  // the long lashes (she wears the natural ones)
    GameObject* icon = manager->selectionList()->GetChild(1)->Find("Icon");
    ASSERT_NE(icon, nullptr);
    Input::Push({InputEvent::Kind::PointerDown, {500, 500}, {}});
    Frames(1);
    icon->GetComponent<ItemDrag>()->onTriggerEnter.Invoke();  // the tool reaches her eyes
    icon->GetComponent<ItemDrag>()->onTriggerEnter.Invoke();  // and again within the same drag
    const std::shared_ptr<Texture> chosen = lashes->materials[1]->mainTexture();
    Input::Push({InputEvent::Kind::PointerUp, {500, 500}, {}});
    Frames(2);
    ASSERT_NE(chosen, before);
    EXPECT_EQ(undo->history().undoCount(), 1u);
    undo->Undo();
    EXPECT_EQ(lashes->materials[1]->mainTexture(), before);
    undo->Redo();
    EXPECT_EQ(lashes->materials[1]->mainTexture(), chosen);
}

TEST_F(SalonUndo, AnEyeColourChoiceIsOneStepOfItsOwn) {
    auto* eyes = manager->eyesObject->GetComponent<MeshRenderer>();
    const std::shared_ptr<Texture> before = eyes->materials[0]->mainTexture();
    auto green = Assets::Get<Texture>("heroine/eyes_green");
    ASSERT_NE(green, nullptr);
    manager->ChooseEyeColor(green);
    Frames(1);
    Stroke(kLeftCheek, kLeftCheek + Vector2{20, 0});
    EXPECT_EQ(undo->history().undoCount(), 2u);
    undo->Undo();
    EXPECT_EQ(eyes->materials[0]->mainTexture(), green);
    undo->Undo();
    EXPECT_EQ(eyes->materials[0]->mainTexture(), before);
    undo->Redo();
    EXPECT_EQ(eyes->materials[0]->mainTexture(), green);
}

TEST_F(SalonUndo, AMirroredStrokePaintsBothCheeksAlikeAndUndoesAsOne) {
    const Pixels clean = Face();
    mirror->SetOn(true);
    ASSERT_TRUE(mirror->isOn);
    EXPECT_TRUE(At("Canvas/PaintTools/Mirror/On")->activeSelf());
    Stroke(kLeftCheek, kLeftCheek + Vector2{25, 8});
    const Pixels painted = Face();
    const int w = Body().canvas()->width(), h = Body().canvas()->height();
    // Her midline is the texture's column 352 (|352): texel x mirrors to 703 - x. The cheeks' mask is
    // drawn from mirrored shapes, but its rasterised edge may differ by a texel: those are left out.
    const Texture& mask = *manager->blushesMask;
    auto open = [&](int x, int y) { return mask.data()[(size_t(y) * w + x) * 4 + 3] == 0; };
    int left = 0, right = 0, unmatched = 0;
    auto changed = [&](int x, int y) {
        return std::memcmp(&painted[(size_t(y) * w + x) * 4], &clean[(size_t(y) * w + x) * 4], 4) != 0;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 352; ++x) {
            if (open(x, y) != open(703 - x, y)) continue;
            const bool a = changed(x, y), b = changed(703 - x, y);
            left += a;
            right += b;
            unmatched += a != b;
        }
    EXPECT_GT(left, 200);
    EXPECT_EQ(right, left);
    EXPECT_EQ(unmatched, 0);
    EXPECT_EQ(undo->history().undoCount(), 1u);
    undo->Undo();
    EXPECT_TRUE(Face() == clean);
    mirror->Toggle();
    EXPECT_FALSE(mirror->isOn);
    EXPECT_FALSE(Body().mirrorX.has_value());
}

TEST_F(SalonUndo, MirroredBrowsArePaintedOnBothSidesAndUndoneTogether) {
    manager->OpenEyebrowsCategory();
    Frames(40);
    auto bold = Assets::Get<Texture>("heroine/eyebrows_bold");
    ASSERT_NE(bold, nullptr);
    manager->SetEyeBrow(bold, {});
    mirror->SetOn(true);
    TexturePainter& brows = *manager->eyebrows.get();
    const std::shared_ptr<Texture>& canvas = brows.canvas();
    const Pixels clean(canvas->data(), canvas->data() + size_t(canvas->width()) * canvas->height() * 4);
    Stroke({180, 694}, {200, 694});  // over her right brow only
    // Both brows take the bold ones, alike across the brows' own midline (their art is drawn mirrored,
    // its rasterised edge may differ by a texel or two).
    const int w = canvas->width();
    int left = 0, right = 0;
    for (int y = 0; y < canvas->height(); ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = (size_t(y) * w + x) * 4;
            if (std::memcmp(canvas->data() + i, &clean[i], 4) != 0) ++(x < w / 2 ? left : right);
        }
    EXPECT_GT(left, 100);
    EXPECT_NEAR(right, left, left / 50 + 2);
    undo->Undo();
    EXPECT_TRUE(Pixels(canvas->data(), canvas->data() + clean.size()) == clean);
}

TEST_F(SalonUndo, ASymmetryLineThatDoesNotFitKeepsTheMirrorOffWithAMessage) {
    const struct {
        int32_t width;
        float x;
    } cases[] = {{1024, 5000}, {1024, -3}, {0, 352}, {1024, std::numeric_limits<float>::quiet_NaN()}};
    for (const auto& c : cases) {
        auto bad = std::make_shared<TextureSymmetry>();
        bad->width = c.width;
        bad->symmetryX = c.x;
        mirror->faceSymmetry = bad;
        Log::Clear();
        mirror->SetOn(true);
        EXPECT_FALSE(mirror->isOn);
        EXPECT_FALSE(Body().mirrorX.has_value());
        EXPECT_FALSE(LogErrors().empty());
    }
    mirror->faceSymmetry = nullptr;
    mirror->SetOn(true);
    EXPECT_FALSE(mirror->isOn);
    // The line scales to a canvas of another size than its art's.
    auto half = std::make_shared<TextureSymmetry>();
    half->width = 512;
    half->symmetryX = 176;
    std::string error;
    EXPECT_FLOAT_EQ(half->LineFor(1024, error).value_or(0), 352);
}

TEST_F(SalonUndo, AZoomedStrokeLandsUnderThePointer) {
    // Beside the cheek's middle, about which the view zooms: zoomed, the same screen point is nearer it.
    const Vector2 at = kLeftCheek + Vector2{40, 0};
    const Vector2 unzoomed = HitAt(at);
    GameObject* eyesTarget = At("Canvas/EyesTarget");
    const Vector2 eyes = HitAt(*ScreenPointOf(*eyesTarget));
    zoom->ZoomAbout(kLeftCheek, 2.5f);
    Frames(1);
    // The lashes' target stays over her eyes, grown with them.
    const Vector2 eyesNow = HitAt(*ScreenPointOf(*eyesTarget));
    EXPECT_NEAR(eyesNow.x, eyes.x, 0.003f);
    EXPECT_NEAR(eyesNow.y, eyes.y, 0.003f);
    EXPECT_FLOAT_EQ(eyesTarget->transform().localScale().x, 2.5f);
    EXPECT_FLOAT_EQ(zoom->zoom(), 2.5f);
    const Vector2 uv = HitAt(at);
    ASSERT_GT(std::abs(uv.x - unzoomed.x) + std::abs(uv.y - unzoomed.y), 0.01f);
    const Pixels clean = Face();
    const int w = Body().canvas()->width(), h = Body().canvas()->height();
    Input::Push({InputEvent::Kind::PointerDown, at, {}});
    Frames(1);
    Input::Push({InputEvent::Kind::PointerUp, at, {}});
    Frames(1);
    const Pixels painted = Face();
    auto changed = [&](Vector2 t) {
        const size_t i = (size_t(t.y * h) * w + size_t(t.x * w)) * 4;
        return std::memcmp(&painted[i], &clean[i], 4) != 0;
    };
    EXPECT_TRUE(changed(uv));
    EXPECT_FALSE(changed(unzoomed));
    // Wheel notches and the button stay within 1..2.5.
    Input::Push({InputEvent::Kind::Wheel, {288, 500}, {}, -40});
    Frames(1);
    EXPECT_FLOAT_EQ(zoom->zoom(), 1);
    for (int i = 0; i < 5; ++i) {
        zoom->ZoomButton();
        EXPECT_GE(zoom->zoom(), 1);
        EXPECT_LE(zoom->zoom(), 2.5f);
    }
}

TEST_F(SalonUndo, APinchZoomsAndPansAndTheViewStaysOnTheScene) {
    Camera* cam = Camera::main();
    const float size = cam->orthographicSize;
    const Vector3 home = cam->transform().position();
    Input::Push({InputEvent::Kind::PointerDown, {248, 500}, {}});
    Input::Push({InputEvent::Kind::SecondTouchDown, {328, 500}, {}});
    Frames(1);
    Input::Push({InputEvent::Kind::PointerMove, {208, 500}, {}});
    Input::Push({InputEvent::Kind::SecondTouchMove, {368, 500}, {}});
    Frames(1);
    EXPECT_NEAR(zoom->zoom(), 2, 1e-4);
    EXPECT_NEAR(cam->orthographicSize, size / 2, 1e-4);
    // Both fingers far to one side: the view pans, but not past the scene's edge.
    Input::Push({InputEvent::Kind::PointerMove, {2208, 500}, {}});
    Input::Push({InputEvent::Kind::SecondTouchMove, {2368, 500}, {}});
    Frames(1);
    const float slack = (size - size / 2) * 576.0f / 1024.0f;
    EXPECT_NEAR(std::abs(cam->transform().position().x - home.x), slack, 1e-3);
    Input::Push({InputEvent::Kind::SecondTouchUp, {2368, 500}, {}});
    Input::Push({InputEvent::Kind::PointerUp, {2208, 500}, {}});
    Frames(1);
    EnterScene("HomeScene");
    EXPECT_FLOAT_EQ(Camera::main()->orthographicSize, size);
}

TEST_F(SalonUndo, TheHistoryKeepsThirtyStrokesInLittleMemory) {
    for (int i = 0; i < 36; ++i) {
        const Vector2 at = (i % 2 ? kRightCheek : kLeftCheek) + Vector2{float(i % 5) * 6, float(i % 3) * 6};
        Stroke(at, at + Vector2{30, 12});
    }
    EXPECT_EQ(undo->history().undoCount(), 30u);
    EXPECT_LT(undo->history().bytes(), size_t(8) << 20);
    int undone = 0;
    while (undo->history().undoCount() > 0 && undone < 40) {
        undo->Undo();
        ++undone;
    }
    EXPECT_EQ(undone, 30);
}

TEST_F(SalonUndo, UndoAfterLeavingTheSalonChangesNothing) {
    Stroke(kLeftCheek, kLeftCheek + Vector2{30, 10});
    manager->NextClicked();
    const std::shared_ptr<Texture> handed = GlobalVariables::makeUpSkinTex;
    ASSERT_NE(handed, nullptr);
    const Pixels look(handed->data(), handed->data() + size_t(handed->width()) * handed->height() * 4);
    EnterScene("HairSalon");
    Frames(2);
    Enter();
    const Pixels fresh = Face();
    undo->Undo();
    Frames(1);
    EXPECT_EQ(undo->history().undoCount(), 0u);
    EXPECT_TRUE(Pixels(handed->data(), handed->data() + look.size()) == look);
    EXPECT_TRUE(Face() == fresh);
}

// A saved look put on replaces the painter's canvas: the old steps are dropped, not replayed onto it.
TEST_F(SalonUndo, ANewCanvasStartsTheHistoryAgain) {
    Stroke(kLeftCheek, kLeftCheek + Vector2{30, 10});
    ASSERT_EQ(undo->history().undoCount(), 1u);
    Body().SetDrawingTexture(Body().canvas());
    const Pixels look = Face();
    Frames(1);
    EXPECT_EQ(undo->history().undoCount(), 0u);
    undo->Undo();
    EXPECT_TRUE(Face() == look);
    Stroke(kRightCheek, kRightCheek + Vector2{-30, 10});
    EXPECT_EQ(undo->history().undoCount(), 1u);
    undo->Undo();
    EXPECT_TRUE(Face() == look);
}

// The history alone, on a bare texture: only the rectangle a stroke touched is kept.
TEST(StrokeHistory, KeepsOnlyWhatAStrokeChanged) {
    auto tex = std::make_shared<Texture>(256, 256, TextureFormat::RGBA32);
    StrokeHistory history(3);
    auto paint = [&](int x, int y, uint8_t v) {
        history.BeforeWrite(tex, {x - 2, y - 2, 5, 5});
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) tex->data()[((y + dy) * 256 + x + dx) * 4] = v;
    };
    paint(10, 10, 50);
    paint(200, 200, 60);  // one stroke, two far spots: one rectangle between them
    history.EndStroke();
    EXPECT_LT(history.bytes(), 1000u);
    history.BeforeWrite(tex, {0, 0, 4, 4});  // a stamp that wrote nothing is no step
    history.EndStroke();
    EXPECT_EQ(history.undoCount(), 1u);
    for (int i = 0; i < 5; ++i) {
        paint(100, 100, uint8_t(i + 1));
        history.EndStroke();
    }
    EXPECT_EQ(history.undoCount(), 3u);
    while (history.Undo()) {
    }
    EXPECT_EQ(tex->data()[(100 * 256 + 100) * 4], 2);  // the oldest kept step undone: the second value
    EXPECT_EQ(tex->data()[(10 * 256 + 10) * 4], 50);
}

}  // namespace
}  // namespace plumage::testing
