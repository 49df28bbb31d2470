// Hooks that change the tree while the world walks it: each walk must finish on a sound
// tree, every object that woke must be ended once, and nothing may outlive its memory
// (these tests matter most under the sanitizers).
#include <algorithm>
#include <functional>
#include <utility>

#include "engine_fixture.h"

namespace plumage::testing {
namespace {

std::vector<std::string> walkEvents;

// Notes its hooks as "tag.Hook"; each hook action runs once.
class Hook : public Behaviour {
   public:
    static constexpr const char* kTypeName = "Hook";
    std::string tag;
    std::function<void()> onEnable, onDisable, onDestroy;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Run("OnEnable", onEnable); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Run("OnDisable", onDisable); }
    void OnDestroy() override { Run("OnDestroy", onDestroy); }

   private:
    void Note(const char* hook) { walkEvents.push_back(tag + "." + hook); }
    void Run(const char* hook, std::function<void()>& action) {
        Note(hook);
        if (auto act = std::exchange(action, nullptr)) act();
    }
};

void DestroyNow(GameObject* go) { World::Instance().DestroyImmediate(go); }

int Count(const std::string& event) {
    return static_cast<int>(std::count(walkEvents.begin(), walkEvents.end(), event));
}

class TreeWalk : public EngineTest {
   protected:
    void SetUp() override {
        EngineTest::SetUp();
        walkEvents.clear();
    }
    static std::unique_ptr<GameObject> Made(const std::string& name, const std::string& tag) {
        auto go = std::make_unique<GameObject>(name);
        go->AddComponent<Hook>()->tag = tag;
        return go;
    }
    static Hook* HookOf(GameObject* go) { return go->GetComponent<Hook>(); }
    static GameObject* Root(const std::string& name, const std::string& tag) {
        return World::Instance().activeScene().AddRoot(Made(name, tag));
    }
    static GameObject* Child(GameObject* parent, const std::string& name, const std::string& tag) {
        return parent->AddChild(Made(name, tag));
    }
    // Each tag that woke was ended exactly once.
    static void ExpectEndedOnce(std::initializer_list<const char*> tags) {
        for (const char* tag : tags) {
            const std::string t = tag;
            EXPECT_EQ(Count(t + ".Awake"), 1) << t;
            EXPECT_EQ(Count(t + ".OnDisable"), 1) << t;
            EXPECT_EQ(Count(t + ".OnDestroy"), 1) << t;
        }
    }
};

TEST_F(TreeWalk, OnDisableDuringASceneSwitchDestroysAndAddsObjects) {
    World& world = World::Instance();
    GameObject* keeper = world.activeScene().AddRoot(std::make_unique<GameObject>("Keeper"));
    DontDestroyOnLoad(keeper);
    GameObject* a = Root("A", "a");
    GameObject* b = Root("B", "b");
    GameObject* c = Root("C", "c");
    GameObject* c1 = Child(c, "C1", "c1");
    HookOf(a)->onDisable = [&] {
        DestroyNow(b);  // not yet walked
        Destroy(c1);
        world.activeScene().AddRoot(Made("Late", "late"));              // into the closing scene
        Child(c, "Orphan", "orphan");                                   // under a closing object
        Child(keeper, "Kept", "kept");                                  // into the surviving objects
        for (int i = 0; i < 8; ++i) Child(keeper, "Filler", "filler");  // the list grows
    };
    HookOf(c1)->onDestroy = [&] { Child(keeper, "FromDestroy", "fromDestroy"); };

    TempContent content("plumage-walk");
    content.Write("scenes/Next.json", R"({"roots": [{"name": "NextRoot"}]})");
    Scenes::Load("Next");
    Scenes::ApplyPending();

    ExpectEndedOnce({"a", "b", "c", "c1"});
    EXPECT_EQ(Count("late.Awake"), 0);  // made in a scene that was closing: never woke
    EXPECT_EQ(Count("orphan.Awake"), 0);
    EXPECT_EQ(world.activeScene().name(), "Next");
    ASSERT_EQ(world.activeScene().roots().size(), 1u);
    EXPECT_EQ(world.activeScene().roots()[0]->name, "NextRoot");
    ASSERT_EQ(keeper->childCount(), 10);
    EXPECT_EQ(keeper->GetChild(0)->name, "Kept");
    EXPECT_EQ(keeper->GetChild(9)->name, "FromDestroy");

    walkEvents.clear();
    Frames(1);
    EXPECT_EQ(Count("kept.Update"), 1);
    EXPECT_EQ(Count("fromDestroy.Update"), 1);
    EXPECT_EQ(Count("a.Update") + Count("b.Update") + Count("c.Update"), 0);
}

TEST_F(TreeWalk, DeactivatingSkipsWhatAHookMovedAwayAndDestroysAfterTheWalk) {
    GameObject* p = Root("P", "p");
    GameObject* x = Child(p, "X", "x");
    GameObject* y = Child(p, "Y", "y");
    GameObject* z = Child(p, "Z", "z");
    GameObject* q = Root("Q", "q");
    HookOf(x)->onDisable = [&] {
        for (int i = 0; i < 8; ++i) Child(p, "New", "new");  // the walked list grows
        y->SetParent(q);                                     // moves to an active tree
        DestroyNow(z);
    };

    p->SetActive(false);

    EXPECT_EQ(Count("x.OnDisable"), 1);
    EXPECT_EQ(Count("y.OnDisable"), 0);  // it left before the walk came to it
    EXPECT_EQ(Count("z.OnDisable"), 1);
    EXPECT_EQ(Count("z.OnDestroy"), 1);  // once the walk was over
    EXPECT_EQ(Count("new.Awake"), 0);
    EXPECT_EQ(y->parent(), q);
    EXPECT_EQ(p->childCount(), 1 + 8);  // X and the new ones; Z is gone

    walkEvents.clear();
    Frames(1);
    EXPECT_EQ(walkEvents,
              (std::vector<std::string>{"y.Update", "q.Update"}));  // in the order they were enabled
}

TEST_F(TreeWalk, DestroyingATreeEndsWhatAHookMovesIntoItAndWaitsToDeleteItsParent) {
    GameObject* r = Root("R", "r");
    GameObject* d = Child(r, "D", "d");
    GameObject* d1 = Child(d, "D1", "d1");
    GameObject* m = Root("M", "m");
    HookOf(d)->onDestroy = [&] {
        m->SetParent(d1);  // a live object into the tree being destroyed
        DestroyNow(r);
    };

    DestroyNow(d);

    ExpectEndedOnce({"r", "d", "d1", "m"});
    EXPECT_TRUE(World::Instance().activeScene().roots().empty());
    walkEvents.clear();
    Frames(2);  // the live list holds nothing of the deleted trees
    EXPECT_TRUE(walkEvents.empty());
}

TEST_F(TreeWalk, ActivatingRunsHooksThatAddAndDestroyChildren) {
    GameObject* p = Root("P", "p");
    p->SetActive(false);
    GameObject* x = Child(p, "X", "x");
    GameObject* y = Child(p, "Y", "y");
    HookOf(x)->onEnable = [&] {
        Child(p, "New", "new");
        DestroyNow(y);
    };

    p->SetActive(true);

    EXPECT_EQ(Count("new.Awake"), 1);
    EXPECT_EQ(Count("new.OnEnable"), 1);
    ExpectEndedOnce({"y"});  // woke with the walk, ended when it was over
    ASSERT_EQ(p->childCount(), 2);
    EXPECT_EQ(p->GetChild(1)->name, "New");
    walkEvents.clear();
    Frames(1);
    EXPECT_EQ(walkEvents, (std::vector<std::string>{"p.Update", "x.Update", "new.Update"}));
}

TEST_F(TreeWalk, AnOnDestroyThatDestroysItsOwnObjectAtTheFrameEnd) {
    GameObject* a = Root("A", "a");
    auto* extra = a->AddComponent<Hook>();
    extra->tag = "extra";
    extra->onDestroy = [a] { DestroyNow(a); };
    Destroy(extra);
    Frames(1);
    EXPECT_EQ(Count("extra.OnDestroy"), 1);
    EXPECT_EQ(Count("a.OnDestroy"), 1);
    EXPECT_TRUE(World::Instance().activeScene().roots().empty());
}

}  // namespace
}  // namespace plumage::testing
