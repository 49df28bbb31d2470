// Reads an animator controller's JSON (the format is described in animator_controller.h).
#include <algorithm>
#include <initializer_list>
#include <limits>

#include "platform/animation/animator_controller.h"
#include "platform/content/read_context.h"

namespace plumage {
namespace {

// Reserved text that a transition's "from" may hold in place of a state name. ReadState refuses it
// as a name, so it cannot mean two things, and a "to" of "Any" fails because no state can match
// it.
constexpr const char* kAny = "Any";

// Compares each key exactly, case included, so a misspelled optional key such as "Loop" is
// reported instead of being passed over in favour of the default. Missing keys are not looked for
// here; the readers below do that. The object test comes first because the lookups by key that
// follow assume an object.
void CheckKeys(const Json& j, ReadContext& ctx, const char* what, std::initializer_list<const char*> known) {
    if (!j.is_object()) ctx.Fail(std::string("expected ") + what + " as an object, found " + j.type_name());
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) ctx.Fail("unknown key \"" + it.key() + "\" of " + what);
    }
}

// Returns a pointer into obj, good only while obj lives unchanged. A key present with the value
// null gives a non-null pointer to a JSON null, so callers that let null stand for missing test
// for it themselves.
const Json* Get(const Json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// A missing optional text comes back as "", just like one written as "", so callers cannot tell
// the two apart. "required" asks for the key only: an empty text passes, and callers that need
// more check it themselves. Fail is relied on not to return, which is why v is used freely after
// each check.
std::string ReadText(const Json& obj, const char* key, ReadContext& ctx, bool required) {
    const Json* v = Get(obj, key);
    if (!v) {
        if (required) ctx.Fail(std::string("needs \"") + key + "\"");
        return {};
    }
    // Opened only once the key is known to exist, so a missing key is reported against the object
    // that lacks it and a wrong type against the key itself.
    ReadContext::Scope s(ctx, key);
    if (!v->is_string()) ctx.Fail(std::string("expected a text, found ") + v->type_name());
    return v->get<std::string>();
}

// The fallback covers a missing key only; an explicit null is not a number and fails.
float ReadNumber(const Json& obj, const char* key, ReadContext& ctx, float fallback, bool required = false) {
    const Json* v = Get(obj, key);
    if (!v) {
        if (required) ctx.Fail(std::string("needs \"") + key + "\"");
        return fallback;
    }
    ReadContext::Scope s(ctx, key);
    if (!v->is_number()) ctx.Fail(std::string("expected a number, found ") + v->dump());
    return v->get<float>();
}

float ReadTime(const Json& obj, ReadContext& ctx) {
    float t = ReadNumber(obj, "t", ctx, 0, true);
    if (t < 0) {
        // ReadNumber has closed its own scope by now, so "t" is opened again to place the message
        // on the key.
        ReadContext::Scope s(ctx, "t");
        ctx.Fail("a time cannot be negative");
    }
    return t;
}

// A whole number that fits an int.
bool IsInt(const Json& v) {
    // Goes by how the number was stored, so 3 passes and 3.0 does not.
    if (!v.is_number_integer()) return false;
    // Unsigned values are compared as unsigned, since reading them as long long could wrap:
    // 18446744073709551615 would turn into -1 and pass the range test below.
    if (v.is_number_unsigned())
        return v.get<unsigned long long>() <=
               static_cast<unsigned long long>(std::numeric_limits<int>::max());
    const long long n = v.get<long long>();
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
}

const Json& ReadList(const Json& obj, const char* key, ReadContext& ctx) {
    // Static, so the reference returned for a missing or null list stays valid after the call.
    static const Json kEmpty = Json::array();
    const Json* v = Get(obj, key);
    if (!v || v->is_null()) return kEmpty;
    if (!v->is_array()) {
        ReadContext::Scope s(ctx, key);
        ctx.Fail(std::string("expected a list, found ") + v->type_name());
    }
    return *v;
}

// Opens one scope for the list and one for each item, so a failure inside fn is placed at, say,
// item [2] of "tracks". Items are visited in file order, which the stable sorts and the state
// indices build on.
template <typename Fn>
void ForEach(const Json& list, const char* key, ReadContext& ctx, Fn&& fn) {
    ReadContext::Scope s(ctx, key);
    for (size_t i = 0; i < list.size(); ++i) {
        ReadContext::Scope si(ctx, "[" + std::to_string(i) + "]");
        fn(list[i]);
    }
}

// "blendShapeWeights[3]" (or with the "SkinnedMeshRenderer." prefix): the index, or -1.
int BlendShapeIndex(std::string_view name) {
    constexpr std::string_view owner = "SkinnedMeshRenderer.", field = "blendShapeWeights[";
    if (name.starts_with(owner)) name.remove_prefix(owner.size());
    // Together the two tests guarantee at least 19 characters, so the length given to substr
    // cannot drop below zero. For "blendShapeWeights[12]" it is 21 - 18 - 1 = 2, which leaves
    // "12".
    if (!name.starts_with(field) || !name.ends_with("]")) return -1;
    name = name.substr(field.size(), name.size() - field.size() - 1);
    // Two digits at most, so indices run from 0 to 99 and the sum below cannot overflow.
    if (name.empty() || name.size() > 2) return -1;
    int index = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return -1;
        index = index * 10 + (c - '0');
    }
    return index;
}

// The index is written only when the name is none of the plain ones in the table, so for those the
// caller's value stays as it was.
AnimatedProperty ReadProperty(const std::string& name, int& index, ReadContext& ctx) {
    static const std::pair<const char*, AnimatedProperty> names[] = {{"position", AnimatedProperty::Position},
                                                                     {"scale", AnimatedProperty::Scale},
                                                                     {"rotation", AnimatedProperty::Rotation},
                                                                     {"alpha", AnimatedProperty::Alpha},
                                                                     {"active", AnimatedProperty::Active}};
    for (auto& [n, p] : names)
        if (name == n) return p;
    index = BlendShapeIndex(name);
    if (index >= 0) return AnimatedProperty::BlendShape;
    ReadContext::Scope s(ctx, "property");
    ctx.Fail("unknown property \"" + name +
             "\" (position, scale, rotation, alpha, active or blendShapeWeights[index])");
}

// A key's ease shapes the stretch from that key to the next, as SampleTrack takes it from the
// earlier of the two. A missing or empty name means linear.
Ease ReadEase(const Json& key, ReadContext& ctx) {
    std::string name = ReadText(key, "ease", ctx, false);
    if (name.empty() || name == "linear") return Ease::Linear;
    if (name == "in") return Ease::In;
    if (name == "out") return Ease::Out;
    if (name == "inOut") return Ease::InOut;
    if (name == "step") return Ease::Step;
    ReadContext::Scope s(ctx, "ease");
    ctx.Fail("unknown ease \"" + name + "\" (linear, in, out, inOut or step)");
}

// Turns a JSON value into up to three floats and a count, with the accepted shapes set by the
// property. ApplyTrackValue depends on the count: a scale of 2 has count 1 and is spread over x, y
// and z, while [2, 3] has count 2 and leaves the object's z alone.
TrackValue ReadValue(AnimatedProperty property, const Json& v, ReadContext& ctx) {
    TrackValue out;
    // The sizes are the accepted array lengths, and single allows a bare number. Empty sizes, as
    // for alpha, refuse arrays altogether. No caller lists a size above 3, which bounds the writes
    // to out.v.
    auto numbers = [&](std::initializer_list<int> sizes, bool single, const char* shape) {
        if (single && v.is_number()) {
            out.count = 1;
            out.v[0] = v.get<float>();
            return;
        }
        bool ok =
            v.is_array() && std::find(sizes.begin(), sizes.end(), static_cast<int>(v.size())) != sizes.end();
        // The elements are all checked before the conversion below, since get<float> on a text
        // would throw an error that lacks the place ctx adds.
        for (size_t i = 0; ok && i < v.size(); ++i) ok = v[i].is_number();
        if (!ok) ctx.Fail(std::string("expected ") + shape + ", found " + v.dump());
        out.count = static_cast<int>(v.size());
        for (size_t i = 0; i < v.size(); ++i) out.v[i] = v[i].get<float>();
    };
    switch (property) {
        case AnimatedProperty::Position:
            numbers({2, 3}, false, "a position [x, y] or [x, y, z]");
            break;
        case AnimatedProperty::Scale:
            numbers({2, 3}, true, "a scale: a number, [x, y] or [x, y, z]");
            break;
        case AnimatedProperty::Rotation:
            numbers({3}, true, "a rotation: degrees about z or [x, y, z]");
            break;
        case AnimatedProperty::Alpha:
            numbers({}, true, "an alpha number");
            break;
        case AnimatedProperty::BlendShape:
            numbers({}, true, "a blend shape weight 0..100");
            break;
        case AnimatedProperty::Active:
            if (!v.is_boolean()) ctx.Fail("expected true or false, found " + v.dump());
            out.count = 1;
            // Held as 1 or 0 so that on and off travel through the same float samples as the other
            // tracks; ApplyTrackValue turns them back with a threshold of 0.5.
            out.v[0] = v.get<bool>() ? 1.0f : 0.0f;
            break;
    }
    return out;
}

AnimationTrack ReadTrack(const Json& j, ReadContext& ctx) {
    CheckKeys(j, ctx, "a track", {"path", "property", "keys"});
    AnimationTrack track;
    track.path = ReadText(j, "path", ctx, false);
    // The property is read before the keys, because ReadValue needs it to decide which shapes a
    // key may have.
    track.property = ReadProperty(ReadText(j, "property", ctx, true), track.index, ctx);
    const Json& keys = ReadList(j, "keys", ctx);
    if (keys.empty()) ctx.Fail("a track needs at least one key");
    ForEach(keys, "keys", ctx, [&](const Json& k) {
        CheckKeys(k, ctx, "a key", {"t", "value", "ease"});
        AnimationKey key;
        key.t = ReadTime(k, ctx);
        key.ease = ReadEase(k, ctx);
        const Json* v = Get(k, "value");
        if (!v) ctx.Fail("a key needs \"value\"");
        {
            ReadContext::Scope s(ctx, "value");
            key.value = ReadValue(track.property, *v, ctx);
            // SampleTrack loops over the earlier key's count and reads as many numbers from the
            // later key, so [0, 0] followed by [1, 1, 1] is refused. The comparison is with the
            // first key in file order, as sorting comes later.
            if (!track.keys.empty() && track.keys.front().value.count != key.value.count)
                ctx.Fail("every key of a track needs the same shape as the first one");
        }
        // On and off have nothing between them, so whatever ease was written is replaced and the
        // value holds until the next key.
        if (track.property == AnimatedProperty::Active) key.ease = Ease::Step;
        track.keys.push_back(key);
    });
    // SampleTrack searches by halves and takes front and back as the ends, so the keys must be in
    // time order. Being stable, the sort keeps equal times in file order: of two keys at 1 s that
    // lie between others, the one listed later applies from 1 s on.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const AnimationKey& a, const AnimationKey& b) { return a.t < b.t; });
    return track;
}

AnimationEvent ReadEvent(const Json& j, ReadContext& ctx) {
    CheckKeys(j, ctx, "an event", {"t", "call", "arg"});
    AnimationEvent e;
    e.t = ReadTime(j, ctx);
    std::string call = ReadText(j, "call", ctx, true);
    ReadContext::Scope s(ctx, "call");
    auto dot = call.find('.');
    // The split is at the first dot, so "A.B.C" gives component "A" and operation "B.C". A missing
    // dot, or one at either end, would leave a half empty.
    if (dot == std::string::npos || dot == 0 || dot + 1 == call.size())
        ctx.Fail("\"call\" must be \"Component.Operation\", found \"" + call + "\"");
    e.component = call.substr(0, dot);
    e.operation = call.substr(dot + 1);
    // Both names are looked up while loading, so a mistyped one is reported with its place in the
    // file and not when the event is due.
    const TypeInfo* info = TypeRegistry::Instance().Find(e.component);
    if (!info || !info->cast) ctx.Fail("unknown component type \"" + e.component + "\"");
    if (!info->FindOperation(e.operation))
        ctx.Fail(e.component + " has no operation \"" + e.operation + "\"");
    // A missing or null arg leaves e.arg as it was constructed.
    if (const Json* arg = Get(j, "arg")) {
        if (arg->is_string() && !arg->get<std::string>().empty() && arg->get<std::string>()[0] == '@')
            ctx.Fail("an animator event cannot name scene objects; it calls its own object");
        if (arg->is_string())
            e.arg = ActionArg::Text(arg->get<std::string>());
        else if (arg->is_boolean())
            e.arg = ActionArg::Bool(arg->get<bool>());
        else if (arg->is_number())
            e.arg = ActionArg::Number(arg->get<double>());
        else if (!arg->is_null())
            ctx.Fail("\"arg\" must be a text, a number or true/false");
    }
    return e;
}

AnimatorState ReadState(const Json& j, ReadContext& ctx) {
    CheckKeys(j, ctx, "a state", {"name", "length", "loop", "speed", "tracks", "events"});
    AnimatorState st;
    st.name = ReadText(j, "name", ctx, true);
    if (st.name.empty() || st.name == kAny) ctx.Fail("a state needs a name other than \"\" and \"Any\"");
    if (const Json* loop = Get(j, "loop")) {
        ReadContext::Scope s(ctx, "loop");
        if (!loop->is_boolean()) ctx.Fail("expected true or false, found " + loop->dump());
        st.loop = loop->get<bool>();
    }
    st.speed = ReadNumber(j, "speed", ctx, 1);
    if (st.speed < 0) {
        ReadContext::Scope s(ctx, "speed");
        ctx.Fail("speed cannot be negative");
    }
    ForEach(ReadList(j, "tracks", ctx), "tracks", ctx,
            [&](const Json& t) { st.tracks.push_back(ReadTrack(t, ctx)); });
    ForEach(ReadList(j, "events", ctx), "events", ctx,
            [&](const Json& e) { st.events.push_back(ReadEvent(e, ctx)); });
    // Stable, so events that share a time keep the order in which the file lists them.
    std::stable_sort(st.events.begin(), st.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.t < b.t; });

    float last = 0;
    // The back key is the latest one, since ReadTrack sorts the keys and refuses an empty list.
    for (auto& t : st.tracks) last = std::max(last, t.keys.back().t);
    for (auto& e : st.events) last = std::max(last, e.t);
    // With the last key or event at 2 s, a written length of 3 is kept and one of 1.5 is refused;
    // with no length the state lasts 2 s. A state without tracks, events and length gets 0.
    if (Get(j, "length")) {
        st.length = ReadNumber(j, "length", ctx, 0);
        ReadContext::Scope s(ctx, "length");
        if (st.length < 0) ctx.Fail("length cannot be negative");
        if (last > st.length)
            ctx.Fail("a key or event at " + std::to_string(last) + " s lies past the length " +
                     std::to_string(st.length) + " s");
    } else {
        st.length = last;
    }
    return st;
}

// Appends the parameter only after the duplicate check. Conditions store its index in
// c.parameters, so that list must keep its order once transitions have been read.
void ReadParameter(AnimatorController& c, const Json& j, ReadContext& ctx) {
    CheckKeys(j, ctx, "a parameter", {"name", "type", "default"});
    AnimatorParameter p;
    p.name = ReadText(j, "name", ctx, true);
    if (p.name.empty()) ctx.Fail("a parameter needs a name");
    if (c.FindParameter(p.name) >= 0) ctx.Fail("parameter \"" + p.name + "\" is listed twice");
    std::string type = ReadText(j, "type", ctx, true);
    if (type == "bool")
        p.type = AnimatorParamType::Bool;
    else if (type == "int")
        p.type = AnimatorParamType::Int;
    else if (type == "trigger")
        p.type = AnimatorParamType::Trigger;
    else {
        ReadContext::Scope s(ctx, "type");
        ctx.Fail("unknown parameter type \"" + type + "\" (bool, int or trigger)");
    }
    // A null default counts as none, even for a trigger. Bool and int share one field, with true
    // held as 1.
    if (const Json* d = Get(j, "default"); d && !d->is_null()) {
        ReadContext::Scope s(ctx, "default");
        if (p.type == AnimatorParamType::Trigger) ctx.Fail("a trigger starts unset and takes no default");
        if (p.type == AnimatorParamType::Bool) {
            if (!d->is_boolean()) ctx.Fail("expected true or false, found " + d->dump());
            p.defaultValue = d->get<bool>() ? 1 : 0;
        } else {
            if (!IsInt(*d)) ctx.Fail("expected a whole number, found " + d->dump());
            p.defaultValue = d->get<int>();
        }
    }
    c.parameters.push_back(p);
}

// Resolves the parameter name to an index, then lets that parameter's type decide which modes fit.
// This is why parameters have to be in the controller before any condition is read.
TransitionCondition ReadCondition(const AnimatorController& c, const Json& j, ReadContext& ctx) {
    CheckKeys(j, ctx, "a condition", {"param", "mode", "value"});
    TransitionCondition cond;
    std::string param = ReadText(j, "param", ctx, true);
    cond.parameter = c.FindParameter(param);
    if (cond.parameter < 0) {
        ReadContext::Scope s(ctx, "param");
        ctx.Fail("unknown parameter \"" + param + "\"");
    }
    const AnimatorParamType type = c.parameters[static_cast<size_t>(cond.parameter)].type;
    std::string mode = ReadText(j, "mode", ctx, true);
    static const std::pair<const char*, ConditionMode> modes[] = {
        {"if", ConditionMode::If},           {"ifNot", ConditionMode::IfNot},
        {"equals", ConditionMode::Equals},   {"notEqual", ConditionMode::NotEqual},
        {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less}};
    bool known = false;
    for (auto& [n, m] : modes)
        if (mode == n) {
            cond.mode = m;
            known = true;
        }
    ReadContext::Scope s(ctx, "mode");
    if (!known) ctx.Fail("unknown mode \"" + mode + "\" (if, ifNot, equals, notEqual, greater or less)");
    const bool numeric = cond.mode != ConditionMode::If && cond.mode != ConditionMode::IfNot;
    if (type == AnimatorParamType::Bool && numeric)
        ctx.Fail("bool \"" + param + "\" takes \"if\" or \"ifNot\"");
    if (type == AnimatorParamType::Trigger && cond.mode != ConditionMode::If)
        ctx.Fail("trigger \"" + param + "\" takes \"if\"");
    if (type == AnimatorParamType::Int && !numeric)
        ctx.Fail("int \"" + param + "\" takes \"equals\", \"notEqual\", \"greater\" or \"less\"");
    if (numeric) {
        const Json* v = Get(j, "value");
        // IsInt also keeps the get<int> below within range, so 2.5 or 3000000000 is reported and
        // not cut down to some other number.
        if (!v || !IsInt(*v)) ctx.Fail("\"" + mode + "\" needs a whole \"value\"");
        cond.value = v->get<int>();
    }
    return cond;
}

void ReadTransition(AnimatorController& c, const Json& j, ReadContext& ctx) {
    CheckKeys(j, ctx, "a transition", {"from", "to", "conditions", "exitTime"});
    AnimatorTransition tr;
    std::string from = ReadText(j, "from", ctx, true);
    // For "Any", tr.from keeps its initial value, which is compared with kAnyState further down.
    // An unknown name has to fail at once, before a negative index gets into the controller.
    if (from != kAny) {
        tr.from = c.FindState(from);
        ReadContext::Scope s(ctx, "from");
        if (tr.from < 0) ctx.Fail("unknown state \"" + from + "\"");
    }
    std::string to = ReadText(j, "to", ctx, true);
    tr.to = c.FindState(to);
    if (tr.to < 0) {
        ReadContext::Scope s(ctx, "to");
        ctx.Fail("unknown state \"" + to + "\"");
    }
    ForEach(ReadList(j, "conditions", ctx), "conditions", ctx,
            [&](const Json& cj) { tr.conditions.push_back(ReadCondition(c, cj, ctx)); });
    if (const Json* e = Get(j, "exitTime"); e && !e->is_null()) {
        ReadContext::Scope s(ctx, "exitTime");
        if (!e->is_number() || e->get<float>() < 0)
            ctx.Fail("expected null or a normalized time, found " + e->dump());
        tr.exitTime = e->get<float>();
    }
    // An exit time alone is not enough here, since such a transition belongs to no single state.
    if (tr.from == AnimatorTransition::kAnyState && tr.conditions.empty())
        ctx.Fail("a transition from \"Any\" needs a condition");
    if (tr.from == tr.to && tr.conditions.empty() && !tr.exitTime)
        ctx.Fail("a transition from a state to itself needs a condition or an exit time");
    c.transitions.push_back(std::move(tr));
}

}  // namespace

// Reads parameters and states before transitions, because transitions store indices into both
// lists. Names are unique within each list, so a name stands for one index. The first failure ends
// the whole read, and the caller never receives a half-filled controller, as c is returned only at
// the end.
std::shared_ptr<AnimatorController> AnimatorController::Parse(const Json& j, const std::string& displayName) {
    ReadContext ctx(displayName);
    ctx.allowSceneReferences = false;
    if (!j.is_object()) ctx.Fail("an animator controller is a JSON object");
    CheckKeys(j, ctx, "an animator controller", {"parameters", "defaultState", "states", "transitions"});
    auto c = std::make_shared<AnimatorController>();
    c->displayName = displayName;
    ForEach(ReadList(j, "parameters", ctx), "parameters", ctx,
            [&](const Json& p) { ReadParameter(*c, p, ctx); });
    const Json& states = ReadList(j, "states", ctx);
    if (states.empty()) ctx.Fail("an animator controller needs at least one state in \"states\"");
    ForEach(states, "states", ctx, [&](const Json& s) {
        AnimatorState st = ReadState(s, ctx);
        // Checked before the push, as afterwards the state would find itself.
        if (c->FindState(st.name) >= 0) ctx.Fail("state \"" + st.name + "\" is listed twice");
        c->states.push_back(std::move(st));
    });
    // The first state listed is the default when none is named; it exists because an empty list
    // was refused above.
    c->defaultState = 0;
    if (Get(j, "defaultState")) {
        std::string name = ReadText(j, "defaultState", ctx, true);
        c->defaultState = c->FindState(name);
        ReadContext::Scope s(ctx, "defaultState");
        if (c->defaultState < 0) ctx.Fail("unknown state \"" + name + "\"");
    }
    ForEach(ReadList(j, "transitions", ctx), "transitions", ctx,
            [&](const Json& t) { ReadTransition(*c, t, ctx); });
    return c;
}

}  // namespace plumage
