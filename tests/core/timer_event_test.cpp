/*
 * Checks two ways of running code indirectly: calls delayed by Timer, and listeners raised through
 * an Event. The timer tests schedule callbacks against an owning behaviour, advance the game with
 * Frames and look at which calls ran and when. The event tests attach listeners to one shared
 * event, which they join by being enabled, and record names in the order they are raised. The last
 * of them builds such wiring from scene and data files, where an action list names an event and
 * the operation to call on it.
 */
#include "core/event.h"
#include "core/timer.h"
#include "core_fixture.h"
#include "platform/base/time.h"

namespace plumage::testing {
namespace {

class Owner : public Behaviour {
   public:
    static constexpr const char* kTypeName = "Owner";
};

using TimerEvent = CoreTest;

TEST_F(TimerEvent, DelayedCallsRunOnceInDelayOrder) {
    Owner* o =
        World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("O"))->AddComponent<Owner>();
    // The callbacks capture these locals by reference, so they have to run or be dropped before
    // the test returns.
    std::vector<std::string> order;
    float ranAt = 0;
    Timer::Schedule(*o, 1.0f, [&] { order.push_back("1.0"); });
    // This form takes the callback's argument last and keeps it until the call runs, so v arrives
    // as 45. It is queued after the 1.0 call yet must run before it, as the order comes from the
    // delay.
    Timer::Schedule<int>(
        *o, 0.45f, [&](int v) { order.push_back(std::to_string(v)); }, 45);
    Timer::Schedule(*o, 0.8f, [&] { ranAt = Time::time; });
    Frames(120);
    EXPECT_EQ(order, (std::vector<std::string>{"45", "1.0"}));
    // A call can only run on a frame, so the tolerance allows one frame of 1/60 s, up to about
    // 0.8167, plus a little for float rounding in the summed time.
    EXPECT_NEAR(ranAt, 0.8f, 1.0f / 60 + 1e-4);
}

TEST_F(TimerEvent, DelayedCallDiesWithItsOwner) {
    Owner* o =
        World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("O"))->AddComponent<Owner>();
    int runs = 0;
    Timer::Schedule(*o, 0.8f, [&] { ++runs; });
    Frames(10);
    // Replacing the scene takes the owner away after 10 frames, well before 0.8 s. The 60 frames
    // that follow go past the moment the call was due, so a surviving timer would show up in runs.
    World::Instance().InstallScene(std::make_unique<Scene>("Next"));
    Frames(60);
    EXPECT_EQ(runs, 0);
    Owner* idle =
        World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("I"))->AddComponent<Owner>();
    // The owner is inactive just while the call is scheduled and active again before the delay is
    // over. The call must be refused at that point, not merely postponed.
    idle->gameObject().SetActive(false);
    Timer::Schedule(*idle, 0.1f, [&] { ++runs; });
    idle->gameObject().SetActive(true);
    Frames(30);
    EXPECT_EQ(runs, 0);
}

class EventChannel : public CoreTest {
   protected:
    std::shared_ptr<Event> ev = std::make_shared<Event>();
    std::vector<std::string> heard;
    EventListener* Listener(const std::string& name) {
        auto* go = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>(name));
        // Joining happens when the listener becomes enabled, so the object stays inactive until
        // attachedTo and the action are set. Activating it at the end is what adds it to the
        // event.
        go->SetActive(false);
        auto* l = go->AddComponent<EventListener>();
        l->attachedTo = ev;
        l->AddAction([this, name] { heard.push_back(name); });
        go->SetActive(true);
        return l;
    }
};

TEST_F(EventChannel, ListenersJoinWhileEnabledInJoinOrder) {
    EventListener* a = Listener("a");
    Listener("b");
    Listener("c");
    a->SetEnabled(false);
    a->SetEnabled(true);  // moves to the end
    ev->Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "c", "a"}));
    heard.clear();
    // Positions out of range must do nothing: with three listeners, 3 is one past the end, and -1
    // and 7 are further out.
    ev->InvokeOnlyOneListenerAt(3);
    ev->InvokeOnlyOneListenerAt(-1);
    ev->RemoveListener(7);
    EXPECT_TRUE(heard.empty());
    ev->InvokeOnlyOneListenerAt(0);
    EXPECT_EQ(heard, (std::vector<std::string>{"b"}));
}

TEST_F(EventChannel, AResponseThatChangesTheListEndsTheInvocation) {
    EventListener* a = Listener("a");
    Listener("b");
    // This second action removes position 0, which is a itself, while Invoke is still going
    // through the list. The name "a" is already recorded by the first action; b must not be
    // reached any more.
    a->AddAction([this] { ev->RemoveListener(0); });
    ev->Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"a"}));
    ev->AddListener(a);
    ev->AddListener(a);  // duplicates are allowed
    // The removal left b alone, so adding a twice makes three entries.
    EXPECT_EQ(ev->listeners().size(), 3u);
    ev->RemoveAllListeners();
    EXPECT_TRUE(ev->listeners().empty());
}

TEST_F(CoreTest, AnActionListRaisesAnEventAsset) {
    Write("data/events/LipsDone.json", R"({"type": "Event"})");
    Write("data/events/Tap.json", R"({"type": "Event"})");
    Write("scenes/Salon.json", R"({"roots": [
        {"name": "Hint", "components": [{"type": "EventListener", "attachedTo": "data:events/LipsDone"}]},
        {"name": "Tool", "components": [{"type": "EventListener", "attachedTo": "data:events/Tap",
            "listener": [{"target": "data:events/LipsDone", "call": "Event.Invoke"},
                         {"target": "data:events/LipsDone", "call": "Event.InvokeOnlyOneListenerAt", "arg": 0},
                         {"target": "data:events/LipsDone", "call": "Event.InvokeOnlyOneListenerAt", "arg": 4}]}]}]})");
    // Tapping raises LipsDone by Invoke and again by position 0, where Hint is the one listener;
    // position 4 does not exist and adds nothing. That makes two calls and no logged error.
    EnterScene("Salon");
    int heard = 0;
    World::Instance().FindPath("Hint")->GetComponent<EventListener>()->AddAction([&heard] { ++heard; });
    Assets::Data<Event>("events/Tap")->Invoke();
    EXPECT_EQ(heard, 2);
    EXPECT_TRUE(LogErrors().empty());

    // Only an Event asset has them.
    WriteCategory("dresses", 1);
    Write("scenes/Wrong.json", R"({"roots": [{"name": "Tool", "components": [{"type": "EventListener",
        "listener": [{"target": "data:categories/dresses", "call": "Event.Invoke"}]}]}]})");
    // The target's type has to be checked while the scene loads, so the error comes from Load
    // itself and not from a later raise of the event.
    try {
        Scenes::Load("Wrong");
        ADD_FAILURE() << "a category was taken for an event";
    } catch (const SceneLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("data:categories/dresses is not a Event"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace plumage::testing
