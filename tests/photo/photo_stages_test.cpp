/*
 * Drives the sticker, the location chooser, the turntable and the filter choice by calling their
 * methods directly in small scenes written as JSON, with positions and prices simple enough to
 * work out each expected value by hand. A scene has to be written before it is entered, and its
 * components are looked up after that. Fades, returns and delayed menus advance as frames are run,
 * so the frame counts are part of what is checked. The last test needs no scene and cuts a
 * rectangle straight out of a bitmap.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/game_balance.h"
#include "photo/choose_photoshooting_location_manager.h"
#include "photo/photo_rect.h"
#include "photo/photo_shooting_manager.h"
#include "photo/rotator.h"
#include "photo/sticker.h"
#include "platform/object/pointer_event.h"
#include "platform/object/rect_transform.h"
#include "platform/object/world.h"
#include "platform/render/bitmap.h"
#include "platform/store/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/shell_fixture.h"

namespace plumage::testing {
namespace {

// A camera at z 10 (100 pixels a world unit on the 576 x 1024 screen) and a camera-space canvas.
constexpr const char* kWorld = R"(
  {"name": "Cam", "transform": {"position": [0, 0, 10]}, "components": [{"type": "Camera", "orthographicSize": 5.12}]},
  {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas", "renderMode": 1, "worldCamera": "@Cam"}, {"type": "MenuManager"}],
   "children": [
     {"name": "Transition", "active": false, "components": [{"type": "Animator", "controller": "animator:t"}]},
     {"name": "Frame", "rect": {"size": [220, 306]}, "children": [
       {"name": "StickersHolder", "rect": {"size": [220, 306]}, "children": [
         {"name": "Sticker", "rect": {"size": [80, 80]}, "components": [{"type": "Image"}, {"type": "Sticker",
            "dragLimitTR": "@Canvas/Frame/TR", "dragLimitBL": "@Canvas/Frame/BL"}],
          "children": [{"name": "Rect", "rect": {"size": [100, 100]}, "components": [{"type": "Image"}]},
                       {"name": "RotationAndResize", "rect": {"pos": [40, 30], "size": [30, 30]}, "components": [{"type": "Image"}]},
                       {"name": "Delete", "rect": {"pos": [-40, 40], "size": [30, 30]}, "components": [{"type": "Image"}]}]}]},
       {"name": "TR", "rect": {"pos": [100, 140], "size": [2, 2]}},
       {"name": "BL", "rect": {"pos": [-100, -140], "size": [2, 2]}}]}]})";

// Adds scene writing to the shell fixture. The sticker tests share kWorld; the others bring their
// own roots.
class PhotoStages : public ShellTest {
   protected:
    // `roots` is a list of JSON objects separated by commas, without the outer brackets, which are
    // added here. `name` is what EnterScene takes later.
    void Scene(const std::string& name, const std::string& roots) {
        Write("scenes/" + name + ".json", std::string(R"({"roots": [)") + roots + "]}");
    }
    // Works only in a scene built from kWorld, since the path is fixed.
    static Sticker& TheSticker() {
        return *At("Canvas/Frame/StickersHolder/Sticker")->GetComponent<Sticker>();
    }
};

TEST_F(PhotoStages, StickerStaysInsideTheMarkersAndTurnsAndScalesByTheHandle) {
    Scene("S", kWorld);
    EnterScene("S");
    Sticker& s = TheSticker();
    const Vector3 centre = s.WorldPosition();  // the screen's centre: world (0, 0)
    EXPECT_NEAR(centre.x, 0, 1e-4);
    // Far past the top-right marker: pinned to its x and y (1, 1.4 world units).
    s.MoveTo({288 + 400, 512 + 500});
    // The pointer is 4 units right and 5 up, while the TR marker sits at (100, 140) pixels, which
    // is (1, 1.4) units. Each axis is limited by itself.
    EXPECT_NEAR(s.WorldPosition().x, 1.0f, 1e-3);
    EXPECT_NEAR(s.WorldPosition().y, 1.4f, 1e-3);
    s.MoveTo({288 - 400, 512 - 900});
    EXPECT_NEAR(s.WorldPosition().x, -1.0f, 1e-3);
    EXPECT_NEAR(s.WorldPosition().y, -1.4f, 1e-3);
    // Back to the middle, because the cases below measure distance and direction from the
    // sticker's centre.
    s.MoveTo({288, 512});
    struct Case {
        Vector2 pointer;
        float scale, angle;
    };
    // The scale is twice the pointer's distance in world units, held between 0.9 and 1.75: 0.5
    // gives 1, 0.02 would give 0.04 and becomes 0.9, 3 would give 6 and becomes 1.75. The angle is
    // the pointer's direction less 37 degrees, about the direction of the handle at (40, 30).
    const Case cases[] = {
        {{288 + 50, 512}, 1.0f, -37},                          // half a unit to the right
        {{288 + 2, 512}, 0.9f, -37},                           // very close
        {{288, 512 + 300}, 1.75f, 90 - 37},                    // far above
        {{288 - 40, 512 - 40}, 0.8f * std::sqrt(2.0f), -172},  // below left: -135 - 37
    };
    // The cases run one after another on the same sticker, so they also show that scale and angle
    // come from the pointer alone and don't build up from the turn before.
    for (const Case& c : cases) {
        s.TurnAndResizeTo(c.pointer);
        EXPECT_NEAR(s.transform().localScale().x, c.scale, 1e-3) << c.pointer.x << "," << c.pointer.y;
        EXPECT_NEAR(s.WorldAngle(), c.angle, 1e-2) << c.pointer.x << "," << c.pointer.y;
        // The handles stay upright; the frame keeps its outline thickness.
        EXPECT_NEAR(At("Canvas/Frame/StickersHolder/Sticker/Delete")->transform().LocalToWorld().m[1][0], 0,
                    1e-4);
        auto* rect =
            dynamic_cast<RectTransform*>(&At("Canvas/Frame/StickersHolder/Sticker/Rect")->transform());
        // The frame grows by its size and takes back the sticker's scale: at 1.75 it is 175 wide
        // with a local scale of 1 / 1.75, so its border is not stretched.
        EXPECT_NEAR(rect->sizeDelta().x, 100 * c.scale, 1e-2);
        EXPECT_NEAR(rect->localScale().x * s.transform().localScale().x, 1, 1e-4);
    }
}

TEST_F(PhotoStages, StickerControlsShowOnClickAndFadeInASecond) {
    Scene("S", kWorld);
    EnterScene("S");
    Sticker& s = TheSticker();
    PointerEventData e;
    s.OnPointerClick(e);
    auto alpha = [] {
        return At("Canvas/Frame/StickersHolder/Sticker/Rect")->GetComponent<Image>()->color().a;
    };
    EXPECT_EQ(alpha(), 1);
    // About half a second, so the controls should be about half faded; the wide limits leave room
    // for a frame or so either way.
    Frames(30);
    EXPECT_GT(alpha(), 0.3f);
    EXPECT_LT(alpha(), 0.7f);
    // 70 frames in all, past the full second, after which alpha must be exactly 0.
    Frames(40);
    EXPECT_EQ(alpha(), 0);
    // A drag keeps them up until it ends.
    s.OnBeginDrag(e);
    s.OnDrag(e);
    // Longer than a whole fade and without another drag event: holding still must not let the
    // controls go.
    Frames(90);
    EXPECT_EQ(alpha(), 1);
    s.OnEndDrag(e);
    // The second starts again at the end of the drag, not at its beginning.
    Frames(70);
    EXPECT_EQ(alpha(), 0);
}

TEST_F(PhotoStages, ChooserPagesForwardFromTheStartAndPaysOnce) {
    Scene(
        "C",
        std::string(
            R"({"name": "Services", "children": [{"name": "Balance", "components": [{"type": "GameBalance", "startingCoins": 100}]}]},
      {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}, {"type": "MenuManager"}], "children": [
        {"name": "Transition", "active": false, "components": [{"type": "Animator", "controller": "animator:t"}]},
        {"name": "BG", "rect": {}, "components": [{"type": "Image"}]}, {"name": "Price", "rect": {}, "components": [{"type": "Text"}]}]},
      {"name": "Chooser", "components": [{"type": "ChoosePhotoshootingLocationManager", "locations": [null, null, null, null],
        "prices": [0, 30, 0, 0], "imageToChange": "@Canvas/BG", "priceText": "@Canvas/Price"}]})"));
    Scene("PhotoShootingScene", R"({"name": "Empty"})");
    EnterScene("C");
    auto& c = *At("Chooser")->GetComponent<ChoosePhotoshootingLocationManager>();
    // The index may be negative, and its size alone tells which location is shown.
    auto shown = [&] { return std::abs(c.index); };
    std::vector<int> prev, next, mixed;
    // From the start, paging back also goes 1, 2, 3, 0, just as paging forward does below.
    for (int i = 0; i < 4; ++i) c.PrevBG(), prev.push_back(shown());
    EXPECT_EQ(prev, (std::vector<int>{1, 2, 3, 0}));
    c.index = 0;
    for (int i = 0; i < 4; ++i) c.NextBG(), next.push_back(shown());
    EXPECT_EQ(next, (std::vector<int>{1, 2, 3, 0}));
    c.index = 0;
    // Once under way the two directions undo each other: two steps back reach location 2 and one
    // step forward returns to 1. That leaves the location with price 30 chosen for the payment
    // below.
    c.PrevBG(), c.PrevBG(), mixed.push_back(shown()), c.NextBG(), mixed.push_back(shown());
    EXPECT_EQ(mixed, (std::vector<int>{2, 1}));
    EXPECT_EQ(At("Canvas/Price")->GetComponent<Text>()->text(), "Cost: 30 coins.");
    c.ChooseLocation();
    c.ChooseLocation();  // during the transition
    // One payment takes 100 to 70; paying on the second call as well would leave 40.
    EXPECT_EQ(GameBalance::currentCoins, 70);
}

TEST_F(PhotoStages, ChooserWithoutLocationsLogsAndShowsAPlainBackdrop) {
    Scene("C", R"({"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [
        {"name": "BG", "rect": {}, "components": [{"type": "Image"}]}]},
      {"name": "Chooser", "components": [{"type": "ChoosePhotoshootingLocationManager", "locations": [null, null],
        "prices": [0], "imageToChange": "@Canvas/BG"}]})");
    EnterScene("C");
    auto& c = *At("Chooser")->GetComponent<ChoosePhotoshootingLocationManager>();
    // With two empty locations and a single price, none of these calls may fail or add to the one
    // error expected below.
    c.NextBG();
    c.PrevBG();
    c.ChooseLocation();
    EXPECT_EQ(At("Canvas/BG")->GetComponent<Image>()->sprite(), nullptr);
    // ASSERT, because the next line reads the first entry and an empty list has none.
    ASSERT_EQ(LogErrors().size(), 1u);
    EXPECT_NE(LogErrors()[0].find("1 prices"), std::string::npos);
}

TEST_F(PhotoStages, TurntableTurnsByTheDragAndReturns) {
    Scene(
        "R",
        R"({"name": "Her"}, {"name": "Area", "components": [{"type": "Rotator", "rotationObject": "@Her"}]})");
    EnterScene("R");
    auto& r = *At("Area")->GetComponent<Rotator>();
    Transform& her = At("Her")->transform();
    PointerEventData e;
    e.position = {100, 500};
    r.OnBeginDrag(e);
    // Fifteen drag events of 10 pixels each, 150 pixels in all.
    for (int x = 110; x <= 250; x += 10) {
        e.position = {float(x), 500};
        r.OnDrag(e);
    }
    // 150 pixels to the right turn her by -100 degrees, two thirds of a degree for each pixel. The
    // angle is read as -100, not 260.
    EXPECT_NEAR(her.localEulerAngles().y, -100, 1e-3);
    r.OnEndDrag(e);
    Frames(40);  // 40 steps of 0.01 s at one a frame
    EXPECT_LT(std::abs(her.localEulerAngles().y), 2.0f);
    // Nearly back but still moving: the return is gradual, not a jump.
    EXPECT_NE(her.localEulerAngles().y, 0);
    Frames(170);
    // Exactly 0, so the return has to finish on the start angle and not merely come close to it.
    EXPECT_EQ(her.localEulerAngles().y, 0);
}

TEST_F(PhotoStages, FiltersNeverStackAndASecondTapRemovesOne) {
    Scene("P",
          std::string(
              R"({"name": "Cam", "transform": {"position": [0, 0, 10]}, "components": [{"type": "Camera"}]},
      {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}, {"type": "MenuManager"}], "children": [
        {"name": "AnimationHolder", "rect": {}, "children": [
          {"name": "Pictures", "rect": {}, "children": [{"name": "P0", "rect": {}, "components": [{"type": "Button"}], "children": [{"name": "Photo", "rect": {}, "components": [{"type": "RawImage"}]}]},{"name": "P1", "rect": {}, "components": [{"type": "Button"}], "children": [{"name": "Photo", "rect": {}, "components": [{"type": "RawImage"}]}]},{"name": "P2", "rect": {}, "components": [{"type": "Button"}], "children": [{"name": "Photo", "rect": {}, "components": [{"type": "RawImage"}]}]},{"name": "P3", "rect": {}, "components": [{"type": "Button"}], "children": [{"name": "Photo", "rect": {}, "components": [{"type": "RawImage"}]}]}]},
          {"name": "Filters", "active": false, "rect": {}, "children": [{"name": "F0", "rect": {}, "children": [{"name": "Preview", "rect": {}, "components": [{"type": "RawImage"}]}, {"name": "Lock", "rect": {}}]},{"name": "F1", "rect": {}, "children": [{"name": "Preview", "rect": {}, "components": [{"type": "RawImage"}]}, {"name": "Lock", "rect": {}}]},{"name": "F2", "rect": {}, "children": [{"name": "Preview", "rect": {}, "components": [{"type": "RawImage"}]}, {"name": "Lock", "rect": {}}]},{"name": "F3", "rect": {}, "children": [{"name": "Preview", "rect": {}, "components": [{"type": "RawImage"}]}, {"name": "Lock", "rect": {}}]}, {"name": "Caption", "rect": {}}]},
          {"name": "RestartButton", "rect": {}},
          {"name": "BottomUI", "rect": {}, "children": [{"name": "NextButton", "active": false, "rect": {}, "components": [{"type": "Button"}]},
                                                        {"name": "ChangeCamera", "rect": {}}]}]}]},
      {"name": "Shoot", "components": [{"type": "PhotoShootingManager", "camera": "@Cam", "canvas": "@Canvas",
        "picturesHolder": "@Canvas/AnimationHolder/Pictures", "filtersHolder": "@Canvas/AnimationHolder/Filters"}]})"));
    EnterScene("P");
    auto& m = *At("Shoot")->GetComponent<PhotoShootingManager>();
    // Stands in for four shots. Red differs from photo to photo, and pixel (0, 0) is the one the
    // checks below read; photo 1 has red 0.2, green 0.5 and blue 0.9.
    for (int i = 0; i < 4; ++i) {
        auto t = std::make_shared<Texture>(2, 2);
        t->SetPixel(0, 0, Color{0.2f * float(i), 0.5f, 0.9f, 1});
        t->Apply();
        m.PhotoImage(i)->SetTexture(t);
    }
    // Set by hand, as no shot was taken through the component.
    m.picturesTaken = 4;
    // SelectPhoto counts from 1 and PhotoImage from 0, so this picks photo 1.
    m.SelectPhoto(2);
    m.SelectPhoto(3);  // only the first choice counts
    EXPECT_EQ(m.chosenPhotoIndex, 1);
    const auto original = m.chosenPhoto;
    Frames(50);  // the filter menu is prepared 0.8 s after the choice
    ASSERT_TRUE(At("Canvas/AnimationHolder/Filters")->activeSelf());
    // Filters count from 1 and the objects F0 to F3 from 0.
    auto preview = [](int f) {
        return At("Canvas/AnimationHolder/Filters/F" + std::to_string(f - 1) + "/Preview")
            ->GetComponent<RawImage>()
            ->texture();
    };
    RawImage& shown = *m.PhotoImage(1);
    m.SelectFilter(2);
    // The picture shows the very texture of the preview, so comparing the objects is enough to
    // tell which filter is on.
    EXPECT_EQ(shown.texture(), preview(2));
    m.SelectFilter(1);
    EXPECT_EQ(shown.texture(), preview(1));  // filter 1 alone, from the unfiltered photo
    // 0.9 + 0.12 would be 1.02 and is clamped to 1.
    EXPECT_EQ(preview(1)->GetPixel(0, 0).b, 1.0f);
    EXPECT_NE(preview(1)->GetPixel(0, 0).r, preview(1)->GetPixel(0, 0).g);  // not greyed
    m.SelectFilter(1);
    // Taking the filter off brings back the original object itself, not a copy worked out again.
    EXPECT_EQ(shown.texture(), original);
    // The photo itself was never changed.
    EXPECT_NEAR(original->GetPixel(0, 0).b, 0.9f, 0.003f);
}

TEST(PhotoRect, ReadsOnlyInsideTheTargetAndFillsTheRest) {
    // All red, so a white pixel in the result can only come from the fill colour.
    Bitmap screen(8, 8);
    screen.Clear(Color{1, 0, 0, 1});
    // Reaches 2 pixels past the right edge and 3 past the top.
    auto tex = PhotoRect::Read(screen, Rect{4, 3, 6, 8}, Color{1, 1, 1, 1}, "t");
    ASSERT_EQ(tex->width(), 6);
    ASSERT_EQ(tex->height(), 8);
    EXPECT_EQ(tex->GetPixel(0, 0), (Color{1, 0, 0, 1}));
    // The last pixel inside: 4 + 3 and 3 + 4 both give 7, the highest index of the 8 x 8 bitmap.
    // One more column or row gives 8, which is outside, as the next two checks show.
    EXPECT_EQ(tex->GetPixel(3, 4), (Color{1, 0, 0, 1}));
    EXPECT_EQ(tex->GetPixel(4, 0), (Color{1, 1, 1, 1}));
    EXPECT_EQ(tex->GetPixel(0, 5), (Color{1, 1, 1, 1}));
    EXPECT_TRUE(LogErrors().empty());
}

}  // namespace
}  // namespace plumage::testing
