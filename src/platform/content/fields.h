/*
 * Builds the run-time description of a class from its Describe function. Fields records each
 * member as read, write and copy functions over void pointers, and each operation as an invoke
 * function, all stored in a TypeInfo. TypeRegistry builds that description the first time a type
 * is asked for and returns the stored one afterwards. The record codecs at the end use it to match
 * JSON keys to members, which is how described types nest. The void pointers carry no type, so a
 * caller must pass an object of exactly the class that the description was made for.
 */
#pragma once
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>

#include "platform/content/assets.h"  // asset fields: "sprite:ui/panel", "data:..."
#include "platform/content/codec.h"
#include "platform/content/data_asset.h"
#include "platform/content/type_info.h"
#include "platform/object/component.h"

namespace plumage {

template <typename T>
concept Described = requires(Fields<T>& f) {
    T::Describe(f);
};

namespace detail {

// Turns a bound argument into the parameter's type, or returns nullopt with the reason in error.
// References and const are stripped first, so a const std::string& parameter is converted as a
// std::string.
template <typename P>
std::optional<std::decay_t<P>> ConvertArg(const ActionArg& a, std::string& error) {
    using D = std::decay_t<P>;
    if constexpr (std::is_same_v<D, std::string>) {
        return ArgToText(a, error);
    } else if constexpr (std::is_same_v<D, bool>) {
        return ArgToBool(a, error);
    } else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) {
        auto n = ArgToNumber(a, error);
        if (!n) return std::nullopt;
        // A fraction or a number past the parameter's range would be cut or wrapped silently.
        using W = typename std::conditional_t<std::is_enum_v<D>, std::underlying_type<D>,
                                              std::type_identity<D>>::type;
        const double lo = static_cast<double>(std::numeric_limits<W>::min());
        // One past the largest value, for use with a strict comparison. For a 32-bit int it is
        // 2147483648, so 2147483647 passes. A 64-bit maximum would round up to 2^63 as a double,
        // and testing with <= would let that value through to an overflowing cast.
        const double end = std::ldexp(1.0, std::numeric_limits<W>::digits);  // exact, unlike max()
        // Written as a negated range test so that NaN, which fails every comparison, is refused as
        // well.
        if (!(*n >= lo && *n < end) || *n != std::trunc(*n)) {
            error = "the operation takes a whole number from " +
                    std::to_string(std::numeric_limits<W>::min()) + " to " +
                    std::to_string(std::numeric_limits<W>::max());
            return std::nullopt;
        }
        return static_cast<D>(static_cast<W>(*n));
    } else if constexpr (std::is_floating_point_v<D>) {
        auto n = ArgToNumber(a, error);
        if (!n) return std::nullopt;
        return static_cast<D>(*n);
    } else if constexpr (std::is_same_v<D, GameObject*>) {
        GameObject* go = ArgToObject(a, error);
        // The error text decides, not the pointer: a null object without an error is passed on as
        // a valid argument. Because of this, error must be empty on entry.
        if (!error.empty()) return std::nullopt;
        return go;
    } else if constexpr (std::is_same_v<D, Ref<GameObject>>) {
        GameObject* go = ArgToObject(a, error);
        if (!error.empty()) return std::nullopt;
        return Ref<GameObject>(go);
    } else {
        static_assert(sizeof(D) == 0, "unsupported operation parameter type");
    }
}

// A bound or a value as content writes it: 1024, 0.5, 3e+38.
inline std::string Number(double v) {
    // The size limit keeps the cast within long long and sends infinities to %g. So 1024.0 becomes
    // "1024" and 0.5 becomes "0.5".
    if (v == std::trunc(v) && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Its branches mirror those of ConvertArg, so a parameter type added there needs a name here too;
// otherwise it is reported as "object".
template <typename P>
const char* ParamTypeName() {
    using D = std::decay_t<P>;
    if constexpr (std::is_same_v<D, std::string>)
        return "text";
    else if constexpr (std::is_same_v<D, bool>)
        return "bool";
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
        return "int";
    else if constexpr (std::is_floating_point_v<D>)
        return "float";
    else
        return "object";
}

}  // namespace detail

// The one description of a class: its content fields and bindable operations.
template <typename T>
class Fields {
   public:
    // Keeps a reference, so info must outlive this builder. The stored functions capture member
    // pointers and not the builder, which may go away once Describe returns.
    explicit Fields(TypeInfo& info) : info_(info) {}

    // The name is captured by value for the error scope, since fi itself is moved into the list.
    template <typename M>
    Fields& Field(std::string name, M T::*member) {
        FieldInfo fi;
        fi.name = std::move(name);
        fi.read = [member, n = fi.name](void* obj, const Json& j, ReadContext& ctx) {
            ReadContext::Scope s(ctx, n);
            Codec<M>::Read(static_cast<T*>(obj)->*member, j, ctx);
        };
        fi.write = [member](const void* obj) { return Codec<M>::Write(static_cast<const T*>(obj)->*member); };
        fi.copy = [member](void* dst, const void* src, const RemapTable& remap) {
            M& d = static_cast<T*>(dst)->*member;
            // Assign first, remap second: the plain copy still refers to the source's objects, and
            // remapping then redirects the copy while leaving src unchanged.
            d = static_cast<const T*>(src)->*member;
            RemapValue(d, remap);
        };
        Replace(info_.fields, std::move(fi));
        return *this;
    }

    // A number content may set only within [lo, hi]: beyond it the file is refused at the field.
    template <typename M>
    Fields& Field(std::string name, M T::*member, std::type_identity_t<M> lo, std::type_identity_t<M> hi) {
        static_assert(std::is_arithmetic_v<M> && !std::is_same_v<M, bool>);
        // Registers the plain field first to get its write and copy functions, then replaces just
        // read. The name is passed as a copy because the search below still needs it.
        Field(name, member);
        for (FieldInfo& fi : info_.fields)
            if (fi.name == name)
                fi.read = [member, lo, hi, n = name](void* obj, const Json& j, ReadContext& ctx) {
                    ReadContext::Scope s(ctx, n);
                    // Read into a temporary so the range is checked before the member is assigned.
                    // With bounds 0 and 1, a value of 1.5 is reported as "1.5 is outside 0..1".
                    // Both bounds are allowed values.
                    M v{};
                    Codec<M>::Read(v, j, ctx);
                    if (!(v >= lo && v <= hi))
                        ctx.Fail(detail::Number(v) + " is outside " + detail::Number(lo) + ".." +
                                 detail::Number(hi));
                    static_cast<T*>(obj)->*member = v;
                };
        return *this;
    }

    // The method's return value is dropped; the invoke function's own result tells whether the
    // argument could be converted.
    template <typename R, typename... A>
    Fields& Operation(std::string name, R (T::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "bindable operations take at most one argument");
        OperationInfo op;
        op.name = std::move(name);
        if constexpr (sizeof...(A) == 0) {
            op.invoke = [fn](void* obj, const ActionArg&, std::string&) {
                (static_cast<T*>(obj)->*fn)();
                return true;
            };
        } else {
            using P = std::tuple_element_t<0, std::tuple<A...>>;
            op.paramType = detail::ParamTypeName<P>();
            op.invoke = [fn](void* obj, const ActionArg& arg, std::string& error) {
                auto value = detail::ConvertArg<P>(arg, error);
                // The method is not called when conversion fails, and error already holds the
                // reason.
                if (!value) return false;
                (static_cast<T*>(obj)->*fn)(*value);
                return true;
            };
        }
        Replace(info_.operations, std::move(op));
        return *this;
    }

    // Takes over the fields and operations of a described base class.
    template <typename Base>
    Fields& Inherit() {
        static_assert(std::is_base_of_v<Base, T>);
        TypeInfo base;
        Fields<Base> bf(base);
        Base::Describe(bf);
        for (auto& f : base.fields) {
            FieldInfo fi = f;
            // Captures a copy of the base function, since the temporary description is gone when
            // Inherit returns.
            fi.read = [r = f.read](void* o, const Json& j, ReadContext& c) { r(UpTo<Base>(o), j, c); };
            // The const_cast is there because UpTo takes a mutable pointer; the result goes
            // straight back to a function that takes a const one.
            fi.write = [w = f.write](const void* o) { return w(UpTo<Base>(const_cast<void*>(o))); };
            fi.copy = [cp = f.copy](void* d, const void* s, const RemapTable& m) {
                cp(UpTo<Base>(d), UpTo<Base>(const_cast<void*>(s)), m);
            };
            Replace(info_.fields, std::move(fi));
        }
        for (auto& o : base.operations) {
            OperationInfo oi = o;
            oi.invoke = [inv = o.invoke](void* obj, const ActionArg& a, std::string& e) {
                return inv(UpTo<Base>(obj), a, e);
            };
            Replace(info_.operations, std::move(oi));
        }
        return *this;
    }

   private:
    // The pointer must become a T* before a Base*. With several base classes, Base may start at an
    // offset inside T, and reading the void pointer directly as a Base* would use the wrong
    // address.
    template <typename Base>
    static void* UpTo(void* o) {
        return static_cast<void*>(static_cast<Base*>(static_cast<T*>(o)));
    }
    // Keeps names unique within a list. A replaced entry stays at its old position, so overriding
    // an inherited field does not change the order of the list.
    template <typename V>
    static void Replace(std::vector<V>& list, V item) {
        for (auto& e : list)
            if (e.name == item.name) {
                e = std::move(item);
                return;
            }
        list.push_back(std::move(item));
    }
    TypeInfo& info_;
};

template <typename T>
const TypeInfo& TypeRegistry::Component() {
    static_assert(std::is_base_of_v<plumage::Component, T>);
    // A known type returns here, so Describe is not run again for it.
    if (const TypeInfo* existing = Find(std::type_index(typeid(T)))) return *existing;
    TypeInfo info;
    info.type = typeid(T);
    if constexpr (Described<T>) {
        Fields<T> f(info);
        T::Describe(f);
    }
    info.create = [] { return std::unique_ptr<plumage::Component>(MakeComponent<T>()); };
    // Gives the exact T* that the field functions expect behind their void pointer, or null when
    // the component is not a T.
    info.cast = [](plumage::Component* c) -> void* { return dynamic_cast<T*>(c); };
    info.name = T::kTypeName;
    return Add(std::move(info));
}

template <typename T>
const TypeInfo& TypeRegistry::Record() {
    if (const TypeInfo* existing = Find(std::type_index(typeid(T)))) return *existing;
    TypeInfo info;
    info.type = typeid(T);
    info.name = T::kTypeName;
    Fields<T> f(info);
    T::Describe(f);
    // The pointer is made as a T before its type is erased, so the void pointer suits the field
    // functions and the right destructor still runs.
    info.createRecord = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    if constexpr (std::is_base_of_v<DataAsset, T>) {
        info.createDataAsset = [] { return std::static_pointer_cast<DataAsset>(std::make_shared<T>()); };
        // Unlike the component cast this one is unchecked: the asset passed in must really be a T.
        info.castDataAsset = [](DataAsset* a) -> void* { return static_cast<T*>(a); };
    }
    return Add(std::move(info));
}

// Nested records (Outfit, DressUpItem...): a JSON object of their described fields.
template <typename T>
struct Codec<T, std::enable_if_t<Described<T> && !std::is_base_of_v<Component, T>>> {
    static void Read(T& out, const Json& j, ReadContext& ctx) {
        if (!j.is_object()) ctx.Fail(std::string("expected an object, found ") + j.type_name());
        // Looked up while reading and not while describing, so a record that holds a list of its
        // own type does not recurse during registration.
        const TypeInfo& info = TypeRegistry::Instance().Record<T>();
        // Driven by the keys present in the JSON: a field that is not mentioned keeps the value
        // out already had, which for a new record is its default.
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "type") continue;
            const FieldInfo* f = info.FindField(it.key());
            if (!f) ctx.Fail("unknown field \"" + it.key() + "\" of " + info.name);
            f->read(&out, it.value(), ctx);
        }
    }
    static Json Write(const T& v) {
        const TypeInfo& info = TypeRegistry::Instance().Record<T>();
        Json o = Json::object();
        // Writes every described field, including those still at their defaults.
        for (const auto& f : info.fields) o[f.name] = f.write(&v);
        return o;
    }
};

}  // namespace plumage

namespace plumage {

// A record held by shared pointer (an outfit that several holders share).
template <typename T>
struct Codec<std::shared_ptr<T>, std::enable_if_t<Described<T> && !std::is_base_of_v<Component, T> &&
                                                  !std::is_base_of_v<DataAsset, T>>> {
    static void Read(std::shared_ptr<T>& out, const Json& j, ReadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        // Each read makes a new record, so two fields with equal JSON do not share one. Sharing
        // arises when the pointer is copied, as a field's copy function does, and Write puts out
        // the full contents for each holder.
        out = std::make_shared<T>();
        Codec<T>::Read(*out, j, ctx);
    }
    static Json Write(const std::shared_ptr<T>& v) { return v ? Codec<T>::Write(*v) : Json(nullptr); }
};

}  // namespace plumage
