/*
 * Checks when animation events fire, what they can call and what follows when a call goes wrong. A
 * test gives an object an animator with a JSON controller, spawns it and steps whole frames, 60 to
 * the second. The probe logs a call as its argument, an at sign and the frame number, so an event
 * at 0.25 s shows up as 15. Frame counts add up from the spawn, so an extra step early in a test
 * shifts the later numbers.
 */
#include "animation_fixture.h"
#include "platform/content/action_list.h"

namespace plumage::testing {
namespace {

using Events = AnimationTest;
using Strings = std::vector<std::string>;

// Make hands the object over to Spawn and keeps plain pointers into it, so a test calls Make
// before it uses any of the three.
class EventsOn : public Events {
   protected:
    // An object with a probe and an animator; the probe comes first, so it is awake for t = 0 events.
    void Make(const std::string& json) {
        auto go = Object("Actor");
        probe = go->AddComponent<EventProbe>();
        anim = AddAnimator(*go, Controller(json));
        actor = Spawn(std::move(go));
    }
    EventProbe* probe = nullptr;
    Animator* anim = nullptr;
    GameObject* actor = nullptr;
};

TEST_F(EventsOn, EachEventFiresOnceAtItsTimeInANonLoopingState) {
    // The events are listed out of time order on purpose; the log below shows that they fire by
    // time.
    Make(R"({"states": [{"name": "Show", "length": 0.5, "events": [
        {"t": 0.5, "call": "EventProbe.Hit", "arg": "end"},
        {"t": 0, "call": "EventProbe.Hit", "arg": "start"},
        {"t": 0.25, "call": "EventProbe.Hit", "arg": "quarter"}]}]})");
    EXPECT_EQ(probe->hits, Strings{"start@0"});  // when the state starts, before any frame
    // Frame 14 is 0.233 s, one frame short of the quarter event.
    Frames(14);
    EXPECT_EQ(probe->hits, Strings{"start@0"});
    // Now at frame 104, long past the end at frame 30: the finished state fires nothing more.
    Frames(90);
    EXPECT_EQ(probe->hits, (Strings{"start@0", "quarter@15", "end@30"}));

    anim->Play("Show");  // a new pass fires them again
    // Play came at frame 104, so quarter falls on 104 + 15 = 119 and end on 104 + 30 = 134.
    Frames(30);
    EXPECT_EQ(probe->hits,
              (Strings{"start@0", "quarter@15", "end@30", "start@104", "quarter@119", "end@134"}));
}

TEST_F(EventsOn, LoopingStateFiresItsEventsOncePerLoop) {
    Make(R"({"states": [{"name": "Blink", "length": 0.5, "loop": true, "events": [
        {"t": 0, "call": "EventProbe.Hit", "arg": "open"},
        {"t": 0.25, "call": "EventProbe.Hit", "arg": "shut"}]}]})");
    // The third loop starts at frame 60, so its event at 0.25 s falls exactly on the last frame
    // stepped.
    Frames(75);  // 1.25 s: loops start at 0, 0.5 and 1.0
    EXPECT_EQ(probe->hits, (Strings{"open@0", "shut@15", "open@30", "shut@45", "open@60", "shut@75"}));
}

TEST_F(EventsOn, AnEventThatPlaysAnotherStateStopsTheOldOne) {
    Make(R"({"states": [
        {"name": "Intro", "length": 1, "events": [
            {"t": 0.25, "call": "Animator.Play", "arg": "Outro"},
            {"t": 0.25, "call": "EventProbe.Hit", "arg": "late"}],
         "tracks": [{"property": "position", "keys": [{"t": 0, "value": [0, 0]}, {"t": 1, "value": [100, 0]}]}]},
        {"name": "Outro", "length": 1, "events": [{"t": 0, "call": "EventProbe.Hit", "arg": "outro"}],
         "tracks": [{"property": "position", "keys": [{"t": 0, "value": [-50, 0]}, {"t": 1, "value": [-50, 0]}]}]}]})");
    // Intro's first event fires on frame 15 and enters Outro within that frame, so Outro's event
    // at 0 is logged with 15 as well.
    Frames(15);
    EXPECT_EQ(anim->CurrentStateName(), "Outro");
    EXPECT_EQ(probe->hits, Strings{"outro@15"});  // Intro's later event of the same moment never ran
    // Intro's track would give 25 at this time; -50 shows that Outro's pose is already written in
    // the frame of the switch.
    EXPECT_EQ(Anchored(*actor).x, -50);
}

TEST_F(EventsOn, AFailingEventIsReportedOnceAndPlayGoesOn) {
    // The argument is true instead of a text, which makes the call fail.
    Make(R"({"states": [{"name": "Spin", "length": 0.25, "loop": true,
        "events": [{"t": 0.1, "call": "EventProbe.Hit", "arg": true}],
        "tracks": [{"property": "rotation", "keys": [{"t": 0, "value": 0}, {"t": 0.25, "value": 90}]}]}]})");
    Frames(60);  // four loops, four failed calls
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("EventProbe.Hit"), std::string::npos);
    EXPECT_NE(errors[0].find("state Spin"), std::string::npos);
    // Frame 65 is 5 frames into a loop of 15, and 5/15 of 90 degrees is 30.
    Frames(5);
    EXPECT_NEAR(actor->transform().localEulerAngles().z, 30, 1e-2);
}

TEST_F(Events, UnknownStateIsReportedAndChangesNothing) {
    auto go = Object("Menu");
    auto* probe = go->AddComponent<EventProbe>();
    Animator* anim = AddAnimator(*go, Controller(R"({"states": [{"name": "Open", "length": 1,
        "events": [{"t": 0, "call": "EventProbe.Hit", "arg": "open"}],
        "tracks": [{"property": "position", "keys": [{"t": 0, "value": [0, 0]}, {"t": 1, "value": [100, 0]}]}]}]})"));
    GameObject* menu = Spawn(std::move(go));
    Frames(30);
    anim->Play("Opne");
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("\"Opne\""), std::string::npos);
    EXPECT_NE(errors[0].find("animators/test.json"), std::string::npos);
    EXPECT_EQ(anim->CurrentStateName(), "Open");
    EXPECT_NEAR(anim->NormalizedTime(), 0.5f, 1e-4);
    EXPECT_NEAR(Anchored(*menu).x, 50, 1e-3);
    EXPECT_EQ(probe->hits, Strings{"open@0"});
    // The state went on from where it was: 45 frames are 0.75 s, so x is 75.
    Frames(15);
    EXPECT_NEAR(Anchored(*menu).x, 75, 1e-3);
}

TEST_F(Events, OperationsAreBindableByName) {
    auto go = Object("Curtain");
    AddAnimator(*go, Controller(R"({
      "parameters": [{"name": "Drop", "type": "trigger"}],
      "states": [{"name": "Up"}, {"name": "Down"}, {"name": "Fall", "length": 1}],
      "transitions": [{"from": "Any", "to": "Fall", "conditions": [{"param": "Drop", "mode": "if"}]}]})"));
    GameObject* curtain = Spawn(std::move(go));
    auto* anim = curtain->GetComponent<Animator>();
    std::string error;
    // Play changes the state at once, without a frame in between.
    ASSERT_TRUE(InvokeOperation(*curtain, "Animator", "Play", ActionArg::Text("Down"), error)) << error;
    EXPECT_EQ(anim->CurrentStateName(), "Down");
    // A trigger only marks the parameter; the transition is taken in the next frame.
    ASSERT_TRUE(InvokeOperation(*curtain, "Animator", "SetTrigger", ActionArg::Text("Drop"), error)) << error;
    Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), "Fall");
    // The controller names no default state, so Rebind returns to the first one listed.
    ASSERT_TRUE(InvokeOperation(*curtain, "Animator", "Rebind", ActionArg(), error)) << error;
    EXPECT_EQ(anim->CurrentStateName(), "Up");
}

}  // namespace
}  // namespace plumage::testing
