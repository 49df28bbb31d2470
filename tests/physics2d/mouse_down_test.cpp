#include "physics2d/physics2d_fixture.h"
#include "platform/view/camera.h"

namespace plumage::testing {
namespace {

using Lines = std::vector<std::string>;

// A collider that takes presses, under interface elements that may or may not take them.
TEST_F(PhysicsTest, PressReachesTheTopMostColliderThatTheInterfaceLeaves) {
    auto cam = std::make_unique<GameObject>("Main Camera");
    cam->AddComponent<Camera>();
    World::Instance().activeScene().AddRoot(std::move(cam));
    auto ball = std::make_unique<GameObject>("Ball");
    ball->AddComponent<CircleCollider2D>()->radius = 1;  // about 100 px around the screen centre
    ball->AddComponent<Journal>();
    World::Instance().activeScene().AddRoot(std::move(ball));

    GameObject* card = Trigger("Card", {100, 100}, {80, 80});
    Filled(card, Color::White());                                    // its own picture does not hide it
    GameObject* sticker = Trigger("Sticker", {120, 100}, {40, 40});  // drawn over the card
    GameObject* hidden = Trigger("Hidden", {450, 100}, {80, 80});
    Filled(Box(canvas, "Panel", {400, 50, 100, 100}), Color::White());  // drawn over Hidden
    GameObject* buttoned = Trigger("Buttoned", {450, 900}, {80, 80});
    GameObject* button = Box(canvas, "Button", {400, 850, 100, 100});
    Filled(button, Color::White());
    button->AddComponent<Button>();
    GameObject* off = Trigger("Off", {100, 900}, {80, 80});
    off->GetComponent<BoxCollider2D>()->SetEnabled(false);
    (void)sticker, (void)hidden, (void)buttoned;
    Frames();

    struct Case {
        Vector2 at;
        Lines heard;
    } cases[] = {
        {{70, 100}, {"Card!"}},  {{125, 100}, {"Sticker!"}},  // only the top-most
        {{288, 512}, {"Ball!"}}, {{450, 100}, {}},            // behind a plain panel
        {{450, 900}, {}},                                     // behind a button, which takes the press
        {{100, 900}, {}},                                     // disabled collider
        {{300, 300}, {}},                                     // nothing there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        Tap(c.at);
        EXPECT_EQ(Take(), c.heard);
    }
    // A drag that starts on a collider presses it once.
    Pointer(InputEvent::Kind::PointerDown, {70, 100});
    Frames();
    Pointer(InputEvent::Kind::PointerMove, {200, 200});
    Frames();
    Pointer(InputEvent::Kind::PointerUp, {200, 200});
    Frames();
    EXPECT_EQ(Take(), Lines{"Card!"});
}

}  // namespace
}  // namespace plumage::testing
