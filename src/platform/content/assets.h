#pragma once
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/content/codec.h"
#include "platform/content/data_asset.h"

namespace plumage {

// A file asset type names its kind the way records name their type,
// `static constexpr const char* kAssetKind = "texture";`, and is written "texture:ui/button".
// The library that reads the files registers the kind's loader with its types.
template <typename T>
concept FileAsset = requires {
    { T::kAssetKind } -> std::convertible_to<const char*>;
};

// Assets by content-relative name, loaded once per run and shared.
class Assets {
   public:
    // Loaders never return null: a missing file gets a logged error and a visible placeholder.
    using Loader = std::function<std::shared_ptr<void>(std::string_view relativePath)>;
    static void SetLoader(std::string_view kind, Loader load);
    template <FileAsset T>
    static void SetLoader(std::shared_ptr<T> (*load)(std::string_view)) {
        SetLoader(T::kAssetKind,
                  [load](std::string_view p) { return std::static_pointer_cast<void>(load(p)); });
    }

    // "kind:path", loaded once; throws std::logic_error when no loader of the kind is registered.
    template <FileAsset T>
    static std::shared_ptr<T> Get(std::string_view path) {
        return std::static_pointer_cast<T>(Get(T::kAssetKind, path));
    }
    static std::shared_ptr<void> Get(std::string_view kind, std::string_view path);

    // Data assets ("data:categories/dresses"); throws ContentError for a bad file.
    static std::shared_ptr<DataAsset> Data(std::string_view path);
    template <typename T>
    static std::shared_ptr<T> Data(std::string_view path) {
        auto any = Data(path);
        auto typed = std::dynamic_pointer_cast<T>(any);
        if (!typed)
            throw ContentError("data/" + std::string(path) + ".json", "type",
                               "is a " + TypeNameOf(*any) + ", expected a " + T::kTypeName);
        return typed;
    }
    // A loaded data asset by its name or path, or nullptr (automation's print).
    static std::shared_ptr<DataAsset> FindLoadedData(std::string_view nameOrPath);
    // The data asset loaded at exactly this path, or nullptr; never reads a file.
    static std::shared_ptr<DataAsset> LoadedData(std::string_view path);
    // Changes whenever a data asset is loaded or the assets are cleared (item handles follow it).
    static uint64_t DataGeneration();

    // "kind:path" of a loaded asset, for dumps; empty when unknown.
    static std::string NameOf(const void* asset);
    static void Clear();

   private:
    static std::shared_ptr<void> Lookup(const std::string& key);
    static void Remember(const std::string& key, std::shared_ptr<void> asset);
    static std::string TypeNameOf(const DataAsset& a);
};

namespace detail {
std::string AssetPathFromReference(const Json& j, ReadContext& ctx, std::string_view kind);
}

// Data asset fields: "data:categories/dresses".
template <typename T>
struct Codec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<DataAsset, T>>> {
    static void Read(std::shared_ptr<T>& out, const Json& j, ReadContext& ctx) {
        out.reset();
        if (j.is_null()) return;
        std::string path = detail::AssetPathFromReference(j, ctx, "data");
        try {
            out = Assets::Data<T>(path);
        } catch (const ContentError& e) {
            ctx.Fail(std::string("data asset \"") + path + "\": " + e.what());
        }
    }
    static Json Write(const std::shared_ptr<T>& v) {
        if (!v) return nullptr;
        return "data:" + v->path;
    }
};

// File assets (textures, sprites, materials, clips): "kind:path".
template <typename T>
struct Codec<std::shared_ptr<T>, std::enable_if_t<FileAsset<T>>> {
    static void Read(std::shared_ptr<T>& out, const Json& j, ReadContext& ctx) {
        out.reset();
        if (j.is_null()) return;
        out = Assets::Get<T>(detail::AssetPathFromReference(j, ctx, T::kAssetKind));
    }
    static Json Write(const std::shared_ptr<T>& v) {
        if (!v) return nullptr;
        std::string n = Assets::NameOf(v.get());
        return n.empty() ? Json("(made at run time)") : Json(n);
    }
};

}  // namespace plumage
