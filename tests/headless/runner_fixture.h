/*
 * Gives the headless runner tests a small game to drive: components with described fields and
 * operations, two scenes, and data assets in a temporary content folder. SetUp registers the types
 * before it loads the Menu scene that names them, then wraps the frame loop's event polling with a
 * recorder. A test hands a script to Play, which runs it in a new AutomationRunner and returns the
 * status and both output streams. Play itself resets nothing, so objects, prefs and recorded
 * events carry over between its calls within one test.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/headless/runner.h"
#include "platform/base/date_time.h"
#include "platform/base/log.h"
#include "platform/base/time.h"
#include "platform/content/assets.h"
#include "platform/content/content.h"
#include "platform/content/fields.h"
#include "platform/content/object_loader.h"
#include "platform/content/scenes.h"
#include "platform/frame/ui_frame.h"
#include "platform/input/input.h"
#include "platform/loop/frame_loop.h"
#include "platform/object/platform_types.h"
#include "platform/object/rect_transform.h"
#include "platform/object/world.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_types.h"
#include "platform/view/view_types.h"
#include "support/engine_support.h"

namespace plumage::testing {

inline bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A component with one operation per parameter kind, for `call` and `print`.
class Probe : public Behaviour {
   public:
    static constexpr const char* kTypeName = "Probe";
    int counter = 0;
    std::string label;
    float speed = 1.5f;
    // Neither this field nor aimed is named in Describe, so print leaves them out.
    bool on = false;
    GameObject* aimed = nullptr;

    // An inactive object does not awake: with the Menu scene live, the log holds this line for
    // Canvas but not for the Probe on Panel.
    void Awake() override { Log::Write("Probe awake on " + gameObject().name); }
    void Add(int n) { counter += n; }
    void SetLabel(std::string text) { label = std::move(text); }
    void Toggle(bool value) { on = value; }
    void Bump() { ++counter; }
    void Aim(GameObject* target) { aimed = target; }
    void Say(const std::string& line) { Log::Write(line); }
    void Go(const std::string& scene) { Scenes::Load(scene); }

    // The names given here are the ones scenes and scripts use: a field by its key, such as
    // "counter", and an operation as in `call Canvas/Panel Probe.Add 7`, where the text 7 becomes
    // the int Add takes.
    static void Describe(Fields<Probe>& f) {
        f.Field("counter", &Probe::counter);
        f.Field("label", &Probe::label);
        f.Field("speed", &Probe::speed);
        f.Operation("Add", &Probe::Add);
        f.Operation("SetLabel", &Probe::SetLabel);
        f.Operation("Toggle", &Probe::Toggle);
        f.Operation("Bump", &Probe::Bump);
        f.Operation("Aim", &Probe::Aim);
        f.Operation("Say", &Probe::Say);
        f.Operation("Go", &Probe::Go);
    }
};

// Loads `sceneToLoad` once `delay` seconds of game time have passed.
class SceneSwitcher : public Behaviour {
   public:
    static constexpr const char* kTypeName = "SceneSwitcher";
    std::string sceneToLoad;
    float delay = 0;
    float elapsed = 0;
    void Update() override {
        elapsed += Time::deltaTime;
        // An empty name means there is nothing to do, which is the switcher's state in the Menu
        // scene. Clearing the name after the load keeps later frames from loading again, since
        // elapsed stays past delay. Because elapsed is not reset, a name set after 2 s with a
        // delay of 1 loads on the next update.
        if (!sceneToLoad.empty() && elapsed >= delay) {
            Scenes::Load(sceneToLoad);
            sceneToLoad.clear();
        }
    }
    static void Describe(Fields<SceneSwitcher>& f) {
        f.Field("sceneToLoad", &SceneSwitcher::sceneToLoad);
        f.Field("delay", &SceneSwitcher::delay);
    }
};

// A data asset for the tests, registered as a record and not as a component, and picked by the
// "type" written in its file.
struct TestPalette : DataAsset {
    static constexpr const char* kTypeName = "TestPalette";
    std::vector<std::string> colors;
    int price = 0;
    static void Describe(Fields<TestPalette>& f) {
        f.Field("colors", &TestPalette::colors);
        f.Field("price", &TestPalette::price);
    }
};

// Menu: Canvas (Probe) > Panel (inactive, Probe) > Inner; Canvas > Button.
inline constexpr const char* kMenuScene = R"({
  "roots": [
    { "name": "Canvas",
      "components": [ { "type": "Probe", "counter": 2, "label": "menu" } ],
      "children": [
        { "name": "Panel", "active": false,
          "components": [ { "type": "Probe" } ],
          "children": [ { "name": "Inner" } ] },
        { "name": "Button" }
      ] },
    { "name": "Switcher", "components": [ { "type": "SceneSwitcher" } ] }
  ]
})";

inline constexpr const char* kNextScene = R"({ "roots": [ { "name": "NextRoot" } ] })";

struct RunResult {
    // Stays -1 until Run has returned. The tests expect 0 for a script that ran through, 1 for an
    // unmet expectation and 2 for a command that could not be carried out.
    int status = -1;
    std::string out;
    std::string err;
};

// A content folder with two scenes and data assets, the Menu scene live, and the game's
// frame hooks with a counter that notes each frame and the input events it got.
class RunnerTest : public ::testing::Test {
   protected:
    // Must stay above content, which is taken from it: members are initialised in the order they
    // are declared.
    TempContent folder{"plumage-headless"};
    const std::filesystem::path& content = folder.path();
    int steps = 0;
    float lastDt = 0;
    std::vector<std::string> events;  // per frame: its input events ("press 100 200"), then "frame"

    void SetUp() override {
        RegisterPlatformTypes();
        RegisterViewTypes();
        RegisterUiTypes();
        auto& registry = TypeRegistry::Instance();
        registry.Component<Probe>();
        registry.Component<SceneSwitcher>();
        registry.Record<TestPalette>();
        ResetEngine();
        // Input, UI events and prefs are shared by the whole process, so what an earlier test left
        // behind is cleared before the scene loads.
        Input::Reset();
        EventSystem::Reset();
        Prefs::DeleteAll();

        Write("scenes/Menu.json", kMenuScene);
        Write("scenes/Next.json", kNextScene);
        Write("data/palette.json",
              R"({ "type": "TestPalette", "colors": ["#ffccdd", "#ccffee"], "price": 40 })");
        // The price is text where the field is an int, so loading this asset has to fail.
        Write("data/broken.json", R"({ "type": "TestPalette", "price": "cheap" })");
        // Load leaves the change pending; ApplyPending carries it out at once, so the Menu scene
        // is live before a script runs its first frame.
        Scenes::Load("Menu");
        Scenes::ApplyPending();

        // The UI hooks go in first, because the recorder below keeps the pollEvents it finds and
        // calls it before noting anything. "frame" closes each frame's entries, so a press and a
        // release in consecutive frames read press, frame, release, frame.
        InstallUiFrameHooks();
        FrameHooks& h = FrameLoop::Hooks();
        h.pollEvents = [this, input = h.pollEvents] {
            input();
            for (const InputEvent& e : Input::Take()) events.push_back(Describe(e));
            events.push_back("frame");
            ++steps;
            lastDt = Time::unscaledDeltaTime;
        };
    }

    void TearDown() override {
        // The recorder captures this fixture, so it must leave the frame loop before the fixture
        // is destroyed; a later frame would otherwise call into a dead object.
        FrameLoop::Hooks() = FrameHooks{};
        ResetEngine();
        Prefs::DeleteAll();
    }

    void Write(const std::string& relative, const std::string& text) { folder.Write(relative, text); }

    // The streams are declared before the runner that writes to them and so outlive it. Each call
    // makes a new runner, which counts script lines from 1 again. At the default 60 fps, `frames
    // 3` is 0.05 s.
    RunResult Play(const std::string& script, AutomationHooks hooks = {}, float fps = 60) {
        std::ostringstream out, err;
        AutomationRunner runner(std::move(hooks), out, err, fps);
        RunResult r;
        r.status = runner.Run(script);
        r.out = out.str();
        r.err = err.str();
        return r;
    }

    // Streams print a whole float without a decimal point, so 100.0f gives "100"; the expected
    // strings in the tests rely on that.
    static std::string Describe(const InputEvent& e) {
        std::ostringstream s;
        switch (e.kind) {
            case InputEvent::Kind::PointerDown:
                s << "press " << e.position.x << " " << e.position.y;
                break;
            case InputEvent::Kind::PointerMove:
                s << "move " << e.position.x << " " << e.position.y;
                break;
            case InputEvent::Kind::PointerUp:
                s << "release " << e.position.x << " " << e.position.y;
                break;
            case InputEvent::Kind::KeyBack:
                s << "back";
                break;
            default:
                s << "key";
        }
        return s.str();
    }

    // A canvas root "Ui" with a button "Ui/Play" filling (80, 180)-(120, 220), its centre at
    // (100, 200), that bumps the Canvas probe when clicked, and a label "Ui/Play/Label".
    static Button* AddPlayButton() {
        auto ui = std::make_unique<GameObject>("Ui", true);
        ui->AddComponent<Canvas>();
        GameObject* root = World::Instance().activeScene().AddRoot(std::move(ui));
        auto play = std::make_unique<GameObject>("Play", true);
        // The cast is unchecked and holds only for an object made with a RectTransform, which is
        // what the true in the constructor asks for.
        auto& rt = static_cast<RectTransform&>(play->transform());
        // With anchors and pivot at (0, 0), the anchored position is the corner with the smallest
        // coordinates. Adding the size of 40 gives the far corner (120, 220), and half of it the
        // centre (100, 200).
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition({80, 180});
        rt.SetSizeDelta({40, 40});
        GameObject* go = root->AddChild(std::move(play));
        go->AddComponent<Image>();
        auto* button = go->AddComponent<Button>();
        // The click is bound to the Canvas object found now, so the Menu scene has to be live when
        // this is called. It takes the same route as an action configured in a scene: a target, a
        // component name and an operation name.
        button->onClick.configured.push_back({Ref<GameObject>(At("Canvas")), "Probe", "Bump", {}});
        go->AddChild(std::make_unique<GameObject>("Label", true))->AddComponent<Text>()->SetText("Play");
        return button;
    }

    static GameObject* At(const std::string& path) { return World::Instance().FindPath(path); }
    static Probe* ProbeAt(const std::string& path) {
        GameObject* go = At(path);
        return go ? go->GetComponent<Probe>() : nullptr;
    }
};

}  // namespace plumage::testing
