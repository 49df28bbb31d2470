/*
 * Checks drawing that is recorded first and replayed later. The same paint function runs through a
 * Painter on a bitmap and through one that records into a DrawList, and replaying the list must
 * give the same pixels. Damage compares a list with the one shown before and returns the
 * rectangles to repaint, which the tests provoke with added, removed, recoloured and restamped
 * draws. The remaining tests cover shared tails, custom callbacks and draws hidden under an opaque
 * cover.
 */
#include "platform/render/draw_list.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/render/painter.h"
#include "render_test_util.h"

namespace plumage {
namespace {

class DrawListTest : public ::testing::Test {
   protected:
    std::shared_ptr<Texture> picture = test::RandomTexture(12, 9, 4);
    // RGB24 holds no alpha, so this texture is opaque whatever is written to it; the cover test at
    // the end relies on that.
    std::shared_ptr<Texture> wall = [] {
        auto t = std::make_shared<Texture>(4, 4, TextureFormat::RGB24);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) t->SetPixel(x, y, Color{0.25f * x, 0.25f * y, 0.5f, 1});
        t->Apply();
        return t;
    }();
    Bitmap back = test::RandomBitmap(80, 60, 9);

    // Mixes a translucent fill, a clipped and tinted stretch, a rotation, a nine-slice and a
    // bitmap drawn without a stamp. That last draw lands on {60, 2, 16, 16}, a rectangle the
    // damage test looks for by value.
    void Scene(Painter& p) {
        p.FillRect({3.5f, 4, 30, 20}, {0.9f, 0.2f, 0.1f, 0.5f});
        p.PushClip({10, 5, 50, 40});
        p.DrawTexture(*picture, {0, 0, 12, 9}, Rect{7.25f, 3, 41, 29}, {1, 1, 1, 0.8f});
        p.DrawTexture(
            *picture, {1, 1, 10, 7},
            Affine::RotateAround({30, 20}, 30) * Affine::RectToRect({1, 1, 10, 7}, {20, 10, 30, 21}));
        p.PopClip();
        Sprite framed = Sprite::FromTexture(picture, {3, 3, 3, 3});
        p.DrawNineSlice(framed, {40, 30, 35, 25});
        p.DrawBitmap(back, {0, 0, 8, 8}, Affine::RectToRect({0, 0, 8, 8}, {60, 2, 16, 16}));
    }

    // `paint` drawn straight onto a copy of `back`, and recorded for another copy (left as it was).
    struct Both {
        // The tests unpack this struct by position, so the order of the fields matters:
        // `untouched` is what they call `replayed`.
        Bitmap direct, untouched;
        DrawList list;
    };
    Both DrawAndRecord(const std::function<void(Painter&)>& paint) {
        Both out{back, back, {}};
        Painter painter(out.direct);
        paint(painter);
        Painter recorder(out.untouched, out.list);
        paint(recorder);
        return out;
    }
};

TEST_F(DrawListTest, ReplayingARecordingDrawsWhatPaintingDoes) {
    auto [direct, replayed, list] = DrawAndRecord([this](Painter& p) { Scene(p); });
    EXPECT_EQ(replayed, back);  // recording leaves the target alone
    list.Replay(replayed, {0, 0, 80, 60});
    EXPECT_EQ(replayed, direct);
    // Whole rows replayed on their own give the same pixels there.
    Bitmap band = back;
    // The band covers rows 20 to 34, so row 40, checked last, must still hold the background.
    list.Replay(band, {0, 20, 80, 15});
    for (int y = 20; y < 35; ++y)
        for (int x = 0; x < 80; ++x) ASSERT_EQ(band.PixelAt(x, y), direct.PixelAt(x, y)) << x << "," << y;
    EXPECT_EQ(band.PixelAt(0, 40), back.PixelAt(0, 40));
}

TEST_F(DrawListTest, DamageListsWhatDiffersBetweenTwoFrames) {
    // Records the scene afresh on each call, so two lists differ only by `extra` and by what
    // happened to the picture in between.
    auto record = [&](const std::function<void(Painter&)>& extra) {
        DrawList list;
        Painter p(back, list);
        Scene(p);
        if (extra) extra(p);
        return list;
    };
    const DrawList first = record(nullptr);
    EXPECT_FALSE(record(nullptr).Damage(first).empty());  // a bare bitmap repaints every frame
    for (const PixelRect& r : record(nullptr).Damage(first)) EXPECT_EQ(r, (PixelRect{60, 2, 16, 16}));

    const DrawList withBox = record([](Painter& p) { p.FillRect({1, 50, 5, 5}, {0, 0, 1, 1}); });
    const DrawList recoloured = record([](Painter& p) { p.FillRect({1, 50, 5, 5}, {0, 1, 0, 1}); });
    auto contains = [](const std::vector<PixelRect>& rects, PixelRect r) {
        return std::find(rects.begin(), rects.end(), r) != rects.end();
    };
    EXPECT_TRUE(contains(withBox.Damage(first), {1, 50, 5, 5}));       // added
    EXPECT_TRUE(contains(first.Damage(withBox), {1, 50, 5, 5}));       // removed
    EXPECT_TRUE(contains(recoloured.Damage(withBox), {1, 50, 5, 5}));  // changed
    EXPECT_EQ(recoloured.Damage(withBox).size(), 4u);  // both versions of the box and of the bare bitmap

    picture->SetPixel(0, 0, Color{1, 1, 1, 1});
    // The two are the old and the new rectangle of the bare bitmap.
    EXPECT_EQ(record(nullptr).Damage(first).size(), 2u);  // not applied: not seen
    picture->Apply();
    // Both lists draw the same Texture object, so the change can only be noticed because the
    // earlier list kept something from recording time that Apply() has since altered.
    EXPECT_GT(record(nullptr).Damage(first).size(), 4u);  // every draw of the picture
}

TEST_F(DrawListTest, ABitmapChangedInsideARectangleDamagesOnlyThatAgainstTheStampItWas) {
    // Moves the 8x8 source to (20, 10) without scaling, so the whole draw covers {20, 10, 8, 8}.
    const Affine at = Affine::RectToRect({0, 0, 8, 8}, {20, 10, 8, 8});
    auto record = [&](const std::function<void(Painter&)>& draw) {
        DrawList list;
        Painter p(back, list);
        draw(p);
        return list;
    };
    // The number after the bitmap is the stamp of its contents. The longer calls below pass the
    // new stamp, the stamp it was changed from, and the part that changed.
    const DrawList shown = record([&](Painter& p) { p.DrawBitmap(back, 5, {0, 0, 8, 8}, at); });
    const PixelRect part{22, 12, 3, 2};
    struct Case {
        const char* what;
        std::function<void(Painter&)> draw;
        std::vector<PixelRect> damage;
    };
    const Case cases[] = {
        {"the stamp it was",
         [&](Painter& p) {
             // Stamp 5 is the one on show, so only the part is damaged. It comes back as given,
             // which means it is in screen coordinates, not the bitmap's.
             p.DrawBitmap(back, 6, 5, part, {0, 0, 8, 8}, at);
         },
         {part}},
        {"a part reaching past it, cut to its bounds",
         [&](Painter& p) {
             // The draw ends at x 28 and y 18, so 3 by 3 pixels remain from (25, 15).
             p.DrawBitmap(back, 6, 5, {25, 15, 40, 40}, {0, 0, 8, 8}, at);
         },
         {{25, 15, 3, 3}}},
        {"another stamp than the one shown",
         [&](Painter& p) {
             // The part describes a change from stamp 4, which says nothing about the 5 on show,
             // so the old and new draws are both damaged in full.
             p.DrawBitmap(back, 6, 4, part, {0, 0, 8, 8}, at);
         },
         {{20, 10, 8, 8}, {20, 10, 8, 8}}},
        {"the same stamp through another map",
         [&](Painter& p) {
             // Moved one pixel to the right, so the old place and the new one both need
             // repainting.
             p.DrawBitmap(back, 6, 5, part, {0, 0, 8, 8}, Affine::RectToRect({0, 0, 8, 8}, {21, 10, 8, 8}));
         },
         {{20, 10, 8, 8}, {21, 10, 8, 8}}},
    };
    for (const Case& c : cases) EXPECT_EQ(record(c.draw).Damage(shown), c.damage) << c.what;
}

TEST_F(DrawListTest, ASharedTailIsNotComparedAndReplaysAfterTheListsOwn) {
    auto tailOf = [&](Color c) {
        DrawList part;
        Painter p(back, part);
        p.FillRect({5, 5, 20, 20}, c);
        return std::make_shared<const std::vector<DrawCommand>>(part.TakeCommands());
    };
    // The expected picture: the scene with the tail's fill painted after it in one go.
    auto [direct, replayed, list] = DrawAndRecord([this](Painter& p) {
        Scene(p);
        p.FillRect({5, 5, 20, 20}, {0.1f, 0.7f, 0.3f, 0.6f});
    });
    DrawList head;
    {
        Painter p(back, head);
        Scene(p);
    }
    head.SetTail(tailOf({0.1f, 0.7f, 0.3f, 0.6f}));
    head.Replay(replayed, {0, 0, 80, 60});
    EXPECT_EQ(replayed, direct);
    DrawList same;
    // Shares the very tail that head holds but has no commands of its own.
    same.SetTail(head.tail());
    DrawList other;
    other.SetTail(tailOf({0.9f, 0.7f, 0.3f, 0.6f}));
    DrawList none;
    EXPECT_EQ(same.Damage(head).size(), head.commands().size());  // the own commands went, the tail stays
    // A tail that is gone altogether is damage like any other: its single fill is reported once.
    EXPECT_EQ(none.Damage(same).size(), 1u);
    // A different tail reports the old and the new fill, and equal rectangles are not merged.
    EXPECT_EQ(other.Damage(same), (std::vector<PixelRect>{{5, 5, 20, 20}, {5, 5, 20, 20}}));
}

TEST_F(DrawListTest, CustomDrawingStaysInItsBoundsWhetherDrawnOrReplayed) {
    auto [direct, replayed, list] = DrawAndRecord([](Painter& p) {
        // The callback tries to fill the whole bitmap; only the 20x5 box may change.
        p.DrawCustom({10, 10, 20, 5}, [](Painter& q) { q.FillRect({0, 0, 80, 60}, {0, 1, 0, 1}); });
    });
    list.Replay(replayed, {0, 0, 80, 60});
    EXPECT_EQ(replayed, direct);
    EXPECT_EQ(direct.PixelAt(5, 5), back.PixelAt(5, 5));
    EXPECT_EQ(direct.PixelAt(15, 12), (Rgba8{0, 255, 0, 255}));
}

TEST_F(DrawListTest, WhatAnOpaqueCoverHidesIsNotDrawn) {
    for (float coverAlpha : {1.0f, 0.99f}) {
        int under = 0, over = 0;
        DrawList list;
        Painter p(back, list);
        // The callbacks paint nothing and only count their calls, which shows whether replay
        // skipped them.
        p.DrawCustom({0, 0, 80, 60}, [&](Painter&) { ++under; });
        // Reaches from x -1 to 80.5, past both sides of the 80-pixel bitmap, so the tint's alpha
        // alone decides whether it hides what lies below.
        p.DrawTexture(*wall, {0, 0, 4, 4}, Rect{-1, 0, 81.5f, 60}, {1, 1, 1, coverAlpha});
        p.DrawCustom({0, 0, 80, 60}, [&](Painter&) { ++over; });
        Bitmap out = back;
        list.Replay(out, {0, 0, 80, 60});
        EXPECT_EQ(under, coverAlpha < 1 ? 1 : 0);
        EXPECT_EQ(over, 1);
        EXPECT_EQ(list.CoversAll(back), coverAlpha == 1);
    }
}

}  // namespace
}  // namespace plumage
