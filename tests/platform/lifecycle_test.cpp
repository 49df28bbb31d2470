/*
 * Pins down when the engine calls a behaviour's hooks and what happens to objects as they are
 * activated, destroyed or carried from one scene to the next. Small behaviours append a line to
 * one shared list from their hooks; the tests build objects, run whole frames and compare the list
 * with the expected order. The list is emptied before each test, and some tests empty it again
 * midway so that only later calls are compared. Lookup by name and by path is tested here too.
 */
#include "engine_fixture.h"
#include "platform/object/surviving_root.h"

namespace plumage::testing {
namespace {

std::vector<std::string> events;

// Writes its tag as it stands when a hook runs, so a test that checks the tag in Awake has to set
// it before the object wakes.
class Probe : public Behaviour {
   public:
    static constexpr const char* kTypeName = "Probe";
    std::string tag = "p";
    void Awake() override { events.push_back(tag + ".Awake"); }
    void OnEnable() override { events.push_back(tag + ".OnEnable"); }
    void Start() override { events.push_back(tag + ".Start"); }
    void Update() override { events.push_back(tag + ".Update"); }
    void LateUpdate() override { events.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { events.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { events.push_back(tag + ".OnDestroy"); }
};

class Lifecycle : public EngineTest {
   protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Cleared after the engine is reset, because taking down objects still in the world may
        // itself call hooks that add lines.
        events.clear();
    }
};

TEST_F(Lifecycle, HooksRunInFrameOrder) {
    GameObject* go = AddRoot("A");
    go->AddComponent<Probe>();
    Frames(2);
    // Awake, OnEnable and Start come once; the second frame adds only Update and LateUpdate.
    EXPECT_EQ(events, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update",
                                                "p.LateUpdate", "p.Update", "p.LateUpdate"}));
}

// Starts but takes no per-frame hook; a kind below it adds one.
class Quiet : public Behaviour {
   public:
    static constexpr const char* kTypeName = "Quiet";
    void Start() override { events.push_back("quiet.Start"); }
};
// Inherits Start from Quiet, so it writes "quiet.Start" as well. That is why the line is expected
// twice in the next test.
class Ticking : public Quiet {
   public:
    static constexpr const char* kTypeName = "Ticking";
    void LateUpdate() override { events.push_back("ticking.LateUpdate"); }
};

TEST_F(Lifecycle, TheFrameWalksOnlyBehavioursWithPerFrameHooksAndStartsEveryOne) {
    GameObject* go = AddRoot("A");
    auto* quiet = go->AddComponent<Quiet>();
    auto* ticking = go->AddComponent<Ticking>();
    auto* probe = go->AddComponent<Probe>();
    EXPECT_FALSE(quiet->ticks());
    EXPECT_TRUE(ticking->ticks()) << "a hook added below a quiet kind is found";
    EXPECT_TRUE(probe->ticks());
    // The quiet one is left out, and the others stand in the order they were enabled.
    EXPECT_EQ(World::Instance().tickingBehaviours(), (std::vector<Behaviour*>{ticking, probe}));
    Frames(1);
    // Quiet is still started although it is not walked each frame. All Updates run before any
    // LateUpdate, so p.Update comes ahead of ticking.LateUpdate although ticking was added first.
    EXPECT_EQ(events,
              (std::vector<std::string>{"p.Awake", "p.OnEnable", "quiet.Start", "quiet.Start", "p.Start",
                                        "p.Update", "ticking.LateUpdate", "p.LateUpdate"}));
    // Disabled and enabled again, it keeps its place among the ticking ones by the order of enabling.
    ticking->SetEnabled(false);
    // A whole frame passes while it is disabled, so enabling it again puts it behind the probe.
    Frames(1);
    ticking->SetEnabled(true);
    events.clear();
    Frames(1);
    // No second "quiet.Start" appears: enabling a behaviour again does not start it again.
    EXPECT_EQ(events, (std::vector<std::string>{"p.Update", "p.LateUpdate", "ticking.LateUpdate"}));
    World::Instance().Destroy(probe);
    // The destroyed component leaves the list only once a frame has run.
    Frames(1);
    EXPECT_EQ(World::Instance().tickingBehaviours(), std::vector<Behaviour*>{ticking});
}

TEST_F(Lifecycle, InactiveObjectsAwakeOnlyWhenActivated) {
    GameObject* parent = AddRoot("Parent");
    auto child = std::make_unique<GameObject>("Child");
    // The child is not in a scene yet, so adding the probe wakes nothing.
    child->AddComponent<Probe>();
    parent->SetActive(false);
    GameObject* c = parent->AddChild(std::move(child));
    Frames(1);
    EXPECT_TRUE(events.empty());
    // Its own active flag was never changed; the inactive parent alone makes it inactive.
    EXPECT_FALSE(c->activeInHierarchy());
    parent->SetActive(true);
    // No frame runs in between: SetActive itself calls Awake and OnEnable, and OnDisable when
    // switched off again below.
    EXPECT_EQ(events, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(events.back(), "p.OnDisable");
}

TEST_F(Lifecycle, DestructionIsDeferredToTheEndOfTheFrame) {
    GameObject* go = AddRoot("A");
    go->AddComponent<Probe>();
    Frames(1);
    // A Ref tests false once its object is gone, which a plain pointer cannot show.
    Ref<GameObject> ref(go);
    Destroy(go);
    EXPECT_TRUE(ref);  // still there until the frame ends
    Frames(1);
    EXPECT_FALSE(ref);
    // Only the last two lines are checked, so the test does not depend on whether Update still
    // runs in the object's last frame.
    EXPECT_EQ(events[events.size() - 2], "p.OnDisable");
    EXPECT_EQ(events.back(), "p.OnDestroy");
}

TEST_F(Lifecycle, SurvivorsOutliveSceneReplacement) {
    GameObject* keep = AddRoot("Keep");
    keep->AddComponent<Probe>()->tag = "keep";
    GameObject* gone = AddRoot("Gone");
    gone->AddComponent<Probe>()->tag = "gone";
    // Has to come before the new scene is installed, since whatever is still in the old scene goes
    // with it.
    DontDestroyOnLoad(keep);
    Ref<GameObject> k(keep), g(gone);
    // The old scene's objects are gone as soon as this returns; unlike Destroy, it waits for no
    // frame to end.
    World::Instance().InstallScene(std::make_unique<Scene>("Next"));
    EXPECT_TRUE(k);
    EXPECT_FALSE(g);
    EXPECT_TRUE(keep->activeInHierarchy());
    EXPECT_EQ(World::Instance().Find("Keep"), keep);
}

TEST_F(Lifecycle, FindByNameAndPath) {
    GameObject* canvas = AddRoot("Canvas");
    auto popups = std::make_unique<GameObject>("PopUps");
    // AddChild returns the child it was given, so the chained call puts Body under PopUpDialog and
    // not beside it.
    popups->AddChild(std::make_unique<GameObject>("PopUpDialog"))
        ->AddChild(std::make_unique<GameObject>("Body"));
    canvas->AddChild(std::move(popups));
    // The path starts below the object it is called on, so "Canvas" is not part of it. The
    // scene-wide Find below starts at a root's name.
    EXPECT_EQ(canvas->Find("PopUps/PopUpDialog/Body")->name, "Body");
    EXPECT_EQ(canvas->Find("PopUps/Nope"), nullptr);
    EXPECT_EQ(Find("Canvas/PopUps/PopUpDialog")->name, "PopUpDialog");
    // Body's own flag stays set, but it now counts as inactive through its ancestor.
    canvas->Find("PopUps")->SetActive(false);
    // Scene-wide lookup sees active objects only; the child path lookup sees all.
    EXPECT_EQ(Find("Body"), nullptr);
    EXPECT_NE(canvas->Find("PopUps/PopUpDialog/Body"), nullptr);
}

// Adds a Probe tagged "late" in its first Update.
class Spawner : public Behaviour {
   public:
    static constexpr const char* kTypeName = "Spawner";
    void Update() override {
        // Without this guard every frame would add another probe.
        if (done) return;
        done = true;
        // Made separately so that the tag is set first: adding it to an active object wakes it at
        // once, and "late.Awake" needs the tag.
        auto p = MakeComponent<Probe>();
        p->tag = "late";
        gameObject().AddComponent(std::move(p));
    }
    bool done = false;
};

TEST_F(Lifecycle, BehavioursEnabledDuringUpdateStartNextFrame) {
    GameObject* go = AddRoot("A");
    go->AddComponent<Spawner>();
    Frames(1);
    // The new behaviour wakes during the first frame but gets no Start, Update or LateUpdate in
    // it.
    EXPECT_EQ(events, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    Frames(1);
    EXPECT_EQ(events[2], "late.Start");
}

// A tree of services made again (its scene loaded a second time) never wakes: its services do
// not start twice; the first tree survives the loads.
TEST_F(Lifecycle, ASecondSurvivingRootOfTheSameNameRemovesItselfBeforeItWakes) {
    auto make = [](const std::string& name, const std::string& tag) {
        // The tree is put together outside any scene, so its probe already has its tag when
        // AddRoot brings the tree in.
        auto root = std::make_unique<GameObject>(name);
        root->AddComponent<SurvivingRoot>();
        auto* child = root->AddChild(std::make_unique<GameObject>("Service"));
        child->AddComponent<Probe>()->tag = tag;
        return World::Instance().activeScene().AddRoot(std::move(root));
    };
    GameObject* first = make("Services", "first");
    // The SurvivingRoot component has moved the tree out of the active scene it was added to.
    EXPECT_EQ(first->scene(), &World::Instance().persistentScene());
    Frames(1);
    // Drops the first tree's waking and starting, so a repeat of either would show up below.
    events.clear();
    make("Services", "second");                  // gone at the end of the frame
    GameObject* other = make("Other", "other");  // another name is another tree
    Frames(1);
    // Nothing tagged "second" appears, not even Awake. The other tree wakes as it is added, and
    // its Start runs before every Update, the older first.Update included.
    EXPECT_EQ(events,
              (std::vector<std::string>{"other.Awake", "other.OnEnable", "other.Start", "first.Update",
                                        "other.Update", "first.LateUpdate", "other.LateUpdate"}));
    size_t services = 0;
    // The comparison counts as 0 or 1, so this adds up the roots with that name.
    for (auto& root : World::Instance().persistentScene().roots()) services += root->name == "Services";
    EXPECT_EQ(services, 1u);
    EXPECT_EQ(World::Instance().FindPath("Services"), first);
    EXPECT_EQ(other->scene(), &World::Instance().persistentScene());
}

}  // namespace
}  // namespace plumage::testing
