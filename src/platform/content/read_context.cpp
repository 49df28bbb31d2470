/*
 * Formats the current place for error messages and runs deferred reference assignments, reporting
 * each failure at the place where the reference was written.
 */
#include "platform/content/read_context.h"

namespace plumage {

std::string ReadContext::Place() const {
    if (!overridePlace_.empty()) return overridePlace_;
    std::string s;
    for (const auto& p : places_) {
        // The parts "roots", "[0]", "children", "[2]" give "roots[0].children[2]".
        if (!s.empty() && p[0] != '[') s += '.';
        s += p;
    }
    return s;
}

void ReadContext::Fail(const std::string& problem) const { throw ContentError(file_, Place(), problem); }

void ReadContext::DeferReference(std::string path, std::function<void(GameObject*, ReadContext&)> assign) {
    pending_.push_back({std::move(path), Place(), std::move(assign)});
}

void ReadContext::ResolveReferences(const Resolver& resolve) {
    // The list is taken out first, so an `assign` that defers another reference does not disturb
    // this loop; that one waits for the next call.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending) {
        overridePlace_ = p.place;
        GameObject* target = resolve(p.path);
        if (!target) Fail("no object at \"@" + p.path + "\"");
        p.assign(target, *this);
        overridePlace_.clear();
    }
}

}  // namespace plumage
