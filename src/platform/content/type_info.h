#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/content/action_arg.h"
#include "platform/content/json.h"

namespace plumage {

class Component;
class DataAsset;
class Object;
class ReadContext;

// Maps objects of a source tree to their copies, for Instantiate.
using RemapTable = std::unordered_map<const Object*, Object*>;

struct FieldInfo {
    std::string name;
    std::function<void(void* obj, const Json& value, ReadContext& ctx)> read;
    std::function<Json(const void* obj)> write;
    std::function<void(void* dst, const void* src, const RemapTable& remap)> copy;
};

struct OperationInfo {
    std::string name;
    std::string paramType;  // "" (none), "text", "int", "float", "bool", "object"
    // Returns false with `error` set when the argument does not fit.
    std::function<bool(void* obj, const ActionArg& arg, std::string& error)> invoke;
};

// What the one Describe of a class tells the loader, Instantiate, dumps and automation.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::function<std::unique_ptr<Component>()> create;   // components only
    std::function<void*(Component*)> cast;                // components only: nullptr when not this type
    std::function<std::shared_ptr<void>()> createRecord;  // records and data assets
    // Data assets only: a new one, and the object its fields are read into.
    std::function<std::shared_ptr<DataAsset>()> createDataAsset;
    std::function<void*(DataAsset*)> castDataAsset;

    const FieldInfo* FindField(std::string_view n) const;
    const OperationInfo* FindOperation(std::string_view n) const;
};

// All described types, by name and by C++ type.
class TypeRegistry {
   public:
    static TypeRegistry& Instance();

    template <typename T>
    const TypeInfo& Component();  // defined in fields.h
    template <typename T>
    const TypeInfo& Record();  // defined in fields.h

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    std::vector<const TypeInfo*> All() const;

    TypeInfo& Add(TypeInfo info);

   private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace plumage
