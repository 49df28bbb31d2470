/*
 * Feeds simulated pointer, text and submit input to small canvases and checks which element
 * reacts: buttons, a scroll list, an element that handles drags itself and an input field.
 * MakeButton wires each button to report its own name through a configured action to the Recorder
 * on the canvas, so one log shows which buttons were clicked and in what order. Raw pointer and
 * text events are followed by Frames() before a result is checked, while the result of Tap is read
 * at once.
 */
#include "platform/content/fields.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace plumage::testing {
namespace {

class Recorder : public Behaviour {
   public:
    static constexpr const char* kTypeName = "Recorder";
    // The name given here must match the string in MakeButton's configured action, which finds the
    // method by name.
    static void Describe(Fields<Recorder>& f) { f.Operation("Note", &Recorder::Note); }
    void Note(std::string what) { log.push_back(what); }
    std::vector<std::string> log;
};

class Events : public UiTest {
   protected:
    Recorder* rec = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        // The buttons' actions refer to this type by the string "Recorder", not by its C++ type,
        // so the registry has to know it.
        TypeRegistry::Instance().Component<Recorder>();
        rec = canvas->AddComponent<Recorder>();
    }
    Button* MakeButton(GameObject* parent, const std::string& name, Rect r) {
        GameObject* go = Box(parent, name, r);
        Filled(go, {1, 1, 1, 1});
        auto* b = go->AddComponent<Button>();
        // The action targets the canvas, where SetUp put the recorder, and passes the button's own
        // name as the text to log.
        b->onClick.configured.push_back({Ref<GameObject>(canvas), "Recorder", "Note", ActionArg::Text(name)});
        return b;
    }
};

TEST_F(Events, TapClicksTheTopMostTargetConfiguredActionsFirst) {
    // The squares span 100..300 and 150..350, so {200, 200} lies in both and {120, 120} only in
    // the lower one.
    Button* below = MakeButton(canvas, "below", {100, 100, 200, 200});
    Button* above = MakeButton(canvas, "above", {150, 150, 200, 200});
    // This listener writes to the same log as the configured action, so its place after "above"
    // shows which of the two runs first.
    above->onClick.AddListener([this] { rec->log.push_back("added"); });
    Frames();
    Tap({200, 200});  // both cover it; the later sibling is on top
    EXPECT_EQ(rec->log, (std::vector<std::string>{"above", "added"}));
    rec->log.clear();
    Tap({120, 120});
    EXPECT_EQ(rec->log, (std::vector<std::string>{"below"}));
    below->interactable = false;
    rec->log.clear();
    Tap({120, 120});
    EXPECT_TRUE(rec->log.empty());
}

TEST_F(Events, ATapThatLeavesTheButtonOrTurnsIntoADragIsNoClick) {
    MakeButton(canvas, "b", {100, 100, 100, 100});
    Frames();
    Pointer(InputEvent::Kind::PointerDown, {150, 150});
    Frames();
    // {400, 400} is well outside the button's 100..200 square, so the release happens off the
    // button.
    Pointer(InputEvent::Kind::PointerMove, {400, 400});
    Pointer(InputEvent::Kind::PointerUp, {400, 400});
    Frames();
    EXPECT_TRUE(rec->log.empty());
    // A small wobble under the drag threshold still clicks.
    Pointer(InputEvent::Kind::PointerDown, {150, 150});
    // The offset (4, 3) is a distance of 5 and stays inside the button, so only the drag threshold
    // could cancel this click.
    Pointer(InputEvent::Kind::PointerMove, {154, 153});
    Pointer(InputEvent::Kind::PointerUp, {154, 153});
    Frames();
    EXPECT_EQ(rec->log, (std::vector<std::string>{"b"}));
}

TEST_F(Events, DragsOnListEntriesScrollTheListAndStayInside) {
    GameObject* view = Box(canvas, "View", {100, 100, 200, 300});
    view->AddComponent<RectMask2D>();
    Filled(view, {0.5f, 0.5f, 0.5f, 1});
    GameObject* content = view->AddChild(std::make_unique<GameObject>("Content", true));
    auto& crt = static_cast<RectTransform&>(content->transform());
    // The content spans the view's width and hangs from its top edge. With the pivot at the top,
    // the height that fitContent gives it grows downwards.
    crt.SetAnchorMin({0, 1});
    crt.SetAnchorMax({1, 1});
    crt.SetPivot({0.5f, 1});
    crt.SetSizeDelta({0, 0});
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 10;
    layout->fitContent = true;
    for (int i = 0; i < 10; ++i) MakeButton(content, "e" + std::to_string(i), {0, 0, 200, 90});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = Ref<RectTransform>(&crt);
    Frames(2);
    // Ten entries of 90 and nine gaps of 10 make 990, against a view 300 high, so 690 is left to
    // scroll.
    EXPECT_FLOAT_EQ(crt.size().y, 10 * 90 + 9 * 10);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4);
    // Drag up on an entry: the list moves, the entry is not clicked.
    Pointer(InputEvent::Kind::PointerDown, {200, 350});
    Frames();
    // The drag starts in the topmost entry (310..400) and ends at 550, above the view's top edge
    // at 400, so the list must keep following a pointer that has left it.
    for (int i = 1; i <= 10; ++i) {
        Pointer(InputEvent::Kind::PointerMove, {200, 350.0f + 20 * i});
        Frames();
    }
    Pointer(InputEvent::Kind::PointerUp, {200, 550});
    Frames();
    EXPECT_TRUE(rec->log.empty());
    float afterDrag = scroll->verticalNormalizedPosition();
    EXPECT_LT(afterDrag, 1);
    EXPECT_GT(scroll->velocity().y, 0);
    Frames(120);  // inertia carries it on, then it stops at the bottom edge at most
    EXPECT_LE(scroll->verticalNormalizedPosition(), afterDrag);
    EXPECT_GE(scroll->verticalNormalizedPosition(), 0);
    scroll->SetVerticalNormalizedPosition(0);
    Frames();
    Rect c = crt.WorldRect();
    EXPECT_NEAR(c.y, 100, 1e-3);  // bottom of the content at the bottom of the view
}

// Accepts every drag at first and decides by its direction when it begins: (0, 30) goes to the
// parent, (30, 0) is kept. Equal amounts are kept too, since the comparison is strict.
class Handoff : public Behaviour {
   public:
    static constexpr const char* kTypeName = "Handoff";
    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(PointerEventData& d) override {
        // Mostly vertical: not ours, the list takes it.
        if (std::abs(d.delta.y) > std::abs(d.delta.x))
            EventSystem::PassDragToParent(*this, d);
        else
            began = true;
    }
    bool began = false;
};

TEST_F(Events, AnElementCanHandItsDragOnToItsList) {
    GameObject* view = Box(canvas, "View", {0, 0, 300, 300});
    Filled(view, {1, 1, 1, 1});
    auto* scroll = view->AddComponent<ScrollRect>();
    // The content is twice the view's height, and -300 + 600 lines its top edge up with the view's
    // top at 300.
    GameObject* content = Box(view, "Content", {0, -300, 300, 600});
    scroll->content = Ref<RectTransform>(static_cast<RectTransform*>(&content->transform()));
    // Inside the content at y -300 this box shows at 50..150, so the press at {50, 100} hits its
    // centre.
    GameObject* tool = Box(content, "Tool", {0, 350, 100, 100});
    Filled(tool, {1, 0, 0, 1});
    auto* h = tool->AddComponent<Handoff>();
    Frames();
    Pointer(InputEvent::Kind::PointerDown, {50, 100});
    Pointer(InputEvent::Kind::PointerMove, {50, 130});
    Frames();
    Pointer(InputEvent::Kind::PointerMove, {50, 160});
    Pointer(InputEvent::Kind::PointerUp, {50, 160});
    Frames();
    EXPECT_FALSE(h->began);
    EXPECT_TRUE(scroll->normalizedPosition().y > 0);
}

TEST_F(Events, InputFieldTakesTypedTextUpToItsLimit) {
    GameObject* go = Box(canvas, "Name", {50, 50, 300, 60});
    Filled(go, {1, 1, 1, 1});
    auto* field = go->AddComponent<InputField>();
    GameObject* label = Box(go, "Text", {0, 0, 300, 60});
    field->textComponent = Ref<Text>(label->AddComponent<Text>());
    field->characterLimit = 5;
    std::vector<std::string> changes;
    field->AddValueChangedListener([&](const std::string& t) { changes.push_back(t); });
    Input::Push({InputEvent::Kind::Text, {}, "ignored"});  // nothing focused yet
    Frames();
    Tap({100, 80});
    EXPECT_TRUE(field->focused());
    // All four events wait for one Frames() call, yet each edit reports its own change. "Zoë"
    // leaves room for two characters, so "Bell" is cut to "Be"; counting the two UTF-8 bytes of
    // "ë" would leave room for one. Submit drops the focus without reporting a change.
    Input::Push({InputEvent::Kind::Text, {}, "Zoë"});
    Input::Push({InputEvent::Kind::Text, {}, "Bell"});
    Input::Push({InputEvent::Kind::Backspace, {}, {}});
    Input::Push({InputEvent::Kind::Submit, {}, {}});
    Frames();
    EXPECT_EQ(field->text(), "ZoëB");
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(changes, (std::vector<std::string>{"Zoë", "ZoëBe", "ZoëB"}));
}

}  // namespace
}  // namespace plumage::testing
