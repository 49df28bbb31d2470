/*
 * Turns content JSON into detached object trees, keeps each loaded template tree in a cache and
 * deep-copies trees. Build makes a new object or clones a template, then ApplyOverrides lays the
 * JSON keys over it and calls Build again for the children. A template use goes through ShapeOf,
 * which runs the same Build on the template's file under a context of its own. Depth, object count
 * and deferred references travel in the ReadContext; BuildScene and ShapeOf resolve the references
 * once the whole tree stands.
 */
#include "platform/content/object_loader.h"

#include <algorithm>
#include <map>

#include "platform/content/assets.h"
#include "platform/content/codec.h"
#include "platform/content/content.h"
#include "platform/content/document_cache.h"
#include "platform/content/fields.h"
#include "platform/object/rect_transform.h"
#include "platform/object/world.h"

namespace plumage {
namespace {

// `obj` must point at exactly the type `info` describes, because the field readers take a bare
// void*. Fields the JSON does not name keep their values, which is what lets an override change a
// single field of a cloned component.
void ReadFieldsInto(void* obj, const TypeInfo& info, const Json& j, ReadContext& ctx, bool skipType) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (skipType && (it.key() == "type" || it.key() == "enabled")) continue;
        const FieldInfo* f = info.FindField(it.key());
        if (!f) ctx.Fail("unknown field \"" + it.key() + "\" of " + info.name);
        f->read(obj, it.value(), ctx);
    }
}

// Shorthand keys are first rewritten into `rest` under their field names, then read like plain
// fields: "anchor": A becomes "anchorMin": A and "anchorMax": A. On a transform that is not a
// RectTransform nothing is rewritten, so such a key must be a field of its own or the read fails.
void ReadTransform(GameObject& go, const Json& j, ReadContext& ctx) {
    Transform& t = go.transform();
    const TypeInfo* info = TypeRegistry::Instance().Find(std::type_index(typeid(t)));
    if (!j.is_object()) ctx.Fail("expected an object");
    auto* rt = dynamic_cast<RectTransform*>(&t);
    Json rest = Json::object();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        // Fill runs during the loop, before `rest` is read, so explicit fields override what it
        // sets wherever they stand in the file.
        if (rt && k == "fill") {
            bool fill = false;
            Codec<bool>::Read(fill, it.value(), ctx);
            if (fill) rt->Fill();
        } else if (rt && (k == "offsetMin" || k == "offsetMax")) {
            continue;  // applied after anchors and size
        } else if (rt && k == "size") {
            rest["sizeDelta"] = it.value();
        } else if (rt && k == "pos") {
            rest["anchoredPosition"] = it.value();
        } else if (rt && k == "anchor") {
            rest["anchorMin"] = it.value();
            rest["anchorMax"] = it.value();
        } else {
            rest[k] = it.value();
        }
    }
    ReadFieldsInto(&t, *info, rest, ctx, false);
    if (rt && j.contains("offsetMin")) {
        Vector2 v;
        ReadContext::Scope s(ctx, "offsetMin");
        Codec<Vector2>::Read(v, j["offsetMin"], ctx);
        rt->SetOffsetMin(v);
    }
    // The minimum offset goes in before the maximum, whatever their order in the file.
    if (rt && j.contains("offsetMax")) {
        Vector2 v;
        ReadContext::Scope s(ctx, "offsetMax");
        Codec<Vector2>::Read(v, j["offsetMax"], ctx);
        rt->SetOffsetMax(v);
    }
}

// The object's live component of the described type (a derived type too), for merging overrides.
Component* ComponentOfType(const GameObject& go, const TypeInfo& info) {
    // The first match in component order wins, so of two components of one type the overrides
    // reach only the first.
    for (auto& c : go.components())
        if (!c->destroyed() && info.cast(c.get())) return c.get();
    return nullptr;
}

// With `mayMerge` the entry changes a component the object already has and adds one only when
// there is no match. Two entries of the same type under a template use therefore both land on one
// component, while in a plain object they make two.
void ReadComponent(GameObject& go, const Json& j, ReadContext& ctx, bool mayMerge) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        ctx.Fail("a component is an object with \"type\"");
    const std::string type = j["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    // A type that is described but has no `create` is refused too, even where a merge would not
    // need to create it.
    if (!info || !info->create) ctx.Fail("unknown component type \"" + type + "\"");
    Component* target = nullptr;
    if (mayMerge) target = ComponentOfType(go, *info);
    if (!target) target = go.AddComponent(info->create());
    // The target may be of a derived type, so the cast gives the address of the described part
    // that the field readers expect.
    void* obj = info->cast(target);
    ReadFieldsInto(obj, *info, j, ctx, true);
    // The flag belongs to Behaviour and not to the described fields, which is why ReadFieldsInto
    // skips the key and it is applied here, after the fields.
    if (j.contains("enabled")) {
        auto* b = dynamic_cast<Behaviour*>(target);
        if (!b) ctx.Fail(type + " has no enabled flag");
        bool enabled = true;
        ReadContext::Scope s(ctx, "enabled");
        Codec<bool>::Read(enabled, j["enabled"], ctx);
        b->SetEnabled(enabled);
    }
}

void CheckKeys(const Json& j, ReadContext& ctx, bool isTemplateUse) {
    static const char* known[] = {"name",       "active",   "transform", "rect",
                                  "components", "children", "template",  "set"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) ctx.Fail("unknown key \"" + it.key() + "\" of an object");
        if (!isTemplateUse && it.key() == "set") ctx.Fail("\"set\" is only for template uses");
    }
}

}  // namespace

// Absent keys leave the object as it is. "set" comes last, so its paths are looked up after this
// use's own components and children have been added.
void ObjectLoader::ApplyOverrides(GameObject& go, const Json& j, ReadContext& ctx, bool rectParent) {
    if (j.contains("name")) {
        ReadContext::Scope s(ctx, "name");
        Codec<std::string>::Read(go.name, j["name"], ctx);
    }
    if (j.contains("active")) {
        bool a = true;
        ReadContext::Scope s(ctx, "active");
        Codec<bool>::Read(a, j["active"], ctx);
        go.SetActive(a);
    }
    // Both keys write to the one transform the object was created with. If both are present,
    // "rect" is applied second and wins on shared fields.
    for (const char* key : {"transform", "rect"})
        if (j.contains(key)) {
            ReadContext::Scope s(ctx, key);
            ReadTransform(go, j[key], ctx);
        }
    if (j.contains("components")) {
        ReadContext::Scope s(ctx, "components");
        const Json& comps = j["components"];
        if (!comps.is_array()) ctx.Fail("expected a list of components");
        for (size_t i = 0; i < comps.size(); ++i) {
            ReadContext::Scope si(ctx, "[" + std::to_string(i) + "]");
            // Only the presence of "template" counts here, not its value; the "set" branch below
            // relies on that.
            ReadComponent(go, comps[i], ctx, j.contains("template"));
        }
    }
    if (j.contains("children")) {
        ReadContext::Scope s(ctx, "children");
        const Json& kids = j["children"];
        if (!kids.is_array()) ctx.Fail("expected a list of objects");
        // Asked of the actual transform, not of the JSON: a cloned template can carry a
        // RectTransform without this use having a "rect" key.
        bool rect = dynamic_cast<RectTransform*>(&go.transform()) != nullptr;
        for (size_t i = 0; i < kids.size(); ++i) {
            ReadContext::Scope si(ctx, "[" + std::to_string(i) + "]");
            go.AddChild(Build(kids[i], ctx, rect));
        }
    }
    if (j.contains("set")) {
        ReadContext::Scope s(ctx, "set");
        const Json& set = j["set"];
        if (!set.is_object()) ctx.Fail("expected {\"Child/Path\": {overrides}}");
        for (auto it = set.begin(); it != set.end(); ++it) {
            ReadContext::Scope si(ctx, it.key());
            GameObject* child = go.Find(it.key());
            if (!child) ctx.Fail("the template has no child \"" + it.key() + "\"");
            if (!it.value().is_object()) ctx.Fail("expected an object of overrides");
            // A copy, because the marker must not end up in the source document.
            Json o = it.value();
            o["template"] = true;  // merge components by type, as a template use does
            // Children added here sit below the named child, not below this object.
            const int below = 1 + static_cast<int>(std::count(it.key().begin(), it.key().end(), '/'));
            // For "A/B" there is one slash, so `below` is 2: with this object at level 5 the named
            // child is at level 7, and a child added to it is built as level 8.
            ctx.depth += below;
            ApplyOverrides(*child, o, ctx, rectParent);
            ctx.depth -= below;
        }
    }
}

std::unique_ptr<GameObject> ObjectLoader::Build(const Json& j, ReadContext& ctx, bool rectParent) {
    if (!j.is_object()) ctx.Fail("an object must be a JSON object");
    // Checked before going deeper, so a hostile file cannot run the loader out of stack.
    if (ctx.depth >= kMaxDepth) ctx.Fail("objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
    // The destructor takes the level back on each way out, exceptions included. A root enters at
    // depth 0 and becomes level 1, so 256 nested levels pass and the 257th is refused.
    struct Deeper {
        int& depth;
        explicit Deeper(int& d) : depth(++d) {}
        ~Deeper() { --depth; }
    } deeper(ctx.depth);
    std::unique_ptr<GameObject> go;
    size_t made = 1;
    if (j.contains("template")) {
        CheckKeys(j, ctx, true);
        ReadContext::Scope s(ctx, "template");
        // A bare "ui/PopUps" becomes "template:ui/PopUps" first; prefixed strings and values that
        // are not strings go on unchanged for the path function to judge.
        std::string path = detail::AssetPathFromReference(
            j["template"].is_string() && j["template"].get<std::string>().rfind("template:", 0) != 0
                ? Json("template:" + j["template"].get<std::string>())
                : j["template"],
            ctx, "template");
        const Templates::Shape* shape = nullptr;
        try {
            shape = &Templates::ShapeOf(path);
        } catch (const ContentError& e) {
            // The template's own message is wrapped, so the error names the place of the use as
            // well as the trouble inside the template.
            ctx.Fail(std::string("template \"") + path + "\": " + e.what());
        }
        // Clone does not pass through Build, so the depth of the copied levels must be checked
        // here. The 1 is taken off because this object is also the template's top level: at level
        // 250 a height of 7 gives 256 and passes, a height of 8 fails.
        if (ctx.depth - 1 + shape->height > kMaxDepth)
            ctx.Fail("template \"" + path + "\" (" + std::to_string(shape->height) +
                     " levels) makes objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
        made = shape->count;
        // Counted before cloning, so a file over the limit fails without making the copy.
        CountObjects(ctx, made);
        go = Clone(*shape->root);
    } else {
        CheckKeys(j, ctx, false);
        CountObjects(ctx, made);
        // The kind of transform is fixed at creation. For a template use the template's root
        // decides it, and `rectParent` does not change that.
        bool rect = rectParent || j.contains("rect");
        go = std::make_unique<GameObject>("GameObject", rect);
    }
    ApplyOverrides(*go, j, ctx, rectParent);
    return go;
}

std::string ObjectLoader::SceneFile(const std::string& name) { return "scenes/" + name + ".json"; }

// The total belongs to one context, hence to one file, and a template's full count is charged at
// each use: a template of 200 objects used three times adds 600. Exactly 50000 passes.
void ObjectLoader::CountObjects(ReadContext& ctx, size_t added) {
    ctx.objectCount += added;
    if (ctx.objectCount > kMaxObjects)
        ctx.Fail("the file makes more than " + std::to_string(kMaxObjects) + " objects (templates included)");
}

std::filesystem::path ObjectLoader::ScenePath(const std::string& name) {
    return Content::PathOf(SceneFile(name));
}

// `name` becomes the scene's name, while `display` serves the messages. References wait until all
// roots are built, so one root may refer to a later one. If anything throws, the half-built scene
// is destroyed with its unique_ptr.
std::unique_ptr<Scene> ObjectLoader::BuildScene(const std::string& name, const Json& doc,
                                                const std::string& display) {
    ReadContext ctx(display);
    if (!doc.is_object() || !doc.contains("roots") || !doc["roots"].is_array())
        ctx.Fail("a scene is an object with a list \"roots\"");
    auto scene = std::make_unique<Scene>(name);
    {
        ReadContext::Scope s(ctx, "roots");
        const Json& roots = doc["roots"];
        ctx.Guard([&] {
            for (size_t i = 0; i < roots.size(); ++i) {
                ReadContext::Scope si(ctx, "[" + std::to_string(i) + "]");
                scene->AddRoot(Build(roots[i], ctx));
            }
        });
    }
    Scene* sp = scene.get();
    ctx.Guard([&] { ctx.ResolveReferences([sp](std::string_view path) { return sp->FindPath(path); }); });
    return scene;
}

std::unique_ptr<Scene> ObjectLoader::LoadScene(const std::string& name) {
    const std::string display = SceneFile(name);
    // The name is checked before a path is made from it.
    if (!Content::IsSafeRelative(name)) throw ContentError(display, "", "not a scene name");
    return BuildScene(name, *DocumentCache::Read(ScenePath(name), display), display);
}

// ---- templates

namespace {

// References handed out by ShapeOf stay valid while other templates are added, because map nodes
// do not move. The transparent comparison lets a string_view be looked up without making a string.
std::map<std::string, Templates::Shape, std::less<>>& TemplateCache() {
    static std::map<std::string, Templates::Shape, std::less<>> cache;
    return cache;
}

// Templates being built right now, outermost first: a use of one of them is a cycle.
std::vector<std::string>& InProgress() {
    static std::vector<std::string> paths;
    return paths;
}

// A leaf has height 1; a root with a child and a grandchild has 3.
int HeightOf(const GameObject& go) {
    int below = 0;
    for (auto& child : go.children()) below = std::max(below, HeightOf(*child));
    return below + 1;
}

}  // namespace

const GameObject& Templates::Get(std::string_view path) { return *ShapeOf(path).root; }

// The result is stored only after both building and resolving succeed, so a template that failed
// is read again at its next use. The returned reference lives until Clear.
const Templates::Shape& Templates::ShapeOf(std::string_view path) {
    auto& cache = TemplateCache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    const std::string display = "templates/" + std::string(path) + ".json";
    if (!Content::IsSafeRelative(path))
        throw ContentError(display, "", "template name leaves the content folder");
    auto& busy = InProgress();
    // If "a" uses "b" and "b" uses "a", the list holds a, b when "a" is asked for again, and the
    // message reads "a -> b -> a". Templates outside the loop are left out of the chain.
    if (auto first = std::find(busy.begin(), busy.end(), path); first != busy.end()) {
        std::string chain;
        for (auto it = first; it != busy.end(); ++it) chain += *it + " -> ";
        throw ContentError(display, "", "templates use each other in a cycle: " + chain + std::string(path));
    }
    busy.emplace_back(path);
    // Removes the path on success and on exceptions alike. Nested templates finish first, so the
    // last entry is this one.
    struct Done {
        ~Done() { InProgress().pop_back(); }
    } done;
    Json j = Content::ReadJson(Content::PathOf(display), display);
    // A fresh context starts depth and count at zero, so the stored shape does not depend on where
    // the template was first used.
    ReadContext ctx(display);
    auto root = ctx.Guard([&] { return ObjectLoader::Build(j, ctx, j.is_object() && j.contains("rect")); });
    GameObject* r = root.get();
    // Paths inside a template start at its root: "@Root/Child".
    ctx.Guard([&] {
        ctx.ResolveReferences([r](std::string_view p) -> GameObject* {
            size_t slash = p.find('/');
            // Without a slash substr(0, npos) is the whole path, so "Panel" names the root itself,
            // while "Panel/Title" looks for "Title" below it. The root's name is the one it has
            // after its "name" key was applied.
            if (p.substr(0, slash) != r->name) return nullptr;
            return slash == std::string_view::npos ? r : r->Find(p.substr(slash + 1));
        });
    });
    // `r` still points at the tree after `root` is moved, since moving the unique_ptr leaves the
    // object where it is.
    Shape shape{std::move(root), ctx.objectCount, HeightOf(*r)};
    return cache.emplace(std::string(path), std::move(shape)).first->second;
}

// Ends the life of every reference that Get and ShapeOf have returned.
void Templates::Clear() { TemplateCache().clear(); }

// ---- Instantiate

namespace {

// First pass of a clone: it builds the objects and components and records old-to-new addresses,
// but copies no described fields. A field may refer to an object further on in the tree, whose
// copy does not exist yet.
std::unique_ptr<GameObject> CloneTree(const GameObject& src, RemapTable& remap,
                                      std::vector<std::pair<const Component*, Component*>>& pairs) {
    bool rect = dynamic_cast<const RectTransform*>(&src.transform()) != nullptr;
    auto copy = std::make_unique<GameObject>(src.name, rect);
    copy->SetActive(src.activeSelf());
    remap[&src] = copy.get();
    for (size_t i = 0; i < src.components().size(); ++i) {
        const Component* c = src.components()[i].get();
        if (c->destroyed()) continue;
        Component* dst = nullptr;
        // Component 0 is the transform, which the GameObject constructor has already made; adding
        // another would be wrong.
        if (i == 0) {
            dst = &copy->transform();
        } else {
            const TypeInfo* info = TypeRegistry::Instance().Find(std::type_index(typeid(*c)));
            if (!info || !info->create) continue;  // made in code only; nothing describes it
            dst = copy->AddComponent(info->create());
            if (auto* sb = dynamic_cast<const Behaviour*>(c); sb && !sb->enabled())
                static_cast<Behaviour*>(dst)->SetEnabled(false);
        }
        remap[c] = dst;
        pairs.emplace_back(c, dst);
    }
    for (auto& child : src.children())
        if (!child->destroyed()) copy->AddChild(CloneTree(*child, remap, pairs));
    return copy;
}

}  // namespace

// Second pass: with `remap` complete, each field copy can turn a reference inside the original
// into one inside the copy, whichever comes first in the tree.
std::unique_ptr<GameObject> Clone(const GameObject& original) {
    RemapTable remap;
    std::vector<std::pair<const Component*, Component*>> pairs;
    auto copy = CloneTree(original, remap, pairs);
    for (auto& [src, dst] : pairs) {
        const TypeInfo* info = TypeRegistry::Instance().Find(std::type_index(typeid(*src)));
        // Other components enter `pairs` only with type info, but transforms are added without a
        // lookup.
        if (!info) continue;
        void* d = info->cast(dst);
        const void* s = info->cast(const_cast<Component*>(src));
        for (const FieldInfo& f : info->fields) f.copy(d, s, remap);
    }
    return copy;
}

// The copy has all its fields before it joins the parent, or the active scene when there is none.
// The returned pointer does not own the object.
GameObject* Instantiate(const GameObject& original, GameObject* parent) {
    auto copy = Clone(original);
    if (parent) return parent->AddChild(std::move(copy));
    return World::Instance().activeScene().AddRoot(std::move(copy));
}

}  // namespace plumage
