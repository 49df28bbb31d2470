// The interface keeps its drawing order and rectangles between frames; every change must still show in
// the very next frame, as a frame laid out from scratch would draw it.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/screen.h"
#include "platform/object/world.h"
#include "platform/render/painter.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tree.h"
#include "platform/view/camera.h"
#include "ui_fixture.h"

namespace plumage::testing {
namespace {

// Scene shared by these tests: a panel holds a row, the row holds a swatch, and a bar in the panel
// takes its size from its anchors. A label stands apart on the canvas. This lets a test change an
// ancestor and check descendants whose own values were never touched.
class UiCacheTest : public UiTest {
   protected:
    GameObject* panel = nullptr;
    GameObject* row = nullptr;
    Image* swatch = nullptr;
    Image* stretched = nullptr;
    Text* label = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        Filled(Box(canvas, "Background", {0, 0, float(Screen::width), float(Screen::height)}),
               {0.9f, 0.8f, 0.85f, 1});
        panel = Box(canvas, "Panel", {40, 300, 300, 200});
        Filled(panel, {0.2f, 0.3f, 0.7f, 1});
        row = Box(panel, "Row", {10, 10, 200, 60});
        swatch = Filled(Box(row, "Swatch", {5, 5, 40, 40}), {0.9f, 0.1f, 0.1f, 1});
        // Fills the panel whatever its size.
        GameObject* fill = Box(panel, "Fill", {0, 0, 0, 0});
        // The bar has no size of its own, so resizing the panel has to resize it although nothing
        // on the bar is set.
        static_cast<RectTransform&>(fill->transform()).SetAnchorMax({1, 0.1f});
        stretched = Filled(fill, {0.1f, 0.8f, 0.2f, 1});
        label = Box(canvas, "Label", {380, 900, 160, 48})->AddComponent<Text>();
        label->SetText("120");
        // Puts the starting picture on the screen, so that later counts and comparisons measure
        // only what a test changes.
        Frames(2);
    }

    // Every graphic's kept rectangle is the one its transforms give now.
    static void ExpectRectsCurrent(const std::string& what) {
        // item.rect is the kept value and ScreenRect() the one worked out now. Comparing them
        // finds a stale rectangle even where another graphic covers it and the pixels would not
        // tell.
        for (const UiItem& item : CollectUi()) {
            const Rect exact = item.graphic->ScreenRect();
            EXPECT_NEAR(item.rect.x, exact.x, 1e-3f) << what << ": " << item.graphic->gameObject().Path();
            EXPECT_NEAR(item.rect.y, exact.y, 1e-3f) << what << ": " << item.graphic->gameObject().Path();
            EXPECT_NEAR(item.rect.width, exact.width, 1e-3f) << what;
            EXPECT_NEAR(item.rect.height, exact.height, 1e-3f) << what;
        }
    }
    // The framebuffer against a frame whose order and rectangles are found again from nothing.
    static void ExpectSameAsFreshLayout(const std::string& what) {
        // This has to be a copy, because Render() below draws over the live framebuffer.
        Bitmap shown = FrameRenderer::framebuffer();
        // Both calls are needed. Forgetting only the recording would let the new one be made from
        // the same kept order and rectangles, and a stale layout would then agree with itself.
        World::Instance().NoteTreeChanged();
        FrameRenderer::InvalidateRecording();
        // This render moves the frame renderer's counters too, so callers check their counts
        // before they call this helper.
        FrameRenderer::Render();
        EXPECT_TRUE(shown == FrameRenderer::framebuffer()) << what << ": the kept layout is stale";
    }
    static Rgba8 At(float x, float y) { return FrameRenderer::framebuffer().PixelAt(int(x), int(y)); }
};

TEST_F(UiCacheTest, EveryChangeShowsInTheNextFrame) {
    auto& panelRect = static_cast<RectTransform&>(panel->transform());
    auto& rowRect = static_cast<RectTransform&>(row->transform());
    // The steps run in order on one scene and build on each other: the mask is moved after it was
    // added, and the group's alpha is changed on the component that the step before created.
    // Reordering or removing one can break those after it.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"parent moved",
         [&] {
             {
                 auto v = panelRect.anchoredPosition();
                 v.x += 17;
                 panelRect.SetAnchoredPosition(v);
             }
         }},
        {"grandparent scaled",
         [&] {
             // The panel is two levels above the swatch, so the swatch must be laid out again with
             // none of its own values changed.
             panelRect.SetLocalScale({1.5f, 1.25f, 1});
         }},
        {"parent rotated",
         [&] {
             {
                 auto v = rowRect.localEulerAngles();
                 v.z = 30;
                 rowRect.SetLocalEulerAngles(v);
             }
         }},
        {"parent resized (a stretched child follows)",
         [&] {
             panelRect.SetSizeDelta({360, 240});
         }},
        {"widget disabled", [&] { swatch->SetEnabled(false); }},
        {"widget enabled", [&] { swatch->SetEnabled(true); }},
        {"text changed", [&] { label->SetText("121"); }},
        {"colour changed",
         [&] {
             swatch->SetColor({0, 0, 1, 1});
         }},
        {"half out of its row",
         [&] {
             {
                 auto v = static_cast<RectTransform&>(swatch->transform()).anchoredPosition();
                 // The row is 200 wide and the swatch 40, so it now spans 180..220 and sticks out
                 // by 20. That gives the mask in the next step something to cut off.
                 v.x = 180;
                 static_cast<RectTransform&>(swatch->transform()).SetAnchoredPosition(v);
             }
         }},
        {"clipped by a mask", [&] { row->AddComponent<RectMask2D>(); }},
        {"mask moved",
         [&] {
             {
                 auto v = rowRect.anchoredPosition();
                 v.x += 9;
                 rowRect.SetAnchoredPosition(v);
             }
         }},
        {"faded by a group", [&] { panel->AddComponent<CanvasGroup>()->alpha = 0.5f; }},
        {"group alpha changed", [&] { panel->GetComponent<CanvasGroup>()->alpha = 0.25f; }},
        {"moved to another parent", [&] { swatch->gameObject().SetParent(canvas); }},
        {"drawn first", [&] { swatch->gameObject().SetSiblingIndex(1); }},
    };
    for (const auto& [what, change] : changes) {
        // Read anew in each round, since the fresh layout at the end of the round before rendered
        // as well.
        const uint64_t composites = FrameRenderer::composites();
        change();
        Frames(1);
        // Exactly one composite: none would mean the change was missed, and more would mean it was
        // painted repeatedly.
        EXPECT_EQ(FrameRenderer::composites() - composites, 1u) << what;
        ExpectRectsCurrent(what);
        ExpectSameAsFreshLayout(what);
    }
}

// A full repaint draws every pixel again from the kept recording of a still interface; only a repaint that
// forgets recordings records it anew, and both give the same screen.
TEST_F(UiCacheTest, AFullRepaintKeepsAStillInterfacesRecording) {
    // A copy of the good picture, while screen on the next line is a reference to the live
    // framebuffer that the test spoils.
    const Bitmap shown = FrameRenderer::framebuffer();
    Bitmap& screen = FrameRenderer::framebuffer();
    const uint64_t records = FrameRenderer::interfaceRecords();
    // Nothing in the scene has this colour, so a pixel the repaint skips stays different and fails
    // the comparison.
    screen.Fill({0, 0, screen.width(), screen.height()}, PackPixel({255, 0, 255, 255}));
    // Asks for every pixel again but keeps the recorded drawing, so the count of records must not
    // move. InvalidateRecording() below drops the recording as well and costs exactly one more.
    FrameRenderer::Invalidate();
    Frames(1);
    EXPECT_EQ(FrameRenderer::interfaceRecords(), records);
    EXPECT_TRUE(shown == screen) << "the repaint left pixels of what was there";
    screen.Fill({0, 0, screen.width(), screen.height()}, PackPixel({255, 0, 255, 255}));
    FrameRenderer::InvalidateRecording();
    Frames(1);
    EXPECT_EQ(FrameRenderer::interfaceRecords(), records + 1);
    EXPECT_TRUE(shown == screen);
}

TEST_F(UiCacheTest, AMovedParentCarriesItsWidgetOnScreen) {
    const Rect before = swatch->ScreenRect();
    // The swatch's green is 0.1, which is 25.5 of 255 and rounds to 26. The panel's 0.3 and the
    // background's 0.8 lie far from it, so this value tells the swatch apart. The offset of 20 is
    // the middle of its 40 by 40 square.
    EXPECT_EQ(At(before.x + 20, before.y + 20).g, 26);
    {
        auto v = static_cast<RectTransform&>(panel->transform()).anchoredPosition();
        v.y += 100;
        static_cast<RectTransform&>(panel->transform()).SetAnchoredPosition(v);
    }
    Frames(1);
    EXPECT_NE(At(before.x + 20, before.y + 20).g, 26) << "the widget stayed where it was";
    // 120 is the old offset of 20 plus the 100 the panel moved up.
    EXPECT_EQ(At(before.x + 20, before.y + 120).g, 26) << "the widget is not where its parent took it";
}

TEST_F(UiCacheTest, CanvasesAndCamerasAreFoundAsTheyComeAndGo) {
    GameObject* second = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("Over", true));
    auto* over = second->AddComponent<Canvas>();
    EXPECT_EQ(ActiveCanvases().size(), 2u);
    // The order is a plain field with no setter to announce the change, so the next call has to go
    // by its current value.
    over->sortingOrder = -1;
    EXPECT_EQ(ActiveCanvases().front(), over) << "a lower sorting order draws first";
    second->SetActive(false);
    EXPECT_EQ(ActiveCanvases().size(), 1u);
    // A canvas inside another draws as part of it.
    Box(panel, "Nested", {0, 0, 10, 10})->AddComponent<Canvas>();
    EXPECT_EQ(ActiveCanvases().size(), 1u);

    // The scene starts without a camera, so the counts below include only the two made here.
    EXPECT_TRUE(Camera::AllCameras().empty());
    GameObject* a = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("A"));
    GameObject* b = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("B"));
    // B gets its camera first although A comes first in the tree, so the two possible orders give
    // different answers for main().
    Camera* camB = b->AddComponent<Camera>();
    Camera* camA = a->AddComponent<Camera>();
    ASSERT_EQ(Camera::AllCameras().size(), 2u);
    EXPECT_EQ(Camera::main(), camA) << "equal depths keep the tree's order, not the order of enabling";
    // A lower depth puts B ahead of A despite the tree's order.
    camB->depth = -1;
    EXPECT_EQ(Camera::main(), camB);
    camB->SetEnabled(false);
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{camA});
    World::Instance().Destroy(a);
    // Destroy() only marks the object; this removes it now, without running a frame. With B's
    // camera disabled above, none is left.
    World::Instance().FlushDestroyed();
    EXPECT_TRUE(Camera::AllCameras().empty());
}

// An Image kind that draws a field of its own on top: it cannot say what it reads.
class Striped : public Image {
   public:
    // Can be changed without a call that marks the graphic as changed, which is what the last part
    // of the recording test relies on.
    float stripe = 0.5f;
    void Draw(Painter& painter, float alpha) const override {
        Image::Draw(painter, alpha);
        const Rect r = ScreenRect();
        // A bar 4 high whose width is a share of the rectangle: at 0.5 on a graphic 100 wide it is
        // 50. It ignores alpha and is always opaque black.
        painter.FillRect({r.x, r.y, r.width * stripe, 4}, {0, 0, 0, 1});
    }
};

// Red rises with x and green with y, so showing another part of the texture changes the pixels. A
// different blue gives a texture that can be told from the default one.
std::shared_ptr<Texture> Tiles(float blue = 0.5f) {
    auto t = std::make_shared<Texture>(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) t->SetPixel(x, y, {x / 15.0f, y / 15.0f, blue, 1});
    // Pixels set in a texture do not show until they are applied.
    t->Apply();
    return t;
}

// A hierarchy six levels deep, each level a panel with a picture: a still frame records nothing, and every
// kind of change, at any depth, shows in the very next frame exactly as a full repaint draws it.
TEST_F(UiCacheTest, EveryKindOfChangeAtAnyDepthShowsInTheNextFrameAsAFullRepaintDrawsIt) {
    // The canvas is entry 0, so the box made in round d is level[d + 1] while its image is
    // fills[d]: fills[3] belongs to level[4].
    std::vector<GameObject*> level{canvas};
    std::vector<Image*> fills;
    for (int d = 0; d < 6; ++d) {
        // Each box is 30 narrower and 34 lower than the one around it, ending at 110 by 130. With
        // the offset of 12 and 14 it still fits inside its parent and leaves a visible border of
        // it.
        GameObject* box =
            Box(level.back(), "Level" + std::to_string(d), {12, 14, 260 - 30.0f * d, 300 - 34.0f * d});
        fills.push_back(Filled(box, {0.15f * d, 0.9f - 0.1f * d, 0.3f, 1}));
        level.push_back(box);
    }
    GameObject* deep = level.back();
    auto rectOf = [](GameObject* go) -> RectTransform& {
        return static_cast<RectTransform&>(go->transform());
    };
    GameObject* grouped = Box(canvas, "Grouped", {330, 420, 160, 160});
    grouped->AddComponent<CanvasGroup>()->alpha = 0.6f;
    Image* inGroup = Filled(Box(grouped, "Inside", {20, 20, 60, 60}), {0.9f, 0.5f, 0.1f, 1});
    Text* deepLabel = Box(deep, "Label", {4, 4, 80, 40})->AddComponent<Text>();
    deepLabel->SetText("7");
    auto tiles = Tiles();
    auto sprite = std::make_shared<Sprite>(Sprite::FromTexture(tiles));
    Frames(2);
    // These steps also build on each other, and the later ones depend on what the earlier ones
    // moved or switched back on.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"position, deep",
         [&] {
             rectOf(deep).SetAnchoredPosition({30, 9});
         }},
        {"size, deep",
         [&] {
             rectOf(deep).SetSizeDelta({120, 70});
         }},
        {"size of a middle level (the ones below follow)",
         [&] {
             rectOf(level[3]).SetSizeDelta({190, 160});
         }},
        {"text, deep", [&] { deepLabel->SetText("42"); }},
        {"font size", [&] { deepLabel->SetFontSize(36); }},
        {"anchors",
         [&] {
             rectOf(deep).SetAnchors({0.2f, 0.1f}, {0.9f, 0.8f});
         }},
        {"pivot",
         [&] {
             rectOf(level[4]).SetPivot({0.5f, 0.5f});
         }},
        {"rotation",
         [&] {
             rectOf(level[2]).SetLocalEulerAngles({0, 0, 12});
         }},
        {"scale",
         [&] {
             rectOf(level[1]).SetLocalScale({0.8f, 1.1f, 1});
         }},
        {"position of the top level",
         [&] {
             rectOf(level[1]).SetAnchoredPosition({25, 40});
         }},
        {"colour, deep",
         [&] {
             fills.back()->SetColor({1, 0, 1, 1});
         }},
        {"sprite", [&] { fills[3]->SetSprite(sprite); }},
        {"the sprite's pixels",
         [&] {
             // Only the texture is touched here. It shows through fills[3], which was given this
             // sprite in the step before.
             for (int i = 0; i < 16; ++i) tiles->SetPixel(i, 0, {0, 0, 0, 1});
             tiles->Apply();
         }},
        {"a graphic disabled", [&] { fills[4]->SetEnabled(false); }},
        {"a graphic enabled", [&] { fills[4]->SetEnabled(true); }},
        {"an object deactivated", [&] { level[5]->SetActive(false); }},
        {"an object activated", [&] { level[5]->SetActive(true); }},
        {"reparented", [&] { deep->SetParent(level[2]); }},
        {"sibling order", [&] { deep->SetSiblingIndex(0); }},
        // At the end of the frame it was asked in, as the frame loop does.
        {"destroyed",
         [&] {
             // level[5] goes with its parent, but deep was moved under level[2] before and
             // survives. Later steps must not use level[4], level[5], fills[3] or fills[4].
             World::Instance().Destroy(level[4]);
             World::Instance().FlushDestroyed();
         }},
        {"inside a canvas group",
         [&] {
             rectOf(&inGroup->gameObject()).SetAnchoredPosition({70, 50});
         }},
        {"colour inside a canvas group",
         [&] {
             inGroup->SetColor({0.1f, 0.2f, 0.9f, 1});
         }},
        {"the group's alpha", [&] { grouped->GetComponent<CanvasGroup>()->alpha = 0.3f; }},
    };
    for (const auto& [what, change] : changes) {
        // The fresh layout of the round before threw away the kept state, so one frame settles it
        // first. The next frame must then record nothing.
        Frames(1);
        const uint64_t records = FrameRenderer::interfaceRecords();
        Frames(1);
        EXPECT_EQ(FrameRenderer::interfaceRecords(), records) << what << ": a still frame recorded it again";
        const Bitmap before = FrameRenderer::framebuffer();
        change();
        Frames(1);
        // Without this check a change hidden behind another graphic would pass the comparisons
        // below while proving nothing.
        EXPECT_FALSE(before == FrameRenderer::framebuffer()) << what << " did not reach the screen";
        ExpectRectsCurrent(what);
        ExpectSameAsFreshLayout(what);
    }
}

TEST_F(UiCacheTest, AStillInterfaceKeepsItsRecordingAndEveryChangeOfAGraphicShowsAtOnce) {
    auto tiles = Tiles();
    auto sprite = std::make_shared<Sprite>(Sprite::FromTexture(tiles));
    Image* picture = Filled(Box(canvas, "Picture", {300, 100, 120, 90}), {1, 1, 1, 1});
    picture->SetSprite(sprite);
    auto* raw = Box(canvas, "Raw", {60, 700, 100, 100})->AddComponent<RawImage>();
    // Has a texture of its own, so writing to tiles later changes the picture but not this one.
    raw->SetTexture(Tiles());
    auto* striped = Box(canvas, "Striped", {200, 600, 100, 40})->AddComponent<Striped>();
    striped->SetColor({0.8f, 0.8f, 0.2f, 1});
    // Stays off until the last change in the list. Once enabled it is recorded every frame, and
    // the check for still frames in the loop would fail.
    striped->SetEnabled(false);
    Frames(2);
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"text", [&] { label->SetText("99"); }},
        {"font size", [&] { label->SetFontSize(40); }},
        {"alignment", [&] { label->SetAlignment(TextAnchor::LowerLeft); }},
        {"colour",
         [&] {
             swatch->SetColor({0.1f, 0.9f, 0.1f, 1});
         }},
        {"a button's tint",
         [&] {
             swatch->SetStateTint({0.5f, 0.5f, 0.5f, 1});
         }},
        {"another sprite",
         [&] { picture->SetSprite(std::make_shared<Sprite>(Sprite::FromTexture(Tiles(0.9f)))); }},
        {"no sprite", [&] { picture->SetSprite(nullptr); }},
        {"the sprite back", [&] { picture->SetSprite(sprite); }},
        {"the sprite's rectangle",
         [&] {
             // Writes to the shared sprite and not to the picture, so the change has to be noticed
             // through what the picture reads.
             sprite->rect = {4, 4, 8, 8};
         }},
        {"the sprite's pixels",
         [&] {
             tiles->SetPixel(6, 6, {1, 0, 0, 1});
             // Applies a single pixel. It lies inside the part 4..11 that the step before
             // selected, so it does reach the screen.
             tiles->Apply({6, 6, 1, 1});
         }},
        {"kept aspect", [&] { picture->SetPreserveAspect(true); }},
        {"a raw image's part",
         [&] {
             // Half of 16 is 8, so pixels 0..7 remain visible, among them the pixel (2, 2) that
             // the next step blackens.
             raw->SetUvRect({0, 0, 0.5f, 0.5f});
         }},
        {"a raw image's pixels",
         [&] {
             raw->texture()->SetPixel(2, 2, {0, 0, 0, 1});
             raw->texture()->Apply();
         }},
        {"a graphic enabled", [&] { striped->SetEnabled(true); }},
    };
    for (const auto& [what, change] : changes) {
        Frames(1);
        const uint64_t records = FrameRenderer::interfaceRecords();
        const Bitmap before = FrameRenderer::framebuffer();
        // The picture was copied before this second frame, which must neither record nor alter
        // anything, so it still serves as the state before the change.
        Frames(1);
        EXPECT_EQ(FrameRenderer::interfaceRecords(), records) << what << ": a still frame recorded it again";
        change();
        Frames(1);
        // Each change costs one new recording, checked before the fresh layout below adds its own.
        EXPECT_EQ(FrameRenderer::interfaceRecords(), records + 1) << what;
        EXPECT_FALSE(before == FrameRenderer::framebuffer()) << what << " did not reach the screen";
        ExpectSameAsFreshLayout(what);
    }
    // A kind that cannot tell what it reads is drawn again every frame, so its own changes show too.
    const uint64_t records = FrameRenderer::interfaceRecords();
    // The striped image was enabled by the last change, so two frames in which nothing changes
    // still make two records.
    Frames(2);
    EXPECT_EQ(FrameRenderer::interfaceRecords(), records + 2);
    const Bitmap before = FrameRenderer::framebuffer();
    // Widens the bar from 50 to 100 with no notice to the renderer; it shows only because this
    // kind is drawn anew each frame.
    striped->stripe = 1;
    Frames(1);
    EXPECT_FALSE(before == FrameRenderer::framebuffer());
    ExpectSameAsFreshLayout("a field of an Image kind");
}

}  // namespace
}  // namespace plumage::testing
