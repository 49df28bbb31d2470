#pragma once
#include <exception>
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
        Scope(ReadContext& ctx, std::string part) : ctx_(ctx), unwinding_(std::uncaught_exceptions()) {
            ctx_.places_.push_back(std::move(part));
        }
        ~Scope() {
            // The innermost place an exception left through, for errors that do not carry one.
            if (std::uncaught_exceptions() > unwinding_ && ctx_.failedAt_.empty())
                ctx_.failedAt_ = ctx_.Place();
            ctx_.places_.pop_back();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

       private:
        ReadContext& ctx_;
        int unwinding_;
    };

    // Runs `read`; any exception other than a ContentError becomes one naming this file and the
    // place it was thrown from.
    template <typename F>
    auto Guard(F&& read) -> decltype(read()) {
        try {
            return read();
        } catch (const ContentError&) {
            throw;
        } catch (const std::exception& e) {
            throw ContentError(file_, failedAt_.empty() ? Place() : failedAt_, e.what());
        }
    }

    // A reference "@A/B" to resolve after the build; `assign` receives the object or nullptr.
    void DeferReference(std::string path, std::function<void(GameObject*, ReadContext&)> assign);
    // Runs the deferred assignments; unresolved paths fail with their place.
    void ResolveReferences(const Resolver& resolve);
    bool allowSceneReferences = true;
    // How deep the object being built sits, and how many objects the file has made so far.
    int depth = 0;
    size_t objectCount = 0;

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
    std::string failedAt_;
};

}  // namespace plumage
