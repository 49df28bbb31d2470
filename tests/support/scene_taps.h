#pragma once
// Reaching into the loaded scene by path and pressing its buttons, for tests that play a scene.
#include <gtest/gtest.h>

#include <string>

#include "platform/object/world.h"
#include "platform/ui/button.h"

namespace plumage::testing {

inline GameObject* At(const std::string& path) { return World::Instance().activeScene().FindPath(path); }

inline void Press(const std::string& path) {
    GameObject* go = At(path);
    ASSERT_NE(go, nullptr) << path;
    go->GetComponent<Button>()->onClick.Invoke();
}

}  // namespace plumage::testing
