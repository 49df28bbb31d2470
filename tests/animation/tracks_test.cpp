/*
 * Checks how the keys of a track turn into values on the objects they drive. Tests spawn objects
 * with a controller, step frames of 1/60 s and compare the result with values worked out by hand.
 * A track finds its target by a path from the animator's object, and without a path it drives that
 * object itself. Key times are in seconds, so 15 frames reach the key time 0.25. Between two keys
 * the value is blended by the ease of the earlier key, except for active tracks, which switch.
 */
#include "animation_fixture.h"

namespace plumage::testing {
namespace {

using Tracks = AnimationTest;

// Splices the ease name into the first key, because a key's ease shapes the stretch that starts at
// it. The name goes into the JSON as it is, so it must not contain quotes.
std::string MoveController(const std::string& ease) {
    return R"({"states": [{"name": "Move", "length": 1, "tracks": [{"path": "", "property": "position", "keys": [
                 {"t": 0, "value": [0, 0], "ease": ")" +
           ease + R"("}, {"t": 1, "value": [100, -40]}]}]}]})";
}

TEST_F(Tracks, PositionFollowsTheEaseOfTheStretch) {
    struct Case {
        const char* ease;
        float atQuarter, atHalf;
    };
    // The expected x is 100 times the eased fraction. At a quarter, "in" gives 0.25 squared =
    // 0.0625, "out" gives 1 - 0.75 squared = 0.4375 and "inOut" gives 2 * 0.0625 = 0.125. "step"
    // holds the first key until the next one.
    const Case cases[] = {
        {"linear", 25, 50}, {"in", 6.25f, 25}, {"out", 43.75f, 75}, {"inOut", 12.5f, 50}, {"step", 0, 0}};
    std::vector<GameObject*> objects;
    for (const Case& c : cases) {
        auto go = Object(c.ease);
        AddAnimator(*go, Controller(MoveController(c.ease)));
        objects.push_back(Spawn(std::move(go)));
    }
    Frames(15);
    for (size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(cases[i].ease);
        EXPECT_NEAR(Anchored(*objects[i]).x, cases[i].atQuarter, 1e-3);
        // Both axes share one eased fraction, and y runs to -40 while x runs to 100, hence the
        // factor -0.4.
        EXPECT_NEAR(Anchored(*objects[i]).y, -0.4f * cases[i].atQuarter, 1e-3);
    }
    Frames(15);
    for (size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(cases[i].ease);
        EXPECT_NEAR(Anchored(*objects[i]).x, cases[i].atHalf, 1e-3);
    }
    // At 1 s the eases all meet the last key, "step" included.
    Frames(30);
    for (size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(cases[i].ease);
        EXPECT_NEAR(Anchored(*objects[i]).x, 100, 1e-3);
    }
}

TEST_F(Tracks, PositionOfAPlainObjectIsItsLocalPosition) {
    // The false makes this a plain object, so its position is read from the transform and has a
    // third axis.
    auto go = Object("Prop", false);
    auto c = Controller(R"({"states": [{"name": "Move", "tracks": [{"property": "position", "keys": [
        {"t": 0, "value": [0, 0, 5]}, {"t": 1, "value": [100, -40, 15]}]}]}]})");
    AddAnimator(*go, c);
    GameObject* prop = Spawn(std::move(go));
    Frames(30);
    Vector3 p = prop->transform().localPosition();
    EXPECT_NEAR(p.x, 50, 1e-3);
    EXPECT_NEAR(p.y, -20, 1e-3);
    // Depth is blended too: halfway from 5 to 15 is 10.
    EXPECT_NEAR(p.z, 10, 1e-3);
}

TEST_F(Tracks, NonLoopingStateClampsAtItsEndAndLoopingStateWraps) {
    const char* json = R"({"states": [
        {"name": "Once", "length": 0.5, "tracks": [{"property": "scale", "keys": [{"t": 0, "value": 0}, {"t": 0.5, "value": 1}]}]},
        {"name": "Spin", "length": 0.5, "loop": true, "tracks": [{"path": "Icon", "property": "rotation", "keys": [
            {"t": 0, "value": 0}, {"t": 0.5, "value": 360}]}]}]})";
    auto root = Object("Badge");
    root->AddChild(Object("Icon"));
    Animator* anim = AddAnimator(*root, Controller(json));
    GameObject* badge = Spawn(std::move(root));
    GameObject* icon = badge->Find("Icon");

    EXPECT_EQ(badge->transform().localScale(), Vector3(0, 0, 0));  // first pose at once
    // 90 frames are 1.5 s, three times the length of Once. The pose stays at the last key while
    // the normalized time runs on past 1.
    Frames(90);
    EXPECT_EQ(anim->CurrentStateName(), "Once");
    EXPECT_EQ(badge->transform().localScale(), Vector3(1, 1, 1));
    EXPECT_GT(anim->NormalizedTime(), 1.0f);

    // A finished state has written its last pose and leaves the object to the game.
    badge->transform().SetLocalScale({2, 2, 2});
    Frames(5);
    EXPECT_EQ(badge->transform().localScale(), Vector3(2, 2, 2));

    anim->Play("Spin");
    Frames(45);  // 0.75 s: a quarter into the second loop
    // 0.25 s into a loop of 0.5 s is half a turn of 360 degrees. The normalized time also counts
    // the finished loop: 0.75 / 0.5 = 1.5.
    EXPECT_NEAR(icon->transform().localEulerAngles().z, 180, 0.01);
    EXPECT_NEAR(anim->NormalizedTime(), 1.5f, 1e-4);
}

TEST_F(Tracks, ActiveTrackSwitchesTheTargetAtItsKeys) {
    auto root = Object("Menu");
    root->AddChild(Object("Panel"));
    // The animator sits on the root, so it keeps running while its track has Panel switched off.
    Animator* anim = AddAnimator(*root, Controller(R"({"states": [{"name": "Show", "tracks": [
        {"path": "Panel", "property": "active", "keys": [{"t": 0, "value": false}, {"t": 0.5, "value": true},
                                                         {"t": 0.75, "value": false}]}]}]})"));
    GameObject* menu = Spawn(std::move(root));
    GameObject* panel = menu->Find("Panel");
    EXPECT_FALSE(panel->activeSelf());
    // 29 frames are 0.483 s, just before the key at 0.5, and two more give 0.517 s. The counts
    // step around the key, so the test does not depend on what happens exactly on it.
    Frames(29);
    EXPECT_FALSE(panel->activeSelf());
    Frames(2);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(panel->activeInHierarchy());
    // 46 frames are 0.767 s, past the last key at 0.75.
    Frames(15);
    EXPECT_FALSE(panel->activeSelf());
    anim->Play("Show");
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(Tracks, AlphaFadesTheColourTargetAndKeepsItsHue) {
    auto root = Object("PopUp");
    auto body = Object("Body");
    // The pointer stays good after the move, since only ownership of the object changes hands.
    Tint* tint = body->AddComponent<Tint>();
    root->AddChild(std::move(body));
    AddAnimator(*root, Controller(R"({"states": [{"name": "FadeOut", "tracks": [
        {"path": "Body", "property": "alpha", "keys": [{"t": 0, "value": 1}, {"t": 1, "value": 0}]}]}]})"));
    Spawn(std::move(root));
    Frames(30);
    EXPECT_NEAR(tint->color.a, 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(tint->color.r, 0.2f);
    EXPECT_FLOAT_EQ(tint->color.g, 0.4f);
    EXPECT_FLOAT_EQ(tint->color.b, 0.6f);
    // 1.5 s in all, past the last key: alpha stays at 0 and does not go below it.
    Frames(60);
    EXPECT_FLOAT_EQ(tint->color.a, 0.0f);
}

TEST_F(Tracks, MissingTargetsAreReportedOncePerControllerAndSkipped) {
    auto c = Controller(R"({"states": [{"name": "Open", "tracks": [
        {"path": "Gone/Deeper", "property": "scale", "keys": [{"t": 0, "value": 0}, {"t": 1, "value": 1}]},
        {"path": "Plain", "property": "alpha", "keys": [{"t": 0, "value": 0}]},
        {"property": "position", "keys": [{"t": 0, "value": [0, 0]}, {"t": 1, "value": [100, 0]}]}]}]})");
    std::vector<GameObject*> made;
    for (const char* name : {"A", "B"}) {
        auto root = Object(name);
        root->AddChild(Object("Plain"));
        // Both objects use the same controller, so its broken tracks are met twice but may be
        // reported only once.
        AddAnimator(*root, c);
        made.push_back(Spawn(std::move(root)));
    }
    Frames(30);
    auto errors = Errors();
    // One message names both bad targets: the path that leads nowhere and the object without a
    // colour.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("animators/test.json"), std::string::npos);
    EXPECT_NE(errors[0].find("\"Gone/Deeper\""), std::string::npos);
    EXPECT_NE(errors[0].find("\"Plain\" has no colour"), std::string::npos);
    for (GameObject* go : made) EXPECT_NEAR(Anchored(*go).x, 50, 1e-3);  // the good track still plays
}

TEST_F(Tracks, DisabledAnimatorHoldsItsPoseUntilEnabledAgain) {
    auto go = Object("Slide");
    Animator* anim = AddAnimator(*go, Controller(MoveController("linear")));
    GameObject* slide = Spawn(std::move(go));
    Frames(15);
    anim->SetEnabled(false);
    // Time stands still while disabled. Had it run on, x would be 75 here, and the 15 frames after
    // enabling would not end at 50.
    Frames(30);
    EXPECT_NEAR(Anchored(*slide).x, 25, 1e-3);
    anim->SetEnabled(true);
    Frames(15);
    EXPECT_NEAR(Anchored(*slide).x, 50, 1e-3);
}

}  // namespace
}  // namespace plumage::testing
