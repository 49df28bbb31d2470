/*
 * Drives trigger overlaps between box and circle colliders and checks who hears what, and when. A
 * typical test places objects with Trigger, whose last argument gives the object a Rigidbody2D,
 * then moves or changes them, runs a physics step and compares the lines collected by Journal. A
 * line reads listener, sign, other: "Tool+Target" is Tool hearing Target enter, "Tool-Target"
 * hearing it leave. Take returns the lines in sorted order and leaves the journal empty, so old
 * lines must be taken before new ones are looked for.
 */
#include <functional>

#include "physics2d/physics2d_fixture.h"
#include "platform/base/time.h"
#include "platform/view/camera.h"

namespace plumage::testing {
namespace {

using Lines = std::vector<std::string>;

TEST_F(PhysicsTest, DraggedTriggerBeginsAndEndsOnceEach) {
    Trigger("Target", {300, 500}, {100, 100});
    GameObject* tool = Trigger("Tool", {100, 500}, {40, 40}, true);
    Step();
    EXPECT_EQ(Take(), Lines{});
    // Across the target in small moves, one fixed step apart.
    std::vector<int> enteredAt, exitedAt;
    for (int x = 100; x <= 500; x += 10) {
        MoveTo(tool, {float(x), 500});
        FrameLoop::RunFrame(Time::fixedDeltaTime);
        for (const auto& l : Take()) {
            // Every hit is appended, so a second enter or exit would make the vectors longer than
            // one entry.
            if (l == "Tool+Target") enteredAt.push_back(x);
            if (l == "Tool-Target") exitedAt.push_back(x);
        }
    }
    // Edges touch at x = 230 (250 - 20) and part after x = 370; each event in the step of its move.
    EXPECT_EQ(enteredAt, std::vector<int>{230});
    EXPECT_EQ(exitedAt, std::vector<int>{380});
    EXPECT_EQ(Physics2D::overlapCount(), 0);
}

// Follows the pointer while dragged, as a carried make-up tool does.
class Follower : public Behaviour {
   public:
    static constexpr const char* kTypeName = "Follower";
    bool HandlesDrag() const override { return true; }
    void OnDrag(PointerEventData& data) override {
        // The cast is unchecked, so this belongs only on an object whose transform is a
        // RectTransform.
        static_cast<RectTransform&>(transform()).SetAnchoredPosition(data.position);
    }
};

TEST_F(PhysicsTest, PointerDragOverATargetRaisesBeginAndEndOnceEach) {
    Trigger("Target", {300, 500}, {100, 100});
    GameObject* tool = Trigger("Tool", {100, 500}, {40, 40}, true);
    Filled(tool, Color::White());
    tool->AddComponent<Follower>();
    Frames();
    Pointer(InputEvent::Kind::PointerDown, {100, 500});
    Frames();
    // Moves of 7 do not land on the edges: the tool first reaches the target at x = 233 and is
    // first clear of it at 373. The last move is to 499, and the release follows at 500.
    for (float x = 100; x <= 500; x += 7) {
        Pointer(InputEvent::Kind::PointerMove, {x, 500});
        Frames();
    }
    Pointer(InputEvent::Kind::PointerUp, {500, 500});
    Frames(3);
    // Nothing was taken during the drag, so a doubled event anywhere on the way would show. The
    // order is that of sorting, not of time.
    EXPECT_EQ(Take(), (Lines{"Target+Tool", "Target-Tool", "Tool+Target", "Tool-Target"}));
}

TEST_F(PhysicsTest, BothSidesHearTheOverlap) {
    GameObject* target = Trigger("Target", {300, 500}, {100, 100});
    GameObject* tool = Trigger("Tool", {300, 500}, {40, 40}, true);
    auto* a = target->GetComponent<Collider2D>();
    auto* b = tool->GetComponent<Collider2D>();
    Step();
    EXPECT_EQ(Take(), (Lines{"Target+Tool", "Tool+Target"}));
    EXPECT_TRUE(Physics2D::IsTouching(*a, *b));
    MoveTo(tool, {0, 0});
    Step();
    EXPECT_EQ(Take(), (Lines{"Target-Tool", "Tool-Target"}));
    // Asked with the pair the other way round than above, since the order of the two must not
    // matter.
    EXPECT_FALSE(Physics2D::IsTouching(*b, *a));
}

// The tool is built in the middle of the target each time, so position alone would give an overlap
// and only the condition set up by the case can prevent it.
TEST_F(PhysicsTest, OverlapNeedsASimulatedBody) {
    struct Case {
        const char* what;
        bool toolBody;
        std::function<void(GameObject* tool, GameObject* target)> setup;
    };
    const Case cases[] = {
        {"two colliders without a body", false, [](GameObject*, GameObject*) {}},
        {"body not simulated", true,
         [](GameObject* tool, GameObject*) { tool->GetComponent<Rigidbody2D>()->simulated = false; }},
        {"static body", true,
         [](GameObject* tool, GameObject*) {
             tool->GetComponent<Rigidbody2D>()->bodyType = Rigidbody2D::BodyType::Static;
         }},
        {"disabled collider", true,
         [](GameObject* tool, GameObject*) { tool->GetComponent<BoxCollider2D>()->SetEnabled(false); }},
        {"target on the same body", true,
         [](GameObject* tool, GameObject* target) {
             // Under the tool the target's collider belongs to the tool's Rigidbody2D, and two
             // colliders of one body do not meet. The move comes second because the position then
             // counts within the new parent.
             target->SetParent(tool);
             MoveTo(target, {20, 20});  // over the tool's centre
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* target = Trigger("Target", {300, 500}, {100, 100});
        GameObject* tool = Trigger("Tool", {300, 500}, {40, 40}, c.toolBody);
        c.setup(tool, target);
        Step();
        EXPECT_EQ(Take(), Lines{});
        EXPECT_EQ(Physics2D::overlapCount(), 0);
        // The target goes first: in the last case it is the tool's child and would be deleted
        // along with it, leaving this pointer dangling.
        World::Instance().DestroyImmediate(target);
        World::Instance().DestroyImmediate(tool);
        Take();
    }
}

// The overlap ends at once; the exits are heard at the next step, so that the code that switched a
// collider off runs to its end first (a target that disables itself as it is done), except for a
// collider that is destroyed, which is heard leaving as it goes.
TEST_F(PhysicsTest, LeavingThePhysicsEndsTheOverlap) {
    struct Case {
        const char* what;
        std::function<void(GameObject* tool, GameObject* target)> leave;
        // What is heard before any step runs, and what the next step brings. An object that is
        // inactive or destroyed hears nothing itself, so those cases list one side or none.
        Lines atOnce, atStep;
    };
    const Case cases[] = {
        {"tool collider disabled",
         [](GameObject* tool, GameObject*) { tool->GetComponent<BoxCollider2D>()->SetEnabled(false); },
         {},
         {"Target-Tool", "Tool-Target"}},
        {"body stops simulating",
         [](GameObject* tool, GameObject*) { tool->GetComponent<Rigidbody2D>()->SetSimulated(false); },
         {},
         {"Target-Tool", "Tool-Target"}},
        {"target deactivated",
         [](GameObject*, GameObject* target) { target->SetActive(false); },
         {},
         {"Tool-Target"}},
        {"tool deactivated",
         [](GameObject* tool, GameObject*) { tool->SetActive(false); },
         {},
         {"Target-Tool"}},
        {"target deactivated, then destroyed",
         [](GameObject*, GameObject* target) {
             // Deactivating leaves the exit waiting for the next step; destroying the target
             // before that step brings it out at once, and the step then has nothing to add.
             target->SetActive(false);
             Destroy(target);
             World::Instance().FlushDestroyed();
         },
         {"Tool-Target"},
         {}},
        {"target destroyed",
         [](GameObject*, GameObject* target) {
             Destroy(target);
             World::Instance().FlushDestroyed();
         },
         {"Tool-Target"},
         {}},
        {"both destroyed",
         [](GameObject* tool, GameObject* target) {
             Destroy(tool);
             Destroy(target);
             World::Instance().FlushDestroyed();
         },
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* target = Trigger("Target", {300, 500}, {100, 100});
        GameObject* tool = Trigger("Tool", {300, 500}, {40, 40}, true);
        // These empty themselves when their object is destroyed, unlike the raw pointers, so the
        // cleanup below deletes only what the case left alive.
        Ref<GameObject> targetRef(target), toolRef(tool);
        Step();
        Take();
        ASSERT_EQ(Physics2D::overlapCount(), 1);
        c.leave(tool, target);
        EXPECT_EQ(Physics2D::overlapCount(), 0);
        EXPECT_EQ(Take(), c.atOnce);
        Step();
        EXPECT_EQ(Take(), c.atStep);
        Step();
        EXPECT_EQ(Take(), Lines{}) << "no second exit, and no enter while out";
        if (targetRef) World::Instance().DestroyImmediate(targetRef.get());
        if (toolRef) World::Instance().DestroyImmediate(toolRef.get());
        Take();
    }
}

TEST_F(PhysicsTest, ComingBackBeginsTheOverlapAgain) {
    Trigger("Target", {300, 500}, {100, 100});
    GameObject* tool = Trigger("Tool", {300, 500}, {40, 40}, true);
    auto* collider = tool->GetComponent<BoxCollider2D>();
    Step();
    Take();
    // Off and on again before a step: the overlap ends, then begins again.
    collider->SetEnabled(false);
    collider->SetEnabled(true);
    FrameLoop::RunFrame(Time::fixedDeltaTime);
    // Read straight from the journal, because Take would sort the exits and enters together and
    // hide that the exits come first.
    Lines heard = std::move(Journal::lines);
    Journal::lines.clear();
    ASSERT_EQ(heard.size(), 4u);
    // The order inside a pair is left open, so each half is sorted by itself; the size check above
    // keeps begin() + 2 within the vector.
    std::sort(heard.begin(), heard.begin() + 2);
    std::sort(heard.begin() + 2, heard.end());
    EXPECT_EQ(heard, (Lines{"Target-Tool", "Tool-Target", "Target+Tool", "Tool+Target"}));
    // The simulated field set directly takes effect at the next step.
    tool->GetComponent<Rigidbody2D>()->simulated = false;
    Step();
    EXPECT_EQ(Take(), (Lines{"Target-Tool", "Tool-Target"}));
}

TEST_F(PhysicsTest, DestroyRequestedObjectsHearNothing) {
    GameObject* target = Trigger("Target", {300, 500}, {100, 100});
    GameObject* tool = Trigger("Tool", {100, 500}, {40, 40}, true);
    Step();
    // Destroyed in the frame's updates, moved over the target before the step: nobody enters.
    Destroy(target);
    MoveTo(tool, {300, 500});
    FrameLoop::RunFrame(Time::fixedDeltaTime);
    EXPECT_EQ(Take(), Lines{});
    EXPECT_EQ(Physics2D::overlapCount(), 0);
}

TEST_F(PhysicsTest, WorldCollidersMeetInterfaceCollidersOnScreen) {
    // Camera at the origin, 100 pixels per unit: the world origin is the screen centre (288, 512).
    auto cam = std::make_unique<GameObject>("Main Camera");
    // The size is half the view's height in units: 1024 px / (2 * 5.12) gives the 100 pixels per
    // unit.
    cam->AddComponent<Camera>()->orthographicSize = 5.12f;
    World::Instance().activeScene().AddRoot(std::move(cam));
    auto ball = std::make_unique<GameObject>("Ball");
    ball->transform().SetLocalPosition({1, 0, 0});
    ball->AddComponent<CircleCollider2D>()->radius = 0.5f;  // 50 px around (388, 512)
    ball->AddComponent<Journal>();
    World::Instance().activeScene().AddRoot(std::move(ball));
    GameObject* tool = Trigger("Tool", {320, 512}, {20, 20}, true);
    Step();
    EXPECT_EQ(Take(), Lines{});
    MoveTo(tool, {335, 512});  // its right edge at 345, inside the disc's left edge at 338
    Step();
    EXPECT_EQ(Take(), (Lines{"Ball+Tool", "Tool+Ball"}));
}

TEST_F(PhysicsTest, ShapesFollowRotationScaleAndOffset) {
    GameObject* go = Trigger("Box", {300, 500}, {100, 20});
    auto* box = go->GetComponent<BoxCollider2D>();
    go->transform().SetLocalEulerAngles({0, 0, 90});
    // The offset is in the box's own units: the scale makes it 20 and the quarter turn points it
    // up instead of right.
    box->offset = {10, 0};
    go->transform().SetLocalScale({2, 1, 1});
    // Turned upright: 200 px tall (scaled), 20 wide, shifted 20 px up by the offset.
    EXPECT_TRUE(box->OverlapPoint({300, 500 + 20 + 95}));
    EXPECT_TRUE(box->OverlapPoint({309, 500}));
    // The box lies 10 px to each side of x = 300; unturned it would run from 220 to 420 and hold
    // this point.
    EXPECT_FALSE(box->OverlapPoint({330, 500}));
    EXPECT_FALSE(box->OverlapPoint({300, 500 + 20 + 105}));
    auto* circle = go->AddComponent<CircleCollider2D>();
    circle->radius = 10;
    // The larger stretch keeps it round: radius 20.
    EXPECT_TRUE(circle->OverlapPoint({300, 519}));
    EXPECT_TRUE(circle->OverlapPoint({319, 500}));
    // 15 across and 15 up is about 21.2 from the centre: outside the circle, though a square of
    // half-width 20 would hold it.
    EXPECT_FALSE(circle->OverlapPoint({315, 515}));
}

TEST_F(PhysicsTest, ShapeWithoutAreaIsReportedAndDetectsNothing) {
    Trigger("Target", {300, 500}, {100, 100});
    GameObject* tool = Trigger("Tool", {300, 500}, {40, 40}, true);
    tool->GetComponent<BoxCollider2D>()->size = {0, 40};
    auto* circle = tool->AddComponent<CircleCollider2D>();
    circle->radius = -1;
    Step();
    Step();
    EXPECT_EQ(Take(), Lines{});
    EXPECT_TRUE(Log::Contains(
        "Error: BoxCollider2D on Canvas/Tool: size must be two positive numbers; it detects nothing"));
    EXPECT_TRUE(Log::Contains(
        "Error: CircleCollider2D on Canvas/Tool: radius must be a positive number; it detects nothing"));
    // Mended content takes effect.
    tool->GetComponent<BoxCollider2D>()->size = {40, 40};
    // The circle keeps its radius of -1, so this enter comes from the box alone.
    Step();
    EXPECT_EQ(Take(), (Lines{"Target+Tool", "Tool+Target"}));
}

}  // namespace
}  // namespace plumage::testing
