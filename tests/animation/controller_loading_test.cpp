/*
 * Checks how animator controllers are read from files, from broken JSON to a controller shared by
 * two objects. Tests write files into a temporary content folder and fetch them through Assets or
 * through an object that names them. A broken file must yield an empty controller and a single
 * error that says where the fault is, and an animator using it must keep quiet. A good file is
 * loaded once and shared, while each animator keeps its own state.
 */
#include <filesystem>

#include "animation_fixture.h"
#include "platform/content/object_loader.h"

namespace plumage::testing {
namespace {

namespace fs = std::filesystem;

// A content folder of its own, with animator files written by the test.
class ControllerFiles : public AnimationTest {
   protected:
    // Declared before `root`, which refers to its path and is initialised after it.
    TempContent content{"plumage-animators"};
    const fs::path& root = content.path();
    // The base class comes first, as it registers the types and resets the engine. The subfolder
    // is for controllers with a path in their name, such as "ui/pop_up".
    void SetUp() override {
        AnimationTest::SetUp();
        fs::create_directories(root / "animators/ui");
    }
    void Write(const std::string& name, const std::string& text) {
        content.Write("animators/" + name + ".json", text);
    }
};

TEST_F(ControllerFiles, BrokenFileLogsOneErrorWithItsPlaceAndGivesAnEmptyController) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file
        const char* place;
        const char* problem;
    };
    // Each text breaks one rule only, since the loop expects exactly one error for it. In
    // "late_key" the last key stands at 2 while the state is 0.5 long. An empty place means that
    // no position is checked: searching for an empty string succeeds in any message.
    const Case cases[] = {
        {"syntax", "{\"states\": [\n  {\"name\": }]}", "line 2", "not valid JSON"},
        {"absent", nullptr, "", "cannot be read"},
        {"list", "[1, 2]", "", "is a JSON object"},
        {"no_states", R"({"states": []})", "", "at least one state"},
        {"typo", R"({"states": [{"name": "A", "lenght": 1}]})", "at states[0]", "unknown key \"lenght\""},
        {"property",
         R"({"states": [{"name": "A", "tracks": [{"property": "colour", "keys": [{"t": 0, "value": 1}]}]}]})",
         "at states[0].tracks[0].property", "unknown property \"colour\""},
        {"shape", R"({"states": [{"name": "A", "tracks": [{"property": "position", "keys": [
             {"t": 0, "value": [0, 0]}, {"t": 1, "value": [0, 0, 0]}]}]}]})",
         "at states[0].tracks[0].keys[1].value", "same shape"},
        {"late_key", R"({"states": [{"name": "A", "length": 0.5, "tracks": [{"property": "alpha", "keys": [
             {"t": 0, "value": 1}, {"t": 2, "value": 0}]}]}]})",
         "at states[0].length", "past the length"},
        {"word_length", R"({"states": [{"name": "A", "length": "long"}]})", "at states[0].length",
         "expected a number"},
        {"ease",
         R"({"states": [{"name": "A", "tracks": [{"property": "scale", "keys": [{"t": 0, "value": 1, "ease": "bouncy"}]}]}]})",
         "at states[0].tracks[0].keys[0].ease", "unknown ease"},
        {"call", R"({"states": [{"name": "A", "length": 1, "events": [{"t": 0.5, "call": "Nobody.Home"}]}]})",
         "at states[0].events[0].call", "unknown component type \"Nobody\""},
        {"default", R"({"defaultState": "B", "states": [{"name": "A"}]})", "at defaultState",
         "unknown state \"B\""},
        {"to", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Nowhere"}]})",
         "at transitions[0].to", "unknown state \"Nowhere\""},
        {"mode", R"({"parameters": [{"name": "On", "type": "bool"}], "states": [{"name": "A"}, {"name": "B"}],
             "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "On", "mode": "greater", "value": 1}]}]})",
         "at transitions[0].conditions[0].mode", "takes \"if\" or \"ifNot\""},
        {"any", R"({"states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A"}]})",
         "at transitions[0]", "needs a condition"},
        {"param_type", R"({"parameters": [{"name": "N", "type": "float"}], "states": [{"name": "A"}]})",
         "at parameters[0].type", "unknown parameter type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The "absent" case writes nothing, so the loader meets a missing file.
        if (c.text) Write(c.name, c.text);
        // Without this the errors of earlier cases would add to the count.
        Log::Clear();
        auto controller = Assets::Get<AnimatorController>(c.name);
        // Stops the case here on null, because the next line dereferences the pointer.
        ASSERT_NE(controller, nullptr);
        EXPECT_TRUE(controller->states.empty());
        auto errors = Errors();
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        EXPECT_NE(errors[0].find("animators/" + std::string(c.name) + ".json"), std::string::npos)
            << errors[0];
        EXPECT_NE(errors[0].find(c.place), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
        // The empty controller is kept like a good one: a second request returns the same object
        // and does not report the file again.
        EXPECT_EQ(Assets::Get<AnimatorController>(c.name), controller);  // loaded once
        EXPECT_EQ(Errors().size(), 1u);
    }
}

TEST_F(ControllerFiles, AnimatorWithABrokenControllerRunsQuietly) {
    // The negative speed is the only fault, and it is enough to leave the whole controller without
    // states.
    Write("ui/broken", R"({"states": [{"name": "Open", "speed": -1}]})");
    ReadContext ctx("scenes/test.json");
    auto tree = ObjectLoader::Build(
        Json::parse(
            R"({"name": "PopUp", "rect": {}, "components": [{"type": "Animator", "controller": "animator:ui/broken"}]})"),
        ctx);
    // Taken while `tree` still owns the object. Spawn moves the ownership, not the object, so the
    // pointer stays valid.
    Animator* anim = tree->GetComponent<Animator>();
    Spawn(std::move(tree));
    Frames(10);
    // The empty controller has neither of these parameters; setting them must add no error to the
    // one from loading.
    anim->SetBool("IsOpen", true);
    anim->SetTrigger("Close");
    Frames(10);
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("animators/ui/broken.json: at states[0].speed"), std::string::npos) << errors[0];
    // With no states there is none to name, so the name is empty even after twenty frames.
    EXPECT_EQ(anim->CurrentStateName(), "");
}

TEST_F(ControllerFiles, ObjectsNameTheirControllerAndShareIt) {
    // The file holds a comment line on purpose: it has to load without an error. Opening takes 0.5
    // seconds, from scale 0 to 1.
    Write("ui/pop_up", R"({
      // Pop-ups grow in from nothing.
      "parameters": [{"name": "IsOpen", "type": "bool"}],
      "defaultState": "Closed",
      "states": [
        {"name": "Open", "tracks": [{"path": "Body", "property": "scale", "keys": [{"t": 0, "value": 0}, {"t": 0.5, "value": 1}]}]},
        {"name": "Closed", "tracks": [{"path": "Body", "property": "scale", "keys": [{"t": 0, "value": 0}]}]}],
      "transitions": [{"from": "Closed", "to": "Open", "conditions": [{"param": "IsOpen", "mode": "if"}]}]})");
    const char* object = R"({"name": "PopUp", "rect": {},
        "components": [{"type": "Animator", "controller": "animator:ui/pop_up"}],
        "children": [{"name": "Body"}]})";
    ReadContext ctx("scenes/test.json");
    GameObject* first = Spawn(ObjectLoader::Build(Json::parse(object), ctx));
    // The copy is made from the live object, so the next checks show that copying shares the
    // controller instead of loading it again.
    GameObject* second = Instantiate(*first, nullptr);
    auto* a = first->GetComponent<Animator>();
    auto* b = second->GetComponent<Animator>();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->controller, b->controller);
    EXPECT_EQ(a->controller, Assets::Get<AnimatorController>("ui/pop_up"));
    EXPECT_EQ(Errors(), std::vector<std::string>{});

    EXPECT_EQ(a->CurrentStateName(), "Closed");
    // Only the copy is opened. If the parameters lived in the shared controller, the first pop-up
    // would open too.
    b->SetBool("IsOpen", true);
    Frames(16);
    EXPECT_EQ(a->CurrentStateName(), "Closed");
    EXPECT_EQ(b->CurrentStateName(), "Open");
    EXPECT_EQ(first->Find("Body")->transform().localScale().x, 0);
    // Half open means 0.25 of the 0.5 seconds, which is 15 frames at 60 a second; the remaining
    // one of the 16 goes to the change of state.
    EXPECT_NEAR(second->Find("Body")->transform().localScale().x, 0.5f, 1e-3);
}

}  // namespace
}  // namespace plumage::testing
