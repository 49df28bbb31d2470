#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/object/game_object.h"

namespace plumage {

// A loaded scene: a name and its root objects.
class Scene {
   public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // In the world: its objects take part in the frame.
    bool live() const { return live_; }

    GameObject* AddRoot(std::unique_ptr<GameObject> root);
    std::unique_ptr<GameObject> TakeRoot(GameObject* root);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // "Root/Child/..." from this scene's roots, active or not.
    GameObject* FindPath(std::string_view path) const;

   private:
    friend class World;
    friend class GameObject;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    bool live_ = false;
};

}  // namespace plumage
