#include "platform/object/surviving_root.h"

#include "platform/object/game_object.h"
#include "platform/object/world.h"

namespace plumage {

void SurvivingRoot::Awake() {
    GameObject& tree = gameObject();
    for (const auto& root : World::Instance().persistentScene().roots()) {
        if (root.get() == &tree || root->destroyed() || root->name != tree.name) continue;
        if (!root->GetComponent<SurvivingRoot>()) continue;
        // The walk that woke this root skips the components of an inactive tree.
        tree.SetActive(false);
        Destroy(&tree);
        return;
    }
    DontDestroyOnLoad(&tree);
}

}  // namespace plumage
