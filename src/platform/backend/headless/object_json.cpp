/*
 * Builds the JSON that automation prints from live objects, data assets and preferences.
 * Components and data assets share one path for their fields: a type description is found, and
 * FieldsJson calls the writer of each described field on the object. Preferences go through
 * PrefValue, which turns stored text back into numbers where it can. JsonLine is the last step and
 * turns a finished value into text.
 */
#include "platform/backend/headless/object_json.h"

#include <charconv>
#include <cmath>
#include <typeindex>

#include "platform/base/float_chars.h"
#include "platform/object/rect_transform.h"
#include "platform/object/scene.h"
#include "platform/object/world.h"
#include "platform/render/sprite.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace plumage {
namespace {

// The exact runtime type is tried first; the reported type name is the fallback for a class that
// is not registered under its own type.
const TypeInfo* InfoOf(const Component& c) {
    const TypeRegistry& registry = TypeRegistry::Instance();
    if (const TypeInfo* info = registry.Find(std::type_index(typeid(c)))) return info;
    return registry.Find(c.TypeName());
}

Json FieldsJson(const TypeInfo& info, const void* obj) {
    Json fields = Json::object();
    for (const FieldInfo& f : info.fields) {
        try {
            fields[f.name] = f.write(obj);
        } catch (const std::exception& e) {
            // One field that cannot be shown must not hide the others.
            fields[f.name] = std::string("(cannot be shown: ") + e.what() + ")";
        }
    }
    return fields;
}

// A number counts only when the whole text is used up: an int stored as "12" gives 12, while
// "12abc" stays a text. Infinity and NaN stay texts as well, since JSON has no numbers for them.
Json PrefValue(const Prefs::Entry& e) {
    if (e.type == "int") {
        long long v = 0;
        auto [end, ec] = std::from_chars(e.value.data(), e.value.data() + e.value.size(), v);
        if (ec == std::errc() && end == e.value.data() + e.value.size()) return v;
    } else if (e.type == "float") {
        double v = 0;
        auto [end, ec] = FloatFromChars(e.value.data(), e.value.data() + e.value.size(), v);
        if (ec == std::errc() && end == e.value.data() + e.value.size() && std::isfinite(v)) return v;
    }
    return e.value;  // a text, or a stored number that does not read back: shown as written
}

}  // namespace

// Calls itself for each child, so a destroyed child is left out together with everything below it.
// The object passed in is not checked; callers choose it.
Json ObjectTreeJson(const GameObject& go) {
    Json j = Json::object();
    j["name"] = go.name;
    j["active"] = go.activeSelf();
    Json comps = Json::array();
    for (const auto& c : go.components())
        if (!c->destroyed()) comps.push_back(c->TypeName());
    j["components"] = std::move(comps);
    Json kids = Json::array();
    for (const auto& child : go.children())
        if (!child->destroyed()) kids.push_back(ObjectTreeJson(*child));
    j["children"] = std::move(kids);
    return j;
}

Json WorldTreeJson() {
    World& w = World::Instance();
    auto roots = [](const Scene& s) {
        Json a = Json::array();
        for (const auto& r : s.roots())
            if (!r->destroyed()) a.push_back(ObjectTreeJson(*r));
        return a;
    };
    Json j = Json::object();
    j["scene"] = w.activeScene().name();
    j["roots"] = roots(w.activeScene());
    j["surviving"] = roots(w.persistentScene());
    return j;
}

Json ComponentFieldsJson(const Component& c) {
    const TypeInfo* info = InfoOf(c);
    if (!info || !info->cast) return Json::object();
    // The field writers need a pointer to the described type, which can differ from the Component
    // address when a class has several bases. The const_cast is there because `cast` takes a
    // mutable pointer; the result is only handed on as const.
    const void* obj = info->cast(const_cast<Component*>(&c));
    if (!obj) return Json::object();
    return FieldsJson(*info, obj);
}

Json ObjectDetailJson(const GameObject& go) {
    Json j = Json::object();
    j["name"] = go.name;
    j["path"] = go.Path();
    j["active"] = go.activeSelf();
    j["activeInHierarchy"] = go.activeInHierarchy();
    Json comps = Json::array();
    for (const auto& c : go.components()) {
        if (c->destroyed()) continue;
        Json cj = Json::object();
        cj["type"] = c->TypeName();
        // Only behaviours carry this flag, so a missing key means the component has none, not that
        // it is off.
        if (const auto* b = dynamic_cast<const Behaviour*>(c.get())) cj["enabled"] = b->enabled();
        cj["fields"] = ComponentFieldsJson(*c);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    // What only drawing shows.
    if (auto* rt = dynamic_cast<const RectTransform*>(&go.transform())) {
        Rect r = rt->WorldRect();
        j["screenRect"] = Json::array({r.x, r.y, r.width, r.height});
    }
    if (auto* t = go.GetComponent<Text>()) j["text"] = t->text();
    // An image without a sprite gives null; an object without an image has no such key.
    if (auto* i = go.GetComponent<Image>())
        j["image"] = i->sprite() ? Json(i->sprite()->name) : Json(nullptr);
    if (auto* b = go.GetComponent<Button>()) j["interactable"] = b->interactable;
    return j;
}

// An asset without a type description still prints, with a null type and empty fields.
Json DataAssetJson(const DataAsset& asset) {
    Json j = Json::object();
    j["name"] = asset.name;
    j["path"] = asset.path;
    j["type"] = asset.info ? Json(asset.info->name) : Json(nullptr);
    // Data asset records derive from DataAsset first, so the record starts at the asset.
    j["fields"] = asset.info ? FieldsJson(*asset.info, &asset) : Json::object();
    return j;
}

Json PrefsJson() {
    Json j = Json::object();
    // All() is sorted and has each key once, so entries are appended as they are: j[key] would search
    // the ordered object for the key each time, quadratic in the number of keys.
    auto& entries = static_cast<Json::object_t::Container&>(j.get_ref<Json::object_t&>());
    const std::vector<Prefs::Entry> all = Prefs::All();
    entries.reserve(all.size());
    // Appending skips the check for an existing key, so a key listed twice would be printed twice.
    for (const Prefs::Entry& e : all) entries.emplace_back(e.key, PrefValue(e));
    return j;
}

// Indent -1 selects the compact form; line breaks inside texts are escaped, so the result stays on
// one line.
std::string JsonLine(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace plumage
