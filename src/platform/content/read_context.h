#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/content_error.h"

namespace plumage {

class GameObject;

// Where the loader is in a content file, and the scene references it must
// resolve once the whole tree exists.
class ReadContext {
   public:
    using Resolver = std::function<GameObject*(std::string_view path)>;

    explicit ReadContext(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    std::string Place() const;
    [[noreturn]] void Fail(const std::string& problem) const;

    // Nests the place for error messages while alive.
    class Scope {
       public:
        Scope(ReadContext& ctx, std::string part) : ctx_(ctx) { ctx_.places_.push_back(std::move(part)); }
        ~Scope() { ctx_.places_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

       private:
        ReadContext& ctx_;
    };

    // A reference "@A/B" to resolve after the build; `assign` receives the object or nullptr.
    void DeferReference(std::string path, std::function<void(GameObject*, ReadContext&)> assign);
    // Runs the deferred assignments; unresolved paths fail with their place.
    void ResolveReferences(const Resolver& resolve);
    bool allowSceneReferences = true;

   private:
    struct Pending {
        std::string path;
        std::string place;
        std::function<void(GameObject*, ReadContext&)> assign;
    };
    std::string file_;
    std::vector<std::string> places_;
    std::vector<Pending> pending_;
    std::string overridePlace_;
};

}  // namespace plumage
