#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/action_arg.h"
#include "platform/content/codec.h"

namespace plumage {

class DataAsset;

// One configured action: call Component.Operation on a scene object, or on a data asset ("target":
// "data:events/LipsDone", "call": "Event.Invoke"), with an optional constant.
struct Action {
    Ref<GameObject> target;
    std::string component;
    std::string operation;
    ActionArg arg;
    std::shared_ptr<DataAsset> asset = nullptr;  // set instead of target for an asset's operation
};

// A click or event action list: configured actions (content) first, then the ones
// added at run time, each in the order they were added.
class ActionList {
   public:
    std::vector<Action> configured;

    void AddListener(std::function<void()> fn) { added_.push_back(std::move(fn)); }
    void RemoveAllListeners() { added_.clear(); }
    size_t addedCount() const { return added_.size(); }
    void Invoke() const;

   private:
    std::vector<std::function<void()>> added_;
};

// Runs one operation by name; false with `error` set when it cannot.
bool InvokeOperation(GameObject& target, std::string_view component, std::string_view operation,
                     const ActionArg& arg, std::string& error);
// The same on a data asset whose type describes `operation`.
bool InvokeOperation(DataAsset& target, std::string_view type, std::string_view operation,
                     const ActionArg& arg, std::string& error);

template <>
struct Codec<ActionList> {
    static void Read(ActionList& out, const Json& j, ReadContext& ctx);
    static Json Write(const ActionList& v);
    static void Remap(ActionList& v, const RemapTable& remap);
};

}  // namespace plumage
