#include "platform/content/assets.h"

#include <map>
#include <stdexcept>

#include "platform/content/content.h"
#include "platform/content/fields.h"

namespace plumage {
namespace {

struct AssetState {
    std::map<std::string, std::shared_ptr<void>, std::less<>> byKey;
    std::map<const void*, std::string> names;
    std::map<std::string, std::shared_ptr<DataAsset>, std::less<>> data;
    uint64_t dataGeneration = 1;
};

// Kept across Clear, as the type registry is.
std::map<std::string, Assets::Loader, std::less<>>& Loaders() {
    static std::map<std::string, Assets::Loader, std::less<>> loaders;
    return loaders;
}

AssetState& S() {
    static AssetState s;
    return s;
}

}  // namespace

namespace detail {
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

void Assets::SetLoader(std::string_view kind, Loader load) { Loaders()[std::string(kind)] = std::move(load); }

std::shared_ptr<void> Assets::Get(std::string_view kind, std::string_view path) {
    const std::string key = std::string(kind) + ":" + std::string(path);
    if (auto found = Lookup(key)) return found;
    auto loader = Loaders().find(kind);
    if (loader == Loaders().end())
        throw std::logic_error("no loader for \"" + key + "\": the library of " + std::string(kind) +
                               " assets registers it with its types");
    std::shared_ptr<void> loaded = loader->second(path);
    if (loaded) Remember(key, loaded);
    return loaded;
}

std::shared_ptr<void> Assets::Lookup(const std::string& key) {
    auto it = S().byKey.find(key);
    return it == S().byKey.end() ? nullptr : it->second;
}

void Assets::Remember(const std::string& key, std::shared_ptr<void> asset) {
    S().names[asset.get()] = key;
    S().byKey[key] = std::move(asset);
}

std::string Assets::NameOf(const void* asset) {
    auto it = S().names.find(asset);
    return it == S().names.end() ? std::string() : it->second;
}

std::string Assets::TypeNameOf(const DataAsset& a) {
    return a.info ? a.info->name : std::string("data asset");
}

std::shared_ptr<DataAsset> Assets::Data(std::string_view path) {
    auto& cache = S().data;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    const std::string display = "data/" + std::string(path) + ".json";
    if (!Content::IsSafeRelative(path))
        throw ContentError(display, "", "asset name leaves the content folder");
    Json j = Content::ReadJson(Content::PathOf(display), display);
    ReadContext ctx(display);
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
            if (it.key() == "type") continue;
            const FieldInfo* f = info->FindField(it.key());
            if (!f) ctx.Fail("unknown field \"" + it.key() + "\" of " + typeName);
            f->read(raw, it.value(), ctx);
        }
    });
    asset->info = info;
    asset->path = std::string(path);
    auto slash = asset->path.rfind('/');
    asset->name = slash == std::string::npos ? asset->path : asset->path.substr(slash + 1);
    asset->OnLoaded();
    cache[std::string(path)] = asset;
    ++S().dataGeneration;
    S().names[asset.get()] = "data:" + asset->path;
    return asset;
}

std::shared_ptr<DataAsset> Assets::FindLoadedData(std::string_view nameOrPath) {
    for (auto& [path, a] : S().data)
        if (path == nameOrPath || a->name == nameOrPath) return a;
    return nullptr;
}

std::shared_ptr<DataAsset> Assets::LoadedData(std::string_view path) {
    auto it = S().data.find(path);
    return it == S().data.end() ? nullptr : it->second;
}

uint64_t Assets::DataGeneration() { return S().dataGeneration; }

void Assets::Clear() {
    ++S().dataGeneration;
    S().byKey.clear();
    S().names.clear();
    S().data.clear();
}

}  // namespace plumage
