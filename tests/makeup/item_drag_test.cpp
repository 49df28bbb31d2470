/*
 * Drives a draggable tool with pointer events and trigger calls and checks when it is picked up,
 * how it follows the pointer and when its targets make it done. The fixture places one tool on the
 * canvas and counts its itemDone events; tests add targets, which the tool knows through its list
 * of colliders. Pick-up and following go through the input queue a frame at a time, while the
 * target tests call the trigger methods directly and need no overlap. Time is counted in frames,
 * 60 to the second.
 */
#include "makeup/item_drag.h"

#include "makeup/makeup_types.h"
#include "makeup/target_condition.h"
#include "physics2d/physics2d_fixture.h"

namespace plumage::testing {
namespace {

class ItemDragTest : public PhysicsTest {
   protected:
    GameObject* tool = nullptr;
    ItemDrag* drag = nullptr;
    int done = 0;
    void SetUp() override {
        PhysicsTest::SetUp();
        RegisterMakeUpTypes();
        Box(canvas, "TopLimit", {0, 900, 10, 10});
        tool = Trigger("Tool", {100, 100}, {40, 40}, true);
        Filled(tool, {1, 0, 0, 1});
        drag = tool->AddComponent<ItemDrag>();
        drag->itemDone.AddListener([this] { ++done; });
        Frames(1);
    }
    // The collider goes into the tool's list as well as into the scene; the condition component is
    // added to the same object, where the tool can find it from the collider.
    template <typename C>
    C* Target(const std::string& name, Vector2 centre) {
        GameObject* go = Trigger(name, centre, {40, 40});
        drag->targets.emplace_back(go->GetComponent<Collider2D>());
        return go->AddComponent<C>();
    }
    // Ten equal moves, one a frame, and no release: the pointer stays down, so the caller can go
    // on moving and has to push the PointerUp itself.
    void Drag(Vector2 from, Vector2 to) {
        Input::Push({InputEvent::Kind::PointerDown, from, {}});
        Frames(1);
        for (int i = 1; i <= 10; ++i) {
            Input::Push({InputEvent::Kind::PointerMove, from + (to - from) * (i / 10.0f), {}});
            Frames(1);
        }
    }
};

// The threshold lies between the two drags: 0.2 * 576 = 115 units leave the tool where it was,
// 0.25 * 576 = 144 pick it up. Measured from the left edge, the first drag would end at 565 and be
// far past it.
TEST_F(ItemDragTest, PickUpIsMeasuredFromWhereTheDragBeganNotFromTheScreenEdge) {
    // Far right of the screen: a short sideways drag keeps the tool in place.
    static_cast<RectTransform&>(tool->transform()).SetAnchoredPosition({450, 300});
    Drag({450, 300}, {450 + 0.2f * 576, 300});
    EXPECT_FALSE(drag->pickedUp());
    Input::Push({InputEvent::Kind::PointerUp, {450 + 0.2f * 576, 300}, {}});
    Frames(1);
    Drag({450, 300}, {450 - 0.25f * 576, 320});
    EXPECT_TRUE(drag->pickedUp());
    // The pointer repeats its last place, giving the picked-up tool one more frame to arrive
    // there.
    Input::Push({InputEvent::Kind::PointerMove, {450 - 0.25f * 576, 320}, {}});
    Frames(1);
    EXPECT_NEAR(tool->transform().position().x, 450 - 0.25f * 576, 0.5f);
    EXPECT_EQ(tool->parent(), canvas);
    // It never goes above the top limit.
    Input::Push({InputEvent::Kind::PointerMove, {300, 1000}, {}});
    Frames(1);
    EXPECT_NEAR(tool->transform().position().y, 900, 0.5f);
}

TEST_F(ItemDragTest, SmoothedFollowingTakesTheSameShareEachFrameHoweverLongTheGameHasRun) {
    drag->lepring = true;
    drag->draggingSpeed = 30;  // a third of the way a frame at 60 fps
    struct Case {
        int framesPlayedBefore;
    } cases[] = {{0}, {600}};
    // The second case runs after 600 idle frames, so a share that grew with the time played would
    // show as a smaller gap. The tool is put back and the pointer released between the cases.
    for (const Case& c : cases) {
        Frames(c.framesPlayedBefore);
        static_cast<RectTransform&>(tool->transform()).SetAnchoredPosition({100, 100});
        Drag({100, 100}, {400, 100});  // picked up at 230, then led to 400
        ASSERT_TRUE(drag->pickedUp());
        const float gap = 400 - tool->transform().position().x;
        EXPECT_GT(gap, 10) << c.framesPlayedBefore;  // still on its way
        // Without further moves it goes on closing in: a third of the rest each frame, then there.
        Frames(1);
        // With 90 units left, one frame leaves 60.
        EXPECT_NEAR(400 - tool->transform().position().x, gap * 2 / 3, 0.5f) << c.framesPlayedBefore;
        Frames(30);
        // Exact on purpose: thirds alone would leave about five millionths of the gap after 30
        // frames, so the last bit has to be closed outright.
        EXPECT_EQ(tool->transform().position().x, 400) << c.framesPlayedBefore;
        Input::Push({InputEvent::Kind::PointerUp, {400, 100}, {}});
        Frames(1);
    }
}

TEST_F(ItemDragTest, EnoughDoneTargetsMakeTheToolDoneAndItSaysSoASecondLater) {
    drag->targetsToBeDone = 2;
    auto* a = Target<TargetCondition_DragToPlace>("A", {300, 300});
    auto* uncounted = Target<TargetCondition_DragToPlace>("Free", {300, 500});
    auto* b = Target<TargetCondition_DragToPlace>("B", {300, 700});
    uncounted->countTarget = false;
    // A listener that leaves while the event is raised does not stop the tool hearing it.
    a->event_TargetDone.AddListener([a] { a->event_TargetDone.RemoveAllListeners(); });
    Frames(1);
    // The uncounted target is entered between the other two; if it counted, the total would be 3.
    for (auto* t : {&a->gameObject(), &uncounted->gameObject(), &b->gameObject()})
        drag->OnTriggerEnter2D(t->GetComponent<Collider2D>());
    EXPECT_EQ(drag->doneCount(), 2);
    EXPECT_FALSE(drag->isDraggable);
    EXPECT_EQ(done, 0);
    // 62 frames are just over a second; itemDone must be silent before and come once.
    Frames(62);
    EXPECT_EQ(done, 1);
}

TEST_F(ItemDragTest, TimedTargetsJudgeTheToolWhenItLeaves) {
    auto* fade = Target<TargetCondition_FadeIn>("Fade", {300, 300});
    fade->fadeAmount = 100;
    fade->gameObject().AddComponent<Image>()->SetColor({1, 1, 1, 0});
    auto* timed = Target<TargetCondition_RightAmountOfTime>("Timed", {300, 600});
    timed->effectTriggerEnum = EEffectTriggerEnum::OnTriggerStay;
    timed->minTime = 1;
    timed->maxTime = 2;
    int failed = 0;
    timed->event_TargetFail.AddListener([&failed] { ++failed; });
    // More than this test can reach, so the tool is never done and goes on judging the stays.
    drag->targetsToBeDone = 5;
    Frames(1);
    // Ten steps leave the target short of done and the eleventh completes it. They are called on
    // the target itself, and the tool's count is still 0 in the first case below.
    for (int i = 0; i < 10; ++i) fade->TargetCondition();
    EXPECT_FALSE(fade->targetDone);
    fade->TargetCondition();
    EXPECT_TRUE(fade->targetDone);

    Collider2D* area = timed->gameObject().GetComponent<Collider2D>();
    struct Case {
        float seconds;
        int doneAfter, failedAfter;
    } cases[] = {{0.5f, 0, 0}, {1.5f, 1, 0}, {2.5f, 1, 1}};
    for (const Case& c : cases) {
        drag->OnTriggerEnter2D(area);
        Frames(int(c.seconds * 60));
        drag->OnTriggerExit2D(area);
        EXPECT_EQ(drag->doneCount(), c.doneAfter) << c.seconds;
        EXPECT_EQ(failed, c.failedAfter) << c.seconds;
    }
}

}  // namespace
}  // namespace plumage::testing
