/*
 * Loads assets once and hands out shared pointers to them. File assets go through Get, which asks
 * the cache under "kind:path" and then the loader registered for the kind, so SetLoader must come
 * first. Data assets go through Data, which builds an object from a JSON file under data/ with the
 * fields its type describes. Both record the asset's address so that NameOf can turn a pointer
 * back into its key. Clear empties these tables but leaves the loaders registered.
 */
#include "platform/content/assets.h"

#include <map>
#include <stdexcept>

#include "platform/content/content.h"
#include "platform/content/fields.h"

namespace plumage {
namespace {

// A loaded file asset: held for the run, or only seen while others hold it.
struct Loaded {
    // Null for AssetLife::WhileUsed; then only the weak pointer is left and the asset goes with
    // its last outside user.
    std::shared_ptr<void> held;
    std::weak_ptr<void> seen;
};

struct Name {
    std::string key;
    std::weak_ptr<void> asset;  // a name outlives its asset only until the address is used again
};

struct AssetState {
    std::map<std::string, Loaded, std::less<>> byKey;
    std::map<const void*, Name> names;
    std::map<std::string, std::shared_ptr<DataAsset>, std::less<>> data;
    // Raised on each data asset load and on Clear, so an unchanged number means the set of loaded
    // data assets is unchanged.
    uint64_t dataGeneration = 1;
};

struct KindLoader {
    Assets::Loader load;
    AssetLife life = AssetLife::Run;
};

// Kept across Clear, as the type registry is.
std::map<std::string, KindLoader, std::less<>>& Loaders() {
    static std::map<std::string, KindLoader, std::less<>> loaders;
    return loaders;
}

AssetState& AssetTable() {
    static AssetState s;
    return s;
}

}  // namespace

namespace detail {
// With kind "sprite", "sprite:ui/button" gives "ui/button".
std::string AssetPathFromReference(const Json& j, ReadContext& ctx, std::string_view kind) {
    if (!j.is_string()) ctx.Fail("expected an asset name \"" + std::string(kind) + ":path\"");
    std::string s = j.get<std::string>();
    std::string prefix = std::string(kind) + ":";
    if (s.rfind(prefix, 0) != 0)
        ctx.Fail("expected an asset name \"" + prefix + "path\", found \"" + s + "\"");
    std::string path = s.substr(prefix.size());
    if (!Content::IsSafeRelative(path)) ctx.Fail("asset name \"" + s + "\" leaves the content folder");
    return path;
}
}  // namespace detail

void Assets::SetLoader(std::string_view kind, Loader load, AssetLife life) {
    Loaders()[std::string(kind)] = {std::move(load), life};
}

std::shared_ptr<void> Assets::Get(std::string_view kind, std::string_view path) {
    const std::string key = std::string(kind) + ":" + std::string(path);
    if (auto found = Lookup(key)) return found;
    auto loader = Loaders().find(kind);
    if (loader == Loaders().end())
        throw std::logic_error("no loader for \"" + key + "\": the library of " + std::string(kind) +
                               " assets registers it with its types");
    std::shared_ptr<void> loaded = loader->second.load(path);
    // A null result is not remembered, so the next Get runs the loader again.
    if (loaded) Remember(key, loaded, loader->second.life);
    return loaded;
}

bool Assets::IsLoaded(std::string_view kind, std::string_view path) {
    return Lookup(std::string(kind) + ":" + std::string(path)) != nullptr;
}

std::shared_ptr<void> Assets::Lookup(const std::string& key) {
    auto it = AssetTable().byKey.find(key);
    if (it == AssetTable().byKey.end()) return nullptr;
    // lock() gives null once the last user is gone, which makes Get load the asset anew.
    return it->second.held ? it->second.held : it->second.seen.lock();
}

void Assets::Remember(const std::string& key, const std::shared_ptr<void>& asset, AssetLife life) {
    // Entries of assets gone since go first, so a run that wears everything keeps no trail of them.
    if (life == AssetLife::WhileUsed) {
        std::erase_if(AssetTable().byKey,
                      [](const auto& kv) { return !kv.second.held && kv.second.seen.expired(); });
        std::erase_if(AssetTable().names, [](const auto& kv) { return kv.second.asset.expired(); });
    }
    // Overwrites the entry of an earlier asset that lived at the same address.
    AssetTable().names[asset.get()] = {key, asset};
    AssetTable().byKey[key] = {life == AssetLife::Run ? asset : nullptr, asset};
}

std::string Assets::NameOf(const void* asset) {
    auto it = AssetTable().names.find(asset);
    // The address may belong to something else once the asset has expired, so a stale entry gives
    // no name.
    if (it == AssetTable().names.end() || it->second.asset.expired()) return std::string();
    return it->second.key;
}

std::string Assets::TypeNameOf(const DataAsset& a) {
    return a.info ? a.info->name : std::string("data asset");
}

std::shared_ptr<DataAsset> Assets::Data(std::string_view path) {
    auto& cache = AssetTable().data;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    const std::string display = "data/" + std::string(path) + ".json";
    if (!Content::IsSafeRelative(path))
        throw ContentError(display, "", "asset name leaves the content folder");
    Json j = Content::ReadJson(Content::PathOf(display), display);
    ReadContext ctx(display);
    // The asset stays cached until Clear, apart from any scene's objects, so its fields may not
    // refer to them.
    ctx.allowSceneReferences = false;
    if (!j.is_object()) ctx.Fail("a data asset must be a JSON object");
    if (!j.contains("type") || !j["type"].is_string()) ctx.Fail("a data asset needs \"type\"");
    const std::string typeName = j["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
    if (!info || !info->createDataAsset) {
        ReadContext::Scope s(ctx, "type");
        ctx.Fail("\"" + typeName + "\" is not a kind of data asset");
    }
    std::shared_ptr<DataAsset> asset = info->createDataAsset();
    void* raw = info->castDataAsset(asset.get());
    ctx.Guard([&] {
        for (auto it = j.begin(); it != j.end(); ++it) {
            // Already used above to pick the type; the other keys must all be fields of it.
            if (it.key() == "type") continue;
            const FieldInfo* f = info->FindField(it.key());
            if (!f) ctx.Fail("unknown field \"" + it.key() + "\" of " + typeName);
            f->read(raw, it.value(), ctx);
        }
    });
    // Set before OnLoaded, which can then rely on type, path and name.
    asset->info = info;
    asset->path = std::string(path);
    auto slash = asset->path.rfind('/');
    // "events/LipsDone" is named "LipsDone"; a path without a slash is its own name.
    asset->name = slash == std::string::npos ? asset->path : asset->path.substr(slash + 1);
    asset->OnLoaded();
    // Cached only now, so a file that fails to read leaves no half-filled asset behind.
    cache[std::string(path)] = asset;
    ++AssetTable().dataGeneration;
    AssetTable().names[asset.get()] = {"data:" + asset->path, asset};
    return asset;
}

std::shared_ptr<DataAsset> Assets::FindLoadedData(std::string_view nameOrPath) {
    // Goes in path order and takes the first match, so of "a/Done" and "b/Done" the name Done
    // finds a/Done.
    for (auto& [path, a] : AssetTable().data)
        if (path == nameOrPath || a->name == nameOrPath) return a;
    return nullptr;
}

std::shared_ptr<DataAsset> Assets::LoadedData(std::string_view path) {
    auto it = AssetTable().data.find(path);
    return it == AssetTable().data.end() ? nullptr : it->second;
}

uint64_t Assets::DataGeneration() { return AssetTable().dataGeneration; }

void Assets::Clear() {
    // Counted on rather than reset, so a number seen before Clear does not come back.
    ++AssetTable().dataGeneration;
    AssetTable().byKey.clear();
    AssetTable().names.clear();
    AssetTable().data.clear();
}

}  // namespace plumage
