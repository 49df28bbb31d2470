// The photo shoot on the game's own scene and content: captures, the choice, filters, paying, stickers,
// and the finished photo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "ads/simulated_ad_network.h"
#include "app/game.h"
#include "core/game_balance.h"
#include "core/global_variables.h"
#include "photo/photo_rect.h"
#include "photo/photo_shooting_manager.h"
#include "photo/sticker.h"
#include "photo/sticker_data.h"
#include "platform/base/screen.h"
#include "platform/content/content.h"
#include "platform/content/object_loader.h"
#include "platform/content/scenes.h"
#include "platform/object/rect_transform.h"
#include "platform/object/world.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "support/engine_support.h"
#include "support/game_support.h"
#include "support/scene_taps.h"

namespace plumage::testing {
namespace {

constexpr const char* kYes = "Canvas/PopUps/PopUpDialog/AnimationHolder/Body/ButtonYes";
constexpr const char* kDialog = "Canvas/PopUps/PopUpDialog";

// Numbers run from 1 here, while chosenPhotoIndex counts from 0: pressing Picture1 gives index 0.
std::string PictureAt(int i) { return "Canvas/AnimationHolder/Pictures/Picture" + std::to_string(i); }

// The sizes are compared as well as the pixels, since a 2 x 8 and a 4 x 4 texture of one colour
// hold equal pixel lists.
bool SamePixels(const Texture& a, const Texture& b) {
    return a.width() == b.width() && a.height() == b.height() && a.GetPixels() == b.GetPixels();
}

// One colour in all 64 pixels, so stretching or turning the sprite blends equal values and its
// inside keeps the exact colour that the photo is searched for.
std::shared_ptr<Sprite> Solid(Color c) {
    auto t = std::make_shared<Texture>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) t->SetPixel(x, y, c);
    t->Apply();
    return std::make_shared<Sprite>(Sprite::FromTexture(t));
}

// Pixels of `tex` within 0.02 of `c` in every channel.
int CountNear(const Texture& tex, Color c) {
    int n = 0;
    // Each comparison adds 0 or 1 to the count. Alpha takes no part, so only red, green and blue
    // decide whether a pixel matches.
    for (const Color& p : tex.GetPixels())
        n += std::abs(p.r - c.r) < 0.02f && std::abs(p.g - c.g) < 0.02f && std::abs(p.b - c.b) < 0.02f;
    return n;
}

class PhotoScene : public ::testing::Test {
   protected:
    // Belongs to the latest InstallSimulatedAds call; a test that resets the services has to
    // assign it again before using it.
    SimulatedAdNetwork* net = nullptr;

    void SetUp() override {
        // Types are registered and old state is cleared before the ad network goes in, and the
        // content root is set before EnterShoot asks for the services template and the scene.
        RegisterAllTypes();
        ResetEngine();
        ResetGameServices();
        net = InstallSimulatedAds();
        Content::SetRoot(PLUMAGE_BINARY_DIR "/content");
        EnterShoot();
    }
    // As the game starts straight at a scene: the services first.
    void EnterShoot() {
        Instantiate(Templates::Get("services/Services"), nullptr);
        EnterScene("PhotoShootingScene");
        Frames(30);
        // Filter 4 and the video stickers need a rewarded video that is ready when they are
        // pressed.
        net->SetReady(AdUnitKind::Rewarded, true);
    }
    void TearDown() override {
        ResetEngine();
        ResetGameServices();
    }
    // Looked up afresh on each call, because the component goes away with its scene. A reference
    // kept from here must not be used after another scene is loaded.
    static PhotoShootingManager& Shoot() { return *At("PhotoShoot")->GetComponent<PhotoShootingManager>(); }
    static RawImage& Photo(int i) { return *At(PictureAt(i) + "/Photo")->GetComponent<RawImage>(); }
    // A failed ASSERT in here returns from this helper only; the calling test goes on with
    // whatever balance there is.
    static void SetCoins(int n) {
        ASSERT_NE(GameBalance::Instance(), nullptr);
        // Adds the difference, which may be negative: from 100 coins, SetCoins(450) adds 350.
        GameBalance::Instance()->AddCoins(n - GameBalance::currentCoins);
        ASSERT_EQ(GameBalance::currentCoins, n);
    }
    // Four photos a few frames apart, the first of them kept.
    void TakeFourAndChooseTheFirst() {
        // The comma keeps both calls in the loop body, so the 12 frames follow each shot and not
        // just the last one.
        for (int i = 0; i < 4; ++i) Shoot().TakePhoto(), Frames(12);
        Press(PictureAt(1));
        // Leaves time for the filter menu, which is prepared 0.8 s after the choice; filters
        // pressed sooner would find it missing.
        Frames(60);
    }
};

TEST_F(PhotoScene, FourShotsGiveFourDifferentPhotosAndOpenTheChoiceAtOnce) {
    PhotoShootingManager& m = Shoot();
    for (int i = 1; i <= 4; ++i) {
        // Checked before each shot, the fourth included, so the choice can't have opened after
        // only three photos.
        EXPECT_FALSE(At("Canvas/AnimationHolder/Pictures")->activeSelf()) << i;
        m.TakePhoto();
        // A single frame has to be enough for the photo to arrive.
        Frames(1);
        ASSERT_NE(Photo(i).texture(), nullptr) << i;
        // The viewfinder and buttons are hidden again after the capture.
        EXPECT_TRUE(At("Canvas/AnimationHolder/BottomUI")->activeSelf());
        // No wait after the fourth shot: the choice must already be open in the frame that
        // delivered the photo.
        if (i < 4) Frames(10);
    }
    EXPECT_TRUE(At("Canvas/AnimationHolder/Pictures")->activeSelf());
    EXPECT_EQ(m.picturesTaken, 4);
    // Compares all six pairs. A capture that returned a stale picture would make two of them
    // equal.
    for (int a = 1; a <= 4; ++a)
        for (int b = a + 1; b <= 4; ++b)
            EXPECT_FALSE(SamePixels(*Photo(a).texture(), *Photo(b).texture())) << a << " and " << b;
    // A fifth shot takes nothing.
    auto fourth = Photo(4).texture();
    // The same texture object must still be shown afterwards; a new capture would put in another
    // object even if its pixels were alike.
    m.TakePhoto();
    Frames(1);
    EXPECT_EQ(Photo(4).texture(), fourth);
    EXPECT_EQ(m.picturesTaken, 4);
}

TEST_F(PhotoScene, ReadRectangleIsTheViewfinderOnScreenAndAnyPartOutsideIsFilled) {
    PhotoShootingManager& m = Shoot();
    auto& finder = dynamic_cast<RectTransform&>(At("Canvas/AnimationHolder/Viewfinder")->transform());
    const auto corners = finder.GetWorldCorners();
    // Corner 0 is the bottom left and corner 2 the top right. Each is truncated before the
    // subtraction: edges at 10.6 and 110.2 give 110 - 10 = 100, where truncating the difference of
    // 99.6 would give 99.
    EXPECT_EQ(m.rect2.x, std::trunc(corners[0].x));
    EXPECT_EQ(m.rect2.y, std::trunc(corners[0].y));
    EXPECT_EQ(m.rect2.width, std::trunc(corners[2].x) - std::trunc(corners[0].x));
    EXPECT_EQ(m.rect2.height, std::trunc(corners[2].y) - std::trunc(corners[0].y));
    EXPECT_GE(m.rect2.x, 0);
    EXPECT_GE(m.rect2.y, 0);
    EXPECT_LE(m.rect2.x + m.rect2.width, Screen::width);
    EXPECT_LE(m.rect2.y + m.rect2.height, Screen::height);
    m.TakePhoto();
    Frames(1);
    const Texture& inside = *Photo(1).texture();
    EXPECT_EQ(inside.width(), int(m.rect2.width));
    EXPECT_EQ(inside.height(), int(m.rect2.height));
    // Past the top right corner: the part outside the screen is paper, the rest the scene.
    m.rect2.x = float(Screen::width - 100);
    // Only 100 columns and 60 rows of the photo now lie on the screen. Pixel (50, 30) is inside
    // both limits, (150, 30) is past the columns and (50, 100) past the rows, so each edge is
    // tested by itself.
    m.rect2.y = float(Screen::height - 60);
    Frames(10);
    m.TakePhoto();
    Frames(1);
    const Texture& edge = *Photo(2).texture();
    ASSERT_EQ(edge.width(), int(m.rect2.width));
    EXPECT_NE(edge.GetPixel(50, 30), (Color{1, 1, 1, 1}));
    EXPECT_EQ(edge.GetPixel(150, 30), (Color{1, 1, 1, 1}));
    EXPECT_EQ(edge.GetPixel(50, 100), (Color{1, 1, 1, 1}));
    EXPECT_EQ(edge.GetPixel(edge.width() - 1, edge.height() - 1), (Color{1, 1, 1, 1}));
    // Wholly outside, below the left edge: all paper.
    m.rect2.x = -1000, m.rect2.y = -2000;
    // The test relies on the component keeping the rectangle set here through these frames and not
    // measuring the viewfinder again.
    Frames(10);
    m.TakePhoto();
    Frames(1);
    // The count has to equal the whole area, so a single pixel of scene would fail it.
    EXPECT_EQ(CountNear(*Photo(3).texture(), Color{1, 1, 1, 1}),
              Photo(3).texture()->width() * Photo(3).texture()->height());
}

TEST_F(PhotoScene, FilterTwoThenOneShowsFilterOneOnly) {
    TakeFourAndChooseTheFirst();
    PhotoShootingManager& m = Shoot();
    ASSERT_EQ(m.chosenPhotoIndex, 0);
    const auto original = m.chosenPhoto;
    // A copy of the pixels, so that a filter writing into the chosen photo itself shows up in the
    // comparison at the end.
    const auto before = original->GetPixels();
    Press("Canvas/AnimationHolder/Filters/Filter2");
    const auto grey = Photo(1).texture()->GetPixels();
    // Equal red and green in the middle pixel show that filter 2 did take effect; otherwise the
    // next press would have nothing to replace.
    EXPECT_NEAR(grey[grey.size() / 2].r, grey[grey.size() / 2].g, 0.005f);
    Press("Canvas/AnimationHolder/Filters/Filter1");
    // Filter 1 alone on the unfiltered photo, computed afresh: blue raised by 0.12, clamped.
    const auto shown = Photo(1).texture()->GetPixels();
    ASSERT_EQ(shown.size(), before.size());
    int differ = 0;
    // Every 97th pixel is enough of a sample and keeps the number of checks down.
    for (size_t i = 0; i < before.size(); i += 97) {
        const Color& o = before[i];
        const Color& s = shown[i];
        ASSERT_NEAR(s.r, o.r, 0.003f) << i;
        ASSERT_NEAR(s.g, o.g, 0.003f) << i;
        ASSERT_NEAR(s.b, std::min(1.0f, o.b + 0.12f), 0.006f) << i;
        // Counts samples whose red and green differ in the original. On a grey photo, filter 1
        // stacked on filter 2 would pass the checks above too, so at least one coloured sample is
        // needed.
        differ += std::abs(o.r - o.g) > 0.02f;
    }
    EXPECT_GT(differ, 0) << "the photo is not grey to begin with";
    EXPECT_EQ(original->GetPixels(), before);
}

TEST_F(PhotoScene, FilterThreeChargesOnceForTwoPressesOfYes) {
    TakeFourAndChooseTheFirst();
    // Enough for two charges, so a second one can't fail for lack of money: one charge of 200
    // leaves 250, two would leave 50.
    SetCoins(450);
    Press("Canvas/AnimationHolder/Filters/Filter3");
    Frames(30);
    ASSERT_TRUE(At(kDialog)->activeInHierarchy());
    Button& yes = *At(kYes)->GetComponent<Button>();
    // Invoked directly and in the same frame, so the second press arrives whatever the closing
    // dialog does with taps.
    yes.onClick.Invoke();
    yes.onClick.Invoke();
    Frames(60);
    EXPECT_EQ(GameBalance::currentCoins, 250);
    EXPECT_EQ(Prefs::GetString("Filter3", ""), "AAA");
    EXPECT_FALSE(At("Canvas/AnimationHolder/Filters/Filter3/Lock")->activeSelf());
    // Paying also applies the filter: the picture no longer shows the unfiltered photo.
    EXPECT_NE(Photo(1).texture(), Shoot().chosenPhoto);
}

TEST_F(PhotoScene, StickerBoughtTwiceWithYesChargesOnce) {
    TakeFourAndChooseTheFirst();
    Press("Canvas/AnimationHolder/BottomUI/NextButton");
    Frames(20);
    StickerData& data = *Shoot().stickerData;
    int coinSticker = -1;
    // Takes the first locked sticker sold for coins, so the test doesn't depend on the order of
    // the set.
    for (size_t i = 0; i < data.stickers.size() && coinSticker < 0; ++i)
        if (data.stickers[i].locked && data.stickers[i].lockType == LockType::Coins) coinSticker = int(i);
    ASSERT_GE(coinSticker, 0) << "the set has a sticker for coins";
    const int price = data.stickers[size_t(coinSticker)].price;
    // Covers the price twice with 5 over: one charge leaves price + 5, two would leave 5.
    SetCoins(price * 2 + 5);
    GameObject* content = At("Canvas/AnimationHolder/Stickers/Content");
    // The children of Content are in the order of data.stickers, so one index serves both.
    content->GetChild(coinSticker)->GetComponent<Button>()->onClick.Invoke();
    Frames(30);
    Button& yes = *At(kYes)->GetComponent<Button>();
    yes.onClick.Invoke();
    yes.onClick.Invoke();
    Frames(60);
    EXPECT_EQ(GameBalance::currentCoins, price + 5);
    EXPECT_FALSE(data.stickers[size_t(coinSticker)].locked);
    EXPECT_FALSE(content->GetChild(coinSticker)->Find("LockedCoins")->activeSelf());
}

TEST_F(PhotoScene, LateRewardsStoreTheFilterAndTheStickerWithTheSceneGone) {
    for (const bool sticker : {false, true}) {
        SCOPED_TRACE(sticker ? "sticker" : "filter 4");
        // Each round starts from cleared services and its own ad network, so what the filter round
        // stored can't reach the sticker round.
        ResetGameServices();
        ResetEngine();
        net = InstallSimulatedAds();
        EnterShoot();
        TakeFourAndChooseTheFirst();
        StickerData& data = *Shoot().stickerData;
        int videoSticker = -1;
        // Searched for in the filter round too, where this sticker must still be locked at the
        // end.
        for (size_t i = 0; i < data.stickers.size() && videoSticker < 0; ++i)
            if (data.stickers[i].locked && data.stickers[i].lockType == LockType::Video)
                videoSticker = int(i);
        ASSERT_GE(videoSticker, 0) << "the set has a sticker for a video";
        if (sticker) {
            Press("Canvas/AnimationHolder/BottomUI/NextButton");
            Frames(20);
            At("Canvas/AnimationHolder/Stickers/Content")
                ->GetChild(videoSticker)
                ->GetComponent<Button>()
                ->onClick.Invoke();
        } else {
            Press("Canvas/AnimationHolder/Filters/Filter4");
        }
        Frames(5);
        // Away while the video plays; it is watched to the end afterwards.
        Scenes::Load("HomeScene");
        // Carries out the scene change before the video ends, so the reward arrives when the
        // shoot's objects are gone.
        Scenes::ApplyPending();
        Frames(5);
        ASSERT_TRUE(net->WatchRewarded());
        Frames(30);
        // Exactly one of the two is stored in each round: the filter's key, or the sticker in the
        // unlock list.
        EXPECT_EQ(Prefs::HasKey("Filter4"), !sticker);
        EXPECT_EQ(Prefs::GetString("Filter4", ""), sticker ? "" : "AAAAAAAAA");
        // Locked again by hand first, so that only LoadUnlocked, reading the stored list, can open
        // it. A flag left over in memory would prove nothing.
        data.stickers[size_t(videoSticker)].locked = true;
        data.LoadUnlocked();
        EXPECT_EQ(data.stickers[size_t(videoSticker)].locked, !sticker)
            << "the unlock list holds the sticker";
        // A reward that reached for a lost object could store its result and still log an error,
        // so any error fails the round.
        for (const auto& e : LogErrors()) ADD_FAILURE() << e;
    }
}

TEST_F(PhotoScene, FilterFourVideoClosedEarlyChangesNothing) {
    TakeFourAndChooseTheFirst();
    const auto shown = Photo(1).texture();
    Press("Canvas/AnimationHolder/Filters/Filter4");
    Frames(5);
    // Ends the video without the reward, unlike WatchRewarded.
    ASSERT_TRUE(net->CloseShown());
    Frames(60);
    EXPECT_EQ(Photo(1).texture(), shown);
    EXPECT_FALSE(Prefs::HasKey("Filter4"));
    EXPECT_TRUE(At("Canvas/AnimationHolder/Filters/Filter4/Lock")->activeSelf());
}

TEST_F(PhotoScene, PlacedTurnedMovedStickersReachTheFinishedPhotoWithoutTheirFrames) {
    TakeFourAndChooseTheFirst();
    Press("Canvas/AnimationHolder/BottomUI/NextButton");
    Frames(20);
    StickerData& data = *Shoot().stickerData;
    int free = -1;
    for (size_t i = 0; i < data.stickers.size() && free < 0; ++i)
        if (!data.stickers[i].locked) free = int(i);
    ASSERT_GE(free, 0);
    GameObject* content = At("Canvas/AnimationHolder/Stickers/Content");
    // Two clicks on one sticker place two separate copies, which become children 0 and 1 of the
    // holder in that order.
    content->GetChild(free)->GetComponent<Button>()->onClick.Invoke();
    content->GetChild(free)->GetComponent<Button>()->onClick.Invoke();
    GameObject* holder = At(PictureAt(1) + "/StickersHolder");
    ASSERT_EQ(holder->childCount(), 2);
    // Solid colours, so the photo can be searched for them: the stickers green and red, the frame magenta,
    // the handles cyan.
    const Color green{0, 1, 0, 1}, red{1, 0, 0, 1}, magenta{1, 0, 1, 1}, cyan{0, 1, 1, 1};
    const Color colours[] = {green, red};
    for (int i = 0; i < 2; ++i) {
        GameObject* s = holder->GetChild(i);
        s->GetComponent<Image>()->SetSprite(Solid(colours[i]));
        // Lets the square sprite fill the sticker's whole rectangle; otherwise the corner checks
        // below could land on empty space.
        s->GetComponent<Image>()->SetPreserveAspect(false);
        s->Find("Rect")->GetComponent<Image>()->SetSprite(Solid(magenta));
        s->Find("RotationAndResize")->GetComponent<Image>()->SetSprite(Solid(cyan));
        s->Find("Delete")->GetComponent<Image>()->SetSprite(Solid(cyan));
    }
    Frames(2);
    auto& photoRect = dynamic_cast<RectTransform&>(At(PictureAt(1) + "/Photo")->transform());
    const auto corners = photoRect.GetWorldCorners();
    // The middle of the photo on screen, in the coordinates MoveTo takes. Both stickers are placed
    // around it, far enough apart to be told from each other.
    const float cx = (corners[0].x + corners[2].x) / 2, cy = (corners[0].y + corners[2].y) / 2;
    Sticker& green1 = *holder->GetChild(0)->GetComponent<Sticker>();
    Sticker& red2 = *holder->GetChild(1)->GetComponent<Sticker>();
    green1.MoveTo({cx - 70, cy + 150});
    red2.MoveTo({cx + 50, cy - 100});
    red2.TurnAndResizeTo({cx + 50, cy - 100 + 50});  // straight up: 90 degrees less the handle's 37
    Frames(2);
    // The frames and handles show while placing.
    EXPECT_TRUE(holder->GetChild(0)->Find("Rect")->activeSelf());
    Press("Canvas/AnimationHolder/BottomUI/NextButton");
    // The finished photo arrives some frames after the press; the loop stops as soon as it does
    // and gives up after 30.
    for (int i = 0; i < 30 && !GlobalVariables::girlTex; ++i) Frames(1);
    ASSERT_NE(GlobalVariables::girlTex, nullptr);
    const Texture& girl = *GlobalVariables::girlTex;
    const Rect area = PhotoRect::Of(photoRect, 3, -5, 50);
    EXPECT_EQ(girl.width(), int(area.width));
    EXPECT_EQ(girl.height(), int(area.height));
    // Turns a screen point into a photo pixel by taking off the photo area's corner.
    auto at = [&](Vector2 p) { return girl.GetPixel(int(p.x - area.x), int(p.y - area.y)); };
    EXPECT_EQ(at({cx - 70, cy + 150}), green);
    EXPECT_EQ(at({cx + 50, cy - 100}), red);
    // Turned by 53 degrees: near its own corners it is red, at the corners of its upright bounds it is not.
    const auto k = dynamic_cast<RectTransform&>(red2.transform()).GetWorldCorners();
    const Vector2 mid{cx + 50, cy - 100};
    // Corner 0 to corner 3 is one side of the sticker, whatever its turn, so this is half its
    // width.
    const float half = Vector2{k[3].x - k[0].x, k[3].y - k[0].y}.Length() / 2;
    for (const auto& corner : k) {
        // Drawn in to 0.9 of the way from the middle, so the edge itself is not sampled.
        const Vector2 in{mid.x + 0.9f * (corner.x - mid.x), mid.y + 0.9f * (corner.y - mid.y)};
        EXPECT_EQ(at(in), red) << in.x << "," << in.y;
    }
    // This point is 0.9 * 1.41 = 1.27 halves from the middle at 45 degrees. The square turned by
    // 53 degrees ends at about 1.01 halves in that direction, so red here would mean the turn was
    // lost.
    EXPECT_NE(at({mid.x + 0.9f * half, mid.y + 0.9f * half}), red);
    EXPECT_NE(at({mid.x - 0.9f * half, mid.y - 0.9f * half}), red);
    EXPECT_GT(CountNear(girl, green), 80 * 80);
    EXPECT_EQ(CountNear(girl, magenta), 0) << "the frames are not in the photo";
    EXPECT_EQ(CountNear(girl, cyan), 0) << "nor the handles";
    // The contest follows once the photo is there.
    for (int i = 0; i < 200 && World::Instance().activeScene().name() != "Contest"; ++i) Frames(1);
    // Compared again after the loop, which also ends when its 200 frames run out.
    EXPECT_EQ(World::Instance().activeScene().name(), "Contest");
}

}  // namespace
}  // namespace plumage::testing
