#pragma once
#include <memory>
#include <string>

#include "platform/content/read_context.h"
#include "platform/content/type_info.h"
#include "platform/object/game_object.h"
#include "platform/object/scene.h"

namespace plumage {

// Builds object trees from content JSON. Trees are built detached: no lifecycle
// hook runs until they are added to a live scene or parent.
class ObjectLoader {
   public:
    // Bounds a hostile file cannot pass: how deep objects nest and how many one file makes.
    static constexpr int kMaxDepth = 256;
    static constexpr size_t kMaxObjects = 50000;

    // One object (with its children). `rectParent`: the parent carries a RectTransform.
    static std::unique_ptr<GameObject> Build(const Json& j, ReadContext& ctx, bool rectParent = false);
    // A whole scene file content/scenes/NAME.json; throws ContentError.
    static std::unique_ptr<Scene> BuildScene(const std::string& name, const Json& doc,
                                             const std::string& display);
    static std::unique_ptr<Scene> LoadScene(const std::string& name);
    // "scenes/NAME.json": where a scene lives in the content folder, as messages name it.
    static std::string SceneFile(const std::string& name);
    static std::filesystem::path ScenePath(const std::string& name);
    // Applies override keys (name, active, rect, components, children, set) to an object.
    static void ApplyOverrides(GameObject& go, const Json& j, ReadContext& ctx, bool rectParent);

   private:
    static void CountObjects(ReadContext& ctx, size_t added);
};

// Object templates "template:ui/PopUps" (content/templates/ui/PopUps.json), loaded once.
class Templates {
   public:
    // The detached original; throws ContentError (also for templates that use each other).
    static const GameObject& Get(std::string_view path);
    // The original with how many objects it holds and how many levels deep it is.
    struct Shape {
        std::unique_ptr<GameObject> root;
        size_t count = 0;
        int height = 0;
    };
    static const Shape& ShapeOf(std::string_view path);
    static void Clear();
};

// Deep copy of an object tree with its components; references inside the tree
// point into the copy. With a parent the copy joins it (and its lifecycle).
GameObject* Instantiate(const GameObject& original, GameObject* parent);
std::unique_ptr<GameObject> Clone(const GameObject& original);

}  // namespace plumage
