/*
 * Checks when an animator leaves one state for another: by bool, trigger and int conditions, by
 * exit time and by the order of the list. Tests set parameters on a spawned animator and then step
 * frames, because a parameter only changes the state when the next frame weighs the transitions.
 * That frame enters the new state at its time 0, so a state of 0.25 s needs 1 + 15 frames from the
 * moment its parameter is set. PopUp shares one controller among its tests; the others build their
 * own objects.
 */
#include "animation_fixture.h"

namespace plumage::testing {
namespace {

using Transitions = AnimationTest;

// The pop-up pattern: IsOpen opens it, clearing IsOpen closes it, closing ends closed.
const char* kPopUp = R"({
  "parameters": [{"name": "IsOpen", "type": "bool", "default": false}],
  "defaultState": "Closed",
  "states": [
    {"name": "Closed", "tracks": [{"path": "Body", "property": "scale", "keys": [{"t": 0, "value": 0}]}]},
    {"name": "Open", "length": 0.25, "tracks": [{"path": "Body", "property": "scale", "keys": [
        {"t": 0, "value": 0, "ease": "out"}, {"t": 0.25, "value": 1}]}]},
    {"name": "Closing", "length": 0.25, "tracks": [{"path": "Body", "property": "scale", "keys": [
        {"t": 0, "value": 1, "ease": "in"}, {"t": 0.25, "value": 0}]}]}],
  "transitions": [
    {"from": "Closed", "to": "Open", "conditions": [{"param": "IsOpen", "mode": "if"}]},
    {"from": "Open", "to": "Closing", "conditions": [{"param": "IsOpen", "mode": "ifNot"}]},
    {"from": "Closing", "to": "Closed", "exitTime": 1}]})";

// Runs the pop-up controller on a root whose child Body carries the scale, so Scale shows which
// pose was written last.
class PopUp : public Transitions {
   protected:
    void SetUp() override {
        // The base fixture is set up first, since the objects below are built and spawned through
        // it.
        Transitions::SetUp();
        auto root = Object("PopUp");
        root->AddChild(Object("Body"));
        anim = AddAnimator(*root, Controller(kPopUp));
        body = Spawn(std::move(root))->Find("Body");
    }
    float Scale() const { return body->transform().localScale().x; }
    Animator* anim = nullptr;
    GameObject* body = nullptr;
};

TEST_F(PopUp, BoolOpensAndClosesBothWays) {
    EXPECT_EQ(anim->CurrentStateName(), "Closed");
    EXPECT_EQ(Scale(), 0);
    Frames(10);
    EXPECT_EQ(anim->CurrentStateName(), "Closed");

    anim->SetBool("IsOpen", true);
    EXPECT_TRUE(anim->GetBool("IsOpen"));
    // This frame takes the transition and leaves Open at time 0; the 15 frames that follow play
    // its 0.25 s to the end.
    Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), "Open");
    Frames(15);
    EXPECT_FLOAT_EQ(Scale(), 1);
    Frames(60);  // stays open while the bool holds
    EXPECT_EQ(anim->CurrentStateName(), "Open");

    anim->SetBool("IsOpen", false);
    Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), "Closing");
    // 8 of the 15 frames of Closing: the scale is on its way and must lie strictly between the two
    // ends.
    Frames(8);
    EXPECT_GT(Scale(), 0);
    EXPECT_LT(Scale(), 1);
    // Frame 15 of Closing reaches 0.25 s, which is exit time 1, and Closed is entered within that
    // frame.
    Frames(7);  // the end of Closing leads back to Closed by exit time
    EXPECT_EQ(anim->CurrentStateName(), "Closed");
    EXPECT_EQ(Scale(), 0);

    anim->SetBool("IsOpen", true);  // and opens again
    // One frame to take the transition and 15 to play Open through.
    Frames(16);
    EXPECT_EQ(anim->CurrentStateName(), "Open");
    EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(PopUp, RebindRestoresDefaultsAndTheDefaultState) {
    anim->SetBool("IsOpen", true);
    Frames(20);
    ASSERT_EQ(anim->CurrentStateName(), "Open");
    // Rebind acts at once: parameter, state and pose are all back before another frame runs.
    anim->Rebind();
    EXPECT_FALSE(anim->GetBool("IsOpen"));
    EXPECT_EQ(anim->CurrentStateName(), "Closed");
    EXPECT_EQ(Scale(), 0);
    // Had IsOpen kept its true value, the first of these frames would have opened the pop-up
    // again.
    Frames(5);
    EXPECT_EQ(anim->CurrentStateName(), "Closed");
}

TEST_F(PopUp, MisnamedParametersAreReportedOncePerName) {
    anim->SetBool("IsOpn", true);
    // The same wrong name again adds no second message.
    anim->SetBool("IsOpn", true);
    anim->SetInteger("IsOpen", 1);  // exists, but as a bool
    // Reading with the wrong type gives 0, and as the name was already reported by SetInteger it
    // adds no message either. That leaves two: one for IsOpn and one for IsOpen.
    EXPECT_EQ(anim->GetInteger("IsOpen"), 0);
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("no bool parameter \"IsOpn\""), std::string::npos);
    EXPECT_NE(errors[1].find("no int parameter \"IsOpen\""), std::string::npos);
    // The failed calls left the real IsOpen false, so nothing opens.
    Frames(2);
    EXPECT_EQ(anim->CurrentStateName(), "Closed");
}

// Both transitions start from "Any", so they also apply while their own target is playing. One
// waits for a trigger and the other for a bool, and the two tests below show how that differs.
const char* kPulse = R"({
  "parameters": [{"name": "Pulse", "type": "trigger"}, {"name": "IsOpen", "type": "bool"}],
  "states": [{"name": "Idle"}, {"name": "Beat", "length": 1}, {"name": "Open", "length": 1}],
  "transitions": [
    {"from": "Any", "to": "Beat", "conditions": [{"param": "Pulse", "mode": "if"}]},
    {"from": "Any", "to": "Open", "conditions": [{"param": "IsOpen", "mode": "if"}]}]})";

TEST_F(Transitions, TriggerIsConsumedByTheTransitionThatTakesIt) {
    auto go = Object("Heart");
    Animator* anim = AddAnimator(*go, Controller(kPulse));
    Spawn(std::move(go));
    EXPECT_EQ(anim->CurrentStateName(), "Idle");

    anim->SetTrigger("Pulse");
    Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), "Beat");
    EXPECT_EQ(anim->NormalizedTime(), 0);
    // 30 of the 60 frames of Beat give 0.5. A trigger still set would have restarted Beat and kept
    // the time near 0.
    Frames(30);  // not restarted: the trigger was used up
    EXPECT_NEAR(anim->NormalizedTime(), 0.5f, 1e-4);

    anim->SetTrigger("Pulse");  // a trigger does restart the playing state from "Any"
    Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), "Beat");
    EXPECT_EQ(anim->NormalizedTime(), 0);

    anim->SetTrigger("Pulse");
    // Taking the trigger back before a frame runs means that no transition sees it.
    anim->ResetTrigger("Pulse");
    Frames(6);
    // Beat was at 0 and ran on for 6 frames: 6/60 = 0.1. A restart in the first of them would have
    // left 5/60.
    EXPECT_NEAR(anim->NormalizedTime(), 0.1f, 1e-4);
}

TEST_F(Transitions, AnyToThePlayingStateWithoutTriggerDoesNotRestartIt) {
    auto go = Object("Door");
    Animator* anim = AddAnimator(*go, Controller(kPulse));
    Spawn(std::move(go));
    anim->SetBool("IsOpen", true);
    Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), "Open");
    // IsOpen stays true for all 30 frames, so the condition holds in each of them; restarting on
    // it would pin Open to its start.
    Frames(30);
    EXPECT_EQ(anim->CurrentStateName(), "Open");
    EXPECT_NEAR(anim->NormalizedTime(), 0.5f, 1e-4);
}

// An exit time is a fraction of the state's length: 0.5 of 0.5 s is 0.25 s, or frame 15, and 1 is
// frame 30.
const char* kIntro = R"({
  "parameters": [{"name": "Hold", "type": "bool"}],
  "states": [{"name": "Intro", "length": 0.5}, {"name": "Held"}, {"name": "Idle"}],
  "transitions": [
    {"from": "Intro", "to": "Held", "exitTime": 0.5, "conditions": [{"param": "Hold", "mode": "if"}]},
    {"from": "Intro", "to": "Idle", "exitTime": 1}]})";

TEST_F(Transitions, ExitTimeMustBeReachedBeforeTheTransition) {
    auto a = Object("A"), b = Object("B");
    Animator* plain = AddAnimator(*a, Controller(kIntro));
    Animator* held = AddAnimator(*b, Controller(kIntro));
    Spawn(std::move(a));
    Spawn(std::move(b));
    held->SetBool("Hold", true);

    Frames(14);  // 0.23 s: the condition holds but the exit time is ahead
    EXPECT_EQ(held->CurrentStateName(), "Intro");
    // Frame 16, one past the exit time. The plain animator passes the same point with Hold false
    // and stays in Intro.
    Frames(2);
    EXPECT_EQ(held->CurrentStateName(), "Held");

    // Without Hold the only way out is exit time 1, so Intro lasts until exactly frame 30.
    Frames(13);  // 29 frames in all
    EXPECT_EQ(plain->CurrentStateName(), "Intro");
    Frames(1);
    EXPECT_EQ(plain->CurrentStateName(), "Idle");
}

TEST_F(Transitions, IntConditionsCompareWithTheirValue) {
    struct Case {
        const char* mode;
        int page;
        bool fires;
    };
    // The parameter stands on the left and 2 on the right: page 3 is "greater" than 2. Page 2
    // itself fails both "greater" and "less", so the two are strict.
    const Case cases[] = {{"equals", 2, true},    {"equals", 3, false}, {"notEqual", 3, true},
                          {"notEqual", 2, false}, {"greater", 3, true}, {"greater", 2, false},
                          {"less", 1, true},      {"less", 2, false}};
    std::vector<Animator*> anims;
    for (const Case& c : cases) {
        auto go = Object(std::string(c.mode) + std::to_string(c.page));
        // The cases have a controller and an animator each, so a single frame decides them all
        // side by side.
        Animator* a = AddAnimator(*go, Controller(std::string(R"({
          "parameters": [{"name": "Page", "type": "int", "default": 0}],
          "states": [{"name": "Idle"}, {"name": "Hit"}],
          "transitions": [{"from": "Idle", "to": "Hit", "conditions": [{"param": "Page", "mode": ")") +
                                                  c.mode + R"(", "value": 2}]}]})"));
        Spawn(std::move(go));
        a->SetInteger("Page", c.page);
        anims.push_back(a);
    }
    Frames(1);
    for (size_t i = 0; i < anims.size(); ++i) {
        SCOPED_TRACE(std::string(cases[i].mode) + " with " + std::to_string(cases[i].page));
        EXPECT_EQ(anims[i]->GetInteger("Page"), cases[i].page);
        EXPECT_EQ(anims[i]->CurrentStateName(), cases[i].fires ? "Hit" : "Idle");
    }
}

TEST_F(Transitions, FirstListedTransitionThatHoldsIsTaken) {
    auto go = Object("Fork");
    // With Go set, both transitions hold in Idle. Only their order in the list makes Left win, so
    // swapping the two lines would change the result.
    Animator* anim = AddAnimator(*go, Controller(R"({
      "parameters": [{"name": "Go", "type": "bool"}],
      "states": [{"name": "Idle"}, {"name": "Left"}, {"name": "Right"}],
      "transitions": [
        {"from": "Idle", "to": "Left", "conditions": [{"param": "Go", "mode": "if"}]},
        {"from": "Any", "to": "Right", "conditions": [{"param": "Go", "mode": "if"}]}]})"));
    Spawn(std::move(go));
    anim->SetBool("Go", true);
    Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), "Left");
    Frames(1);  // one transition a frame; from Left only "Any" applies
    EXPECT_EQ(anim->CurrentStateName(), "Right");
}

}  // namespace
}  // namespace plumage::testing
