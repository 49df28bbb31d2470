/*
 * Turns asset paths into textures, sprites, materials and fonts, and hands the loading functions
 * to Assets. A sprite starts as a whole texture obtained through Assets and then takes its border
 * and pivot from a table shared by the sprites. Mistakes in that table or in a material file are
 * logged, and the asset is still returned in a usable default form, so one bad entry does not stop
 * the rest from loading.
 */
#include "platform/assets/asset_loaders.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/base/log.h"
#include "platform/content/assets.h"
#include "platform/content/codec.h"
#include "platform/content/content.h"
#include "platform/content/read_context.h"
#include "platform/render/font.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace plumage {
namespace {

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Borders and pivots of the baked pictures, read once per content folder.
const Json& SpriteTable() {
    static std::filesystem::path readFrom;
    static Json table;
    const std::string display = "art/sprites.json";
    std::filesystem::path file = Content::PathOf(display);
    // The path is the cache key: a change of content folder changes it and causes a fresh read. It
    // is remembered before the read, so a missing or broken file is not tried again on each
    // sprite.
    if (file == readFrom) return table;
    readFrom = file;
    // Cleared first, so entries from the previous folder do not survive when the new file is
    // missing or broken.
    table = Json::object();
    if (!std::filesystem::exists(file)) return table;
    try {
        Json j = Content::ReadJson(file, display);
        if (!j.is_object())
            ReadContext(display).Fail("the sprite table is an object {\"name\": {\"border\", \"pivot\"}}");
        table = std::move(j);
    } catch (const std::exception& e) {
        // The rfind call at position 0 tests whether the message already starts with the file
        // name, which would otherwise appear twice.
        Log::Error(std::string(e.what()).rfind(display, 0) == 0 ? e.what() : display + ": " + e.what());
    }
    return table;
}

std::shared_ptr<Texture> LoadTexture(std::string_view path) {
    auto t = Texture::Load(Content::PathOf("art/" + std::string(path) + ".png"));
    if (t) t->name = std::string(path);
    return t;
}

std::shared_ptr<Sprite> LoadSprite(std::string_view path) {
    auto sprite = std::make_shared<Sprite>(Sprite::FromTexture(Assets::Get<Texture>(path)));
    sprite->name = std::string(path);
    const Json& table = SpriteTable();
    auto it = table.find(std::string(path));
    if (it == table.end()) return sprite;
    ReadContext ctx("art/sprites.json");
    ReadContext::Scope s(ctx, std::string(path));
    try {
        if (!it->is_object()) ctx.Fail("a sprite's entry is an object {\"border\", \"pivot\"}");
        if (it->contains("border")) {
            ReadContext::Scope sb(ctx, "border");
            float b[4];
            ReadFloats(b, 4, (*it)["border"], ctx, "[left, bottom, right, top]");
            // A border past the picture would slice outside it (a placeholder has been reported already).
            const Rect& r = sprite->rect;
            // Left and right share the width, bottom and top the height: on a picture 100 wide, 60
            // and 50 add up to 110 and do not fit.
            const bool fits = b[0] + b[2] <= r.width && b[1] + b[3] <= r.height;
            if (b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0 ||
                (!fits && sprite->texture && !sprite->texture->isPlaceholder()))
                ctx.Fail("[" + Num(b[0]) + ", " + Num(b[1]) + ", " + Num(b[2]) + ", " + Num(b[3]) +
                         "] does not fit the " + Num(r.width) + " x " + Num(r.height) + " picture");
            // Set only after the checks, so a refused border leaves the sprite's default. The
            // failure also skips the pivot below.
            sprite->border = {b[0], b[1], b[2], b[3]};
        }
        if (it->contains("pivot")) Codec<Vector2>::Read(sprite->pivot, (*it)["pivot"], ctx);
    } catch (const ContentError& e) {
        Log::Error(e.what());
    } catch (const std::exception& e) {
        Log::Error("art/sprites.json: at " + std::string(path) + ": " + e.what());
    }
    return sprite;
}

std::shared_ptr<Material> LoadMaterial(std::string_view path) {
    auto m = std::make_shared<Material>();
    m->name = std::string(path);
    const std::string display = "materials/" + std::string(path) + ".json";
    try {
        Json j = Content::ReadJson(Content::PathOf(display), display);
        ReadContext ctx(display);
        if (!j.is_object()) ctx.Fail("a material is an object {\"texture\", \"color\"}");
        if (j.contains("texture") && !j["texture"].is_null()) {
            ReadContext::Scope s(ctx, "texture");
            // The reference is checked now; the picture is read when the material is first drawn.
            std::string texture = detail::AssetPathFromReference(j["texture"], ctx, Texture::kAssetKind);
            // The path is captured by value because the function runs after this loader has
            // returned.
            m->SetMainTextureSource([texture] { return Assets::Get<Texture>(texture); });
        }
        if (j.contains("color")) {
            ReadContext::Scope s(ctx, "color");
            Codec<Color>::Read(m->color, j["color"], ctx);
        }
    } catch (const std::exception& e) {
        const std::string what = e.what();
        Log::Error(what.rfind(display, 0) == 0 ? what : display + ": " + what);
        // Reached by a failure anywhere in the file, the colour included, so a faulty material
        // shows the placeholder even if its texture reference was good.
        m->SetMainTexture(Texture::Placeholder(std::string(path)));
    }
    return m;
}

std::shared_ptr<Font> LoadFont(std::string_view path) {
    auto f = Font::Load(Content::PathOf("fonts/" + std::string(path) + ".ttf"));
    if (f) f->name = std::string(path);
    return f;
}

}  // namespace

void RegisterAssetLoaders() {
    // Pictures go when nothing shows them (a scene left, a garment taken off) and are read again.
    Assets::SetLoader(LoadTexture, AssetLife::WhileUsed);
    // A sprite has the same life as the texture it is cut from; materials and fonts below take the
    // default of SetLoader.
    Assets::SetLoader(LoadSprite, AssetLife::WhileUsed);
    Assets::SetLoader(LoadMaterial);
    Assets::SetLoader(LoadFont);
}

}  // namespace plumage
