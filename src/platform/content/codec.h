/*
 * Converts single values between JSON and C++ types, with the compiler choosing a Codec
 * specialization by type. Read checks the JSON kind before converting and sends problems to
 * ctx.Fail, while Write gives the JSON form for dumps. Lists hand each element to its own type's
 * codec, so nesting needs no extra code. Scene references are the exception to reading in one
 * pass: they leave a callback with the context that fills the field later. Remap exists just for
 * types that can hold such references.
 */
#pragma once
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/math.h"
#include "platform/content/read_context.h"
#include "platform/content/type_info.h"
#include "platform/object/game_object.h"
#include "platform/object/ref.h"

namespace plumage {

template <typename T>
class Fields;

// How one C++ type is read from content, written for dumps and remapped by Instantiate.
template <typename T, typename = void>
struct Codec;

// The test is made at compile time: a type whose codec has no Remap is left untouched. The list
// codec has one, so references inside lists, and lists of lists, are reached too.
template <typename T>
void RemapValue(T& value, const RemapTable& remap) {
    if constexpr (requires { Codec<T>::Remap(value, remap); }) Codec<T>::Remap(value, remap);
}

namespace detail {
inline const char* JsonKind(const Json& j) { return j.type_name(); }
}  // namespace detail

template <>
struct Codec<bool> {
    // Strict: the numbers 0 and 1 and the text "true" do not count as booleans.
    static void Read(bool& out, const Json& j, ReadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail(std::string("expected true or false, found ") + detail::JsonKind(j));
        out = j.get<bool>();
    }
    static Json Write(bool v) { return v; }
};

template <typename T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(T& out, const Json& j, ReadContext& ctx) {
        if (!j.is_number_integer())
            ctx.Fail(std::string("expected a whole number, found ") + detail::JsonKind(j));
        // Above the largest long long it would wrap round to a negative number.
        if (j.is_number_unsigned() && j.get<unsigned long long>() > std::numeric_limits<long long>::max())
            ctx.Fail("number " + j.dump() + " is out of range");
        // Read at full width first so that the limits of T can be tested before narrowing. For an
        // 8-bit signed T, 200 fits a long long but is above 127, so it is reported and not wrapped
        // to -56.
        auto v = j.get<long long>();
        if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
            v > static_cast<long long>(std::numeric_limits<T>::max()))
            ctx.Fail("number " + std::to_string(v) + " is out of range");
        out = static_cast<T>(v);
    }
    static Json Write(T v) { return v; }
};

template <typename T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(T& out, const Json& j, ReadContext& ctx) {
        if (!j.is_number()) ctx.Fail(std::string("expected a number, found ") + detail::JsonKind(j));
        out = j.get<T>();
        // Tested after conversion because the range depends on T: 1e300 is fine for a double but
        // not for a float.
        if (!std::isfinite(out)) ctx.Fail("number " + j.dump() + " is out of range");
    }
    static Json Write(T v) { return v; }
};

// Enums are stored as their integer values.
template <typename T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
    // Goes through int, so whole-number and range checks are those of int. Whether the number
    // matches a named enumerator is not checked.
    static void Read(T& out, const Json& j, ReadContext& ctx) {
        int v = 0;
        Codec<int>::Read(v, j, ctx);
        out = static_cast<T>(v);
    }
    static Json Write(T v) { return static_cast<int>(v); }
};

template <>
struct Codec<std::string> {
    static void Read(std::string& out, const Json& j, ReadContext& ctx) {
        if (!j.is_string()) ctx.Fail(std::string("expected a text, found ") + detail::JsonKind(j));
        out = j.get<std::string>();
    }
    static Json Write(const std::string& v) { return v; }
};

// Fills count floats starting at out. The codecs below pass the address of a first member, so
// those types must keep their floats adjacent and in the order the JSON lists them.
void ReadFloats(float* out, int count, const Json& j, ReadContext& ctx, const char* what);

template <>
struct Codec<Vector2> {
    static void Read(Vector2& v, const Json& j, ReadContext& ctx) { ReadFloats(&v.x, 2, j, ctx, "[x, y]"); }
    static Json Write(Vector2 v) { return Json::array({v.x, v.y}); }
};
template <>
struct Codec<Vector3> {
    static void Read(Vector3& v, const Json& j, ReadContext& ctx) {
        ReadFloats(&v.x, 3, j, ctx, "[x, y, z]");
    }
    static Json Write(Vector3 v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct Codec<Rect> {
    static void Read(Rect& v, const Json& j, ReadContext& ctx) {
        ReadFloats(&v.x, 4, j, ctx, "[x, y, width, height]");
    }
    static Json Write(Rect v) { return Json::array({v.x, v.y, v.width, v.height}); }
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct Codec<Color> {
    static void Read(Color& c, const Json& j, ReadContext& ctx);
    static Json Write(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <typename T>
struct Codec<std::vector<T>> {
    static void Read(std::vector<T>& out, const Json& j, ReadContext& ctx) {
        if (!j.is_array()) ctx.Fail(std::string("expected a list, found ") + detail::JsonKind(j));
        out.clear();
        // Sized once before any element is read. A Ref element keeps its own address for a
        // deferred callback, and growing the list step by step could move the elements and leave
        // that address dangling.
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ReadContext::Scope s(ctx, "[" + std::to_string(i) + "]");
            Codec<T>::Read(out[i], j[i], ctx);
        }
    }
    static Json Write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(Codec<T>::Write(e));
        return a;
    }
    // Changes the elements in place, so it must run on the copied list and not on the source.
    static void Remap(std::vector<T>& v, const RemapTable& remap) {
        for (auto& e : v) RemapValue(e, remap);
    }
};

// Scene references: "@Root/Child/..." or null. A component reference takes the
// first component of that type on the named object.
template <typename T>
struct Codec<Ref<T>> {
    static void Read(Ref<T>& out, const Json& j, ReadContext& ctx) {
        // Emptied first, so null clears an old reference and the field stays empty until the
        // deferred callback runs.
        out = Ref<T>();
        if (j.is_null()) return;
        if (!j.is_string() || j.get<std::string>().empty() || j.get<std::string>()[0] != '@')
            ctx.Fail("expected a scene object reference \"@Path/To/Object\" or null");
        if (!ctx.allowSceneReferences) ctx.Fail("scene object references are not allowed in data assets");
        // The callback writes through this address later, so the field must neither move nor be
        // destroyed before the references are resolved. The leading '@' is dropped: "@Root/Child"
        // is deferred as "Root/Child".
        Ref<T>* target = &out;
        ctx.DeferReference(j.get<std::string>().substr(1), [target](GameObject* go, ReadContext& c) {
            if constexpr (std::is_same_v<T, GameObject>) {
                *target = Ref<T>(go);
            } else {
                T* comp = go->GetComponent<T>();
                if (!comp) c.Fail("object \"" + go->Path() + "\" has no component of the referenced type");
                *target = Ref<T>(comp);
            }
        });
    }
    // A component is written as the path of its object alone. A reference to the second component
    // of a type on one object therefore reads back as the first.
    static Json Write(const Ref<T>& r) {
        if (!r) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return "@" + r->Path();
        } else {
            return "@" + r->gameObject().Path();
        }
    }
    static void Remap(Ref<T>& r, const RemapTable& remap) {
        if (!r) return;
        // Targets found in the table are swapped for their counterparts; one outside it, such as
        // an object that was not copied, keeps its old target. The cast is unchecked, so an entry
        // must map an object to one of the same type.
        auto it = remap.find(static_cast<const Object*>(r.get()));
        if (it != remap.end()) r = Ref<T>(static_cast<T*>(it->second));
    }
};

}  // namespace plumage
