/*
 * Holds the type descriptions behind one registry that lives for the whole program, and searches a
 * description's fields and operations from first to last by name. The name map owns each TypeInfo,
 * while the type map holds plain pointers to it.
 */
#include "platform/content/type_info.h"

namespace plumage {

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view n) const {
    for (const auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Comes out in name order, because byName_ is a sorted map.
std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : byName_) out.push_back(t.get());
    return out;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    TypeInfo* p = owned.get();
    // Moving the unique_ptr afterwards does not move the TypeInfo itself, so p stays valid.
    byType_[p->type] = p;
    byName_[p->name] = std::move(owned);
    return *p;
}

}  // namespace plumage
