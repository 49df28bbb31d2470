/*
 * Reads lists of actions from JSON, runs them by name and writes them back. Read checks each call
 * against the type registry and loads the data asset it targets, if any, so unknown names show at
 * load rather than at the click. Invoke looks the names up again and passes each action to the
 * InvokeOperation overload for its target, then runs the functions added at run time. Remap passes
 * the object references through a remap table.
 */
#include "platform/content/action_list.h"

#include "platform/base/log.h"
#include "platform/content/assets.h"
#include "platform/content/read_context.h"
#include "platform/object/game_object.h"

namespace plumage {

bool InvokeOperation(GameObject& target, std::string_view component, std::string_view operation,
                     const ActionArg& arg, std::string& error) {
    const TypeInfo* info = TypeRegistry::Instance().Find(component);
    // cast is what finds the component on the object below, so a type without it is reported as
    // unknown here.
    if (!info || !info->cast) {
        error = "unknown component type \"" + std::string(component) + "\"";
        return false;
    }
    const OperationInfo* op = info->FindOperation(operation);
    if (!op) {
        error = std::string(component) + " has no operation \"" + std::string(operation) + "\"";
        return false;
    }
    void* obj = nullptr;
    // Takes the first live component that the cast accepts; if an object has several of the type,
    // the later ones are not called.
    for (auto& c : target.components())
        if (!c->destroyed() && (obj = info->cast(c.get()))) break;
    if (!obj) {
        error = "\"" + target.Path() + "\" has no " + std::string(component);
        return false;
    }
    return op->invoke(obj, arg, error);
}

bool InvokeOperation(DataAsset& target, std::string_view type, std::string_view operation,
                     const ActionArg& arg, std::string& error) {
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    // The asset's own type must be the named one, checked before the cast turns it into a raw
    // pointer for the operation.
    if (!info || !info->castDataAsset || target.info != info) {
        error = "data:" + target.path + " is not a " + std::string(type);
        return false;
    }
    const OperationInfo* op = info->FindOperation(operation);
    if (!op) {
        error = std::string(type) + " has no operation \"" + std::string(operation) + "\"";
        return false;
    }
    return op->invoke(info->castDataAsset(&target), arg, error);
}

void ActionList::Invoke() const {
    // Copies: an action may change this list (a button that rebinds itself).
    auto configuredNow = configured;
    auto addedNow = added_;
    // A failing action is logged and the rest still run.
    for (const Action& a : configuredNow) {
        std::string error;
        // An asset takes precedence; the target field is then not looked at.
        if (a.asset) {
            if (!InvokeOperation(*a.asset, a.component, a.operation, a.arg, error))
                Log::Error("action " + a.component + "." + a.operation + " failed: " + error);
            continue;
        }
        GameObject* target = a.target.get();
        if (!target) continue;  // the target is gone; the binding does nothing
        if (!InvokeOperation(*target, a.component, a.operation, a.arg, error))
            Log::Error("action " + a.component + "." + a.operation + " failed: " + error);
    }
    for (const auto& fn : addedNow)
        if (fn) fn();
}

void Codec<ActionList>::Read(ActionList& out, const Json& j, ReadContext& ctx) {
    out.configured.clear();
    if (j.is_null()) return;
    if (!j.is_array()) ctx.Fail("expected a list of actions");
    // Sized once, before the loop: the deferred reference below keeps a pointer into an element,
    // which growing the vector would leave dangling.
    out.configured.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope s(ctx, "[" + std::to_string(i) + "]");
        const Json& e = j[i];
        Action& a = out.configured[i];
        if (!e.is_object()) ctx.Fail("an action is an object {\"target\", \"call\", \"arg\"}");
        if (!e.contains("call") || !e["call"].is_string())
            ctx.Fail("an action needs \"call\": \"Component.Operation\"");
        std::string call = e["call"].get<std::string>();
        // Splits at the first dot, so "Event.Invoke" gives component Event and operation Invoke.
        auto dot = call.find('.');
        if (dot == std::string::npos)
            ctx.Fail("\"call\" must be \"Component.Operation\", found \"" + call + "\"");
        a.component = call.substr(0, dot);
        a.operation = call.substr(dot + 1);
        const TypeInfo* info = TypeRegistry::Instance().Find(a.component);
        if (!info) ctx.Fail("unknown component type \"" + a.component + "\"");
        const OperationInfo* op = info->FindOperation(a.operation);
        if (!op) ctx.Fail(a.component + " has no operation \"" + a.operation + "\"");
        if (e.contains("arg")) {
            const Json& arg = e["arg"];
            // A text starting with @ is an object reference, so a plain text argument cannot begin
            // with that character.
            if (arg.is_string() && !arg.get<std::string>().empty() && arg.get<std::string>()[0] == '@') {
                a.arg.kind = ActionArg::Kind::Object;
                a.arg.objectPath = arg.get<std::string>();
                ActionArg* target = &a.arg;
                // The object may not exist yet while content is being read, so the lookup is put
                // off; substr(1) drops the @.
                ctx.DeferReference(a.arg.objectPath.substr(1), [target](GameObject* go, ReadContext&) {
                    target->object = Ref<GameObject>(go);
                });
            } else if (arg.is_string()) {
                a.arg = ActionArg::Text(arg.get<std::string>());
            } else if (arg.is_boolean()) {
                a.arg = ActionArg::Bool(arg.get<bool>());
            } else if (arg.is_number()) {
                a.arg = ActionArg::Number(arg.get<double>());
            } else if (!arg.is_null()) {
                ctx.Fail("\"arg\" must be a text, a number, true/false or \"@Object\"");
            }
        }
        if (!e.contains("target") || e["target"].is_null())
            ctx.Fail("an action needs \"target\": \"@Object\" or \"data:asset\"");
        const Json& target = e["target"];
        if (target.is_string() && target.get<std::string>().rfind("data:", 0) == 0) {
            if (!info->castDataAsset) ctx.Fail(a.component + " is not a data asset type");
            const std::string path = target.get<std::string>().substr(5);
            ReadContext::Scope s(ctx, "target");
            // Turned into a failure of the document being read, so the message also says which
            // action named the asset.
            try {
                a.asset = Assets::Data(path);
            } catch (const ContentError& err) {
                ctx.Fail("data asset \"" + path + "\": " + err.what());
            }
            if (a.asset->info != info)
                ctx.Fail("data:" + path + " is not a " + a.component + ", so it has no " + a.operation);
            // An asset action keeps an empty target, so the object reference below is skipped.
            continue;
        }
        Codec<Ref<GameObject>>::Read(a.target, target, ctx);
    }
}

Json Codec<ActionList>::Write(const ActionList& v) {
    Json a = Json::array();
    for (const Action& act : v.configured) {
        Json e = Json::object();
        e["target"] = act.asset ? Json("data:" + act.asset->path) : Codec<Ref<GameObject>>::Write(act.target);
        e["call"] = act.component + "." + act.operation;
        switch (act.arg.kind) {
            case ActionArg::Kind::Text:
                e["arg"] = act.arg.text;
                break;
            case ActionArg::Kind::Number:
                e["arg"] = act.arg.number;
                break;
            case ActionArg::Kind::Bool:
                e["arg"] = act.arg.boolean;
                break;
            case ActionArg::Kind::Object:
                // For an argument from Read this is the text as written, @ included, which Read
                // takes as a reference again.
                e["arg"] = act.arg.objectPath;
                break;
            case ActionArg::Kind::None:
                break;
        }
        a.push_back(e);
    }
    // A function has no JSON form, so only the count is noted; the entry has no "call" and is not
    // one Read accepts.
    if (v.addedCount() > 0) a.push_back({{"added", v.addedCount()}});
    return a;
}

void Codec<ActionList>::Remap(ActionList& v, const RemapTable& remap) {
    for (Action& a : v.configured) {
        Codec<Ref<GameObject>>::Remap(a.target, remap);
        if (a.arg.kind == ActionArg::Kind::Object) Codec<Ref<GameObject>>::Remap(a.arg.object, remap);
    }
    // Functions added at run time may have captured the old objects, and the remap cannot reach
    // inside them, so the remapped list starts without any.
    v.RemoveAllListeners();
}

}  // namespace plumage
