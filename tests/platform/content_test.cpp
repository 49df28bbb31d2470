/*
 * Checks how JSON scene and template files become live objects, and how their faults are reported.
 * A typical test writes files into the temporary content folder, asks Scenes to load one by name,
 * and then lets a frame or ApplyPending make it the current scene before it looks for objects.
 * Load reads and checks the file and throws SceneLoadError itself, so a bad file is refused before
 * the switch. The components here are described to the TypeRegistry, whose field and operation
 * names are the words the JSON uses.
 */
#include "platform/content/content.h"

#include <filesystem>
#include <fstream>

#include "content_dir.h"
#include "platform/content/action_list.h"
#include "platform/content/document_cache.h"

namespace plumage::testing {
namespace {

class Holder : public Behaviour {
   public:
    static constexpr const char* kTypeName = "Holder";
    // The strings are the keys looked up in the JSON, and the operations are what an action calls,
    // as in "Holder.Bump". A member left out here could not be set from a file.
    static void Describe(Fields<Holder>& f) {
        f.Field("count", &Holder::count);
        f.Field("label", &Holder::label);
        f.Field("target", &Holder::target);
        f.Field("others", &Holder::others);
        f.Field("onClick", &Holder::onClick);
        f.Operation("Bump", &Holder::Bump);
        f.Operation("Rename", &Holder::Rename);
    }
    int count = 0;
    std::string label;
    Ref<GameObject> target;
    std::vector<Ref<Holder>> others;
    ActionList onClick;
    void Bump(int by) { count += by; }
    void Rename(std::string name) { label = name; }
};

class Content_ : public ContentDirTest {
   protected:
    void SetUp() override {
        ContentDirTest::SetUp();
        // Must come before any load that uses Holder: a component type the registry does not know
        // is an error.
        TypeRegistry::Instance().Component<Holder>();
    }
};

// A kind of file asset that only this test knows: its kind name and a loader are all it needs.
struct Tune {
    static constexpr const char* kAssetKind = "tune";
    std::string path;
};
// Counts loader calls over the whole run, so a test sets it to 0 before it counts.
int tunesLoaded = 0;
std::shared_ptr<Tune> LoadTune(std::string_view path) {
    ++tunesLoaded;
    return std::make_shared<Tune>(Tune{std::string(path)});
}

class Player : public Behaviour {
   public:
    static constexpr const char* kTypeName = "Player";
    static void Describe(Fields<Player>& f) {
        f.Field("tune", &Player::tune);
        f.Field("encore", &Player::encore);
    }
    std::shared_ptr<Tune> tune, encore;
};

TEST_F(Content_, AComponentNeedsItsKindNameAndItsOneRegistryLine) {
    TypeRegistry::Instance().Component<Player>();
    // The loader gets the path without its "tune:" prefix, and its return type tells which kind of
    // asset it serves.
    Assets::SetLoader(LoadTune);
    tunesLoaded = 0;
    Write("scenes/Stage.json", R"({"roots": [{"name": "Band", "components": [
        {"type": "Player", "tune": "tune:songs/intro", "encore": "tune:songs/intro"}]}]})");
    Scenes::Load("Stage");
    Scenes::ApplyPending();
    Player* p = World::Instance().FindPath("Band")->GetComponent<Player>();
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->TypeName(), "Player");
    ASSERT_TRUE(p->tune);
    EXPECT_EQ(p->tune->path, "songs/intro");
    EXPECT_EQ(p->tune, p->encore);  // loaded once, shared
    EXPECT_EQ(tunesLoaded, 1);
    const TypeInfo* info = TypeRegistry::Instance().Find("Player");
    ASSERT_NE(info, nullptr);
    // Writing gives back the full reference, kind and path, from the loaded asset.
    EXPECT_EQ(info->FindField("tune")->write(p), "tune:songs/intro");

    Write("scenes/Wrong.json", R"({"roots": [{"name": "Band", "components": [
        {"type": "Player", "tune": "sprite:songs/intro"}]}]})");
    try {
        // The kind in the text is "sprite" while the field holds a Tune, so Load throws before
        // anything is applied.
        Scenes::Load("Wrong");
        FAIL() << "a reference of the wrong kind loaded";
    } catch (const SceneLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("expected an asset name \"tune:path\""), std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("scenes/Wrong.json"), std::string::npos) << e.what();
    }
}

TEST_F(Content_, SceneWithReferencesActionsAndComments) {
    Write("scenes/Main.json", R"({
      // comments are allowed
      "roots": [
        {"name": "Canvas", "components": [
           {"type": "Holder", "count": 2, "target": "@Canvas/Button",
            "others": ["@Canvas/Button"],
            "onClick": [{"target": "@Canvas/Button", "call": "Holder.Bump", "arg": 5},
                        {"target": "@Canvas", "call": "Holder.Rename", "arg": "clicked"}]}],
         "children": [{"name": "Button", "active": false, "components": [{"type": "Holder"}]}]}
      ]})");
    // Canvas refers to Button, which stands later in the file, so references can be settled only
    // when the objects exist.
    Scenes::Load("Main");
    Frames(1);
    ASSERT_EQ(Scenes::ActiveName(), "Main");
    GameObject* canvas = Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    auto* h = canvas->GetComponent<Holder>();
    GameObject* button = canvas->Find("Button");
    EXPECT_EQ(h->count, 2);
    EXPECT_EQ(h->target.get(), button);
    ASSERT_EQ(h->others.size(), 1u);
    // The entry names an object, but the field holds a Holder, so the reference resolves to that
    // object's component.
    EXPECT_EQ(h->others[0].get(), button->GetComponent<Holder>());
    // Runs both actions: one adds 5 to Button's count, though Button is inactive, the other sets
    // the label on Canvas itself.
    h->onClick.Invoke();
    EXPECT_EQ(button->GetComponent<Holder>()->count, 5);
    EXPECT_EQ(h->label, "clicked");
}

TEST_F(Content_, ErrorsNameTheFileThePlaceAndTheProblem) {
    struct Case {
        std::string json, expected;
    };
    std::vector<Case> cases = {
        {R"({"roots": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "unknown component type \"Nope\""},
        {R"({"roots": [{"name": "A", "components": [{"type": "Holder", "count": "x"}]}]})",
         "roots[0].components[0].count: expected a whole number"},
        {R"({"roots": [{"name": "A", "components": [{"type": "Holder", "target": "@A/Missing"}]}]})",
         "roots[0].components[0].target: no object at \"@A/Missing\""},
        {R"({"roots": [{"name": "A", "components": [{"type": "Holder", "onClick": [{"target": "@A", "call": "Holder.Fly"}]}]}]})",
         "Holder has no operation \"Fly\""},
        {"{\"roots\": [\n  {\"name\": }]}", "scenes/Bad.json: at line 2, column 12: not valid JSON"},
        {R"({"roots": [{"template": "missing/Thing"}]})", "templates/missing/Thing.json"},
    };
    for (const auto& c : cases) {
        // The cases share one file name, so each load must also notice that the file has changed.
        Write("scenes/Bad.json", c.json);
        try {
            Scenes::Load("Bad");
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const SceneLoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("scenes/Bad.json"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(Scenes::Load("NoSuchScene"), SceneLoadError);
    EXPECT_THROW(Scenes::Load("../escape"), SceneLoadError);
}

TEST_F(Content_, ASceneFileIsParsedOnceAndReadAgainWhenItChangesOnDisk) {
    Write("scenes/Again.json", R"({"roots": [{"name": "First"}]})");
    // The counter runs on from earlier loads, so only the difference counts.
    const size_t parses = DocumentCache::parses();
    for (int i = 0; i < 3; ++i) {
        Scenes::Load("Again");
        Frames(1);
    }
    EXPECT_EQ(DocumentCache::parses() - parses, 1u);
    EXPECT_NE(Find("First"), nullptr);

    Write("scenes/Again.json", R"({"roots": [{"name": "Second one"}]})");
    Scenes::Load("Again");
    Frames(1);
    EXPECT_NE(Find("Second one"), nullptr);

    // A broken file is not kept: mended, it loads.
    Write("scenes/Again.json", R"({"roots": [{"name": )");
    EXPECT_THROW(Scenes::Load("Again"), SceneLoadError);
    Write("scenes/Again.json", R"({"roots": [{"name": "Mended"}]})");
    Scenes::LoadAsync("Again");
    // The load runs in the background; waiting for it makes one frame enough. The setting is
    // static and would outlast the test, so it is switched back.
    Scenes::SetWaitForBackgroundLoads(true);
    Frames(1);
    Scenes::SetWaitForBackgroundLoads(false);
    EXPECT_NE(Find("Mended"), nullptr);
}

TEST_F(Content_, AFailedLoadKeepsTheCurrentScene) {
    Write("scenes/Good.json", R"({"roots": [{"name": "Here"}]})");
    Write("scenes/Broken.json", R"({"roots": [{"name": 3}]})");
    Scenes::Load("Good");
    Frames(1);
    EXPECT_THROW(Scenes::Load("Broken"), SceneLoadError);
    // Gives a half-done load its chance to show; the old scene must still be there.
    Frames(1);
    EXPECT_EQ(Scenes::ActiveName(), "Good");
    EXPECT_NE(Find("Here"), nullptr);
}

TEST_F(Content_, TemplatesWithOverridesAndInstantiateRemapsInnerReferences) {
    Write("templates/Entry.json",
          R"({"name": "Entry", "components": [{"type": "Holder", "target": "@Entry/Icon",
        "onClick": [{"target": "@Entry/Icon", "call": "Holder.Bump", "arg": 1}]}],
        "children": [{"name": "Icon", "components": [{"type": "Holder", "label": "icon"}]}]})");
    // The "set" entry reaches a child by its name and changes only this copy, so Second keeps the
    // template's "icon". Components in an override are matched by type: the Holder with count 7
    // alters the existing one instead of adding a second.
    Write("scenes/List.json", R"({"roots": [{"name": "List", "children": [
        {"template": "Entry", "name": "First", "set": {"Icon": {"components": [{"type": "Holder", "label": "first"}]}}},
        {"template": "template:Entry", "name": "Second", "components": [{"type": "Holder", "count": 7}]}]}]})");
    Scenes::Load("List");
    Frames(1);
    GameObject* first = Find("List/First");
    GameObject* second = Find("List/Second");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Find("Icon")->GetComponent<Holder>()->label, "first");
    EXPECT_EQ(second->Find("Icon")->GetComponent<Holder>()->label, "icon");
    EXPECT_EQ(second->GetComponent<Holder>()->count, 7);
    EXPECT_EQ(second->GetComponents<Holder>().size(), 1u);
    // Each copy points at its own icon, not at the template's.
    EXPECT_EQ(first->GetComponent<Holder>()->target.get(), first->Find("Icon"));
    GameObject* third = Instantiate(*second, Find("List"));
    EXPECT_EQ(third->GetComponent<Holder>()->target.get(), third->Find("Icon"));
    // The copied action must point at the copy's icon too: the bump lands on third and leaves
    // second at 0.
    third->GetComponent<Holder>()->onClick.Invoke();
    EXPECT_EQ(third->Find("Icon")->GetComponent<Holder>()->count, 1);
    EXPECT_EQ(second->Find("Icon")->GetComponent<Holder>()->count, 0);
}

TEST_F(Content_, OperationsConvertTextArguments) {
    GameObject* go = AddRoot("A");
    auto* h = go->AddComponent<Holder>();
    std::string error;
    EXPECT_TRUE(InvokeOperation(*go, "Holder", "Bump", ActionArg::Text("3"), error)) << error;
    EXPECT_EQ(h->count, 3);
    // Numbers a whole-number parameter cannot hold are refused, not cut or wrapped.
    for (const char* bad : {"three", "2.5", "99999999999", "-3000000000", "1e30", "nan", "inf"}) {
        error.clear();
        EXPECT_FALSE(InvokeOperation(*go, "Holder", "Bump", ActionArg::Text(bad), error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    EXPECT_EQ(h->count, 3);
    EXPECT_TRUE(InvokeOperation(*go, "Holder", "Bump", ActionArg::Text("-2147483648"), error)) << error;
    // The LL makes the expected sum 64 bits wide; the result, -2147483645, fits in the int field.
    EXPECT_EQ(h->count, 3 - 2147483648LL);
    EXPECT_FALSE(InvokeOperation(*go, "Holder", "Nope", ActionArg(), error));
    EXPECT_FALSE(InvokeOperation(*go, "Missing", "Bump", ActionArg(), error));
}

}  // namespace
}  // namespace plumage::testing
