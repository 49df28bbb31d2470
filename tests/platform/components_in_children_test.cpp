// Finding components below an object: which objects count as active, in which order, at any depth.
#include "engine_fixture.h"

namespace plumage::testing {
namespace {

// Carries only a number, so that a search result can be compared as a plain list of ids.
class Mark : public Behaviour {
   public:
    static constexpr const char* kTypeName = "Mark";
    explicit Mark(int id = 0) : id(id) {}
    int id;
};

using ComponentsInChildren = EngineTest;

std::vector<int> Ids(const std::vector<Mark*>& marks) {
    std::vector<int> ids;
    for (Mark* m : marks) ids.push_back(m->id);
    return ids;
}

// The tree is numbered in visiting order, so a correct search gives rising ids, and a skipped
// branch shows as a gap: without 4 and 5 the list is 1, 2, 3, 6.
TEST_F(ComponentsInChildren, DepthFirstThisObjectFirstSkippingInactiveBranches) {
    // A(1) -> [B(2) -> [C(3)], D(4, inactive) -> [E(5)], F(6)]
    GameObject* a = AddRoot("A");
    a->AddComponent<Mark>(1);
    GameObject* b = a->AddChild(std::make_unique<GameObject>("B"));
    b->AddComponent<Mark>(2);
    b->AddChild(std::make_unique<GameObject>("C"))->AddComponent<Mark>(3);
    GameObject* d = a->AddChild(std::make_unique<GameObject>("D"));
    d->AddComponent<Mark>(4);
    d->AddChild(std::make_unique<GameObject>("E"))->AddComponent<Mark>(5);
    a->AddChild(std::make_unique<GameObject>("F"))->AddComponent<Mark>(6);
    d->SetActive(false);

    std::vector<Mark*> found;
    a->GetComponentsInChildren(found);
    EXPECT_EQ(Ids(found), (std::vector<int>{1, 2, 3, 6}));
    found.clear();
    a->GetComponentsInChildren(found, true);
    EXPECT_EQ(Ids(found), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    found.clear();
    d->Find("E")->GetComponentsInChildren(found);  // below an inactive parent nothing is active
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(d->GetComponentInChildren<Mark>(), nullptr);
    // The search starts at the object itself, so D's own mark comes before E's 5.
    EXPECT_EQ(d->GetComponentInChildren<Mark>(true)->id, 4);
    EXPECT_EQ(b->GetComponentInChildren<Mark>()->id, 2);
    // Once the frame has carried out the destroy, B has no mark of its own and the search goes on
    // to C.
    Destroy(b->GetComponent<Mark>());
    Frames(1);
    EXPECT_EQ(b->GetComponentInChildren<Mark>()->id, 3);
}

}  // namespace
}  // namespace plumage::testing
