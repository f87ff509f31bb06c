#pragma once
// The content type registry: component, asset and record types register their content name,
// their fields (by the names content files use) and methods callable by name.
//
//   class LevelHandler : public NorvaneSystem {
//       BOWMAN_CONTENT(LevelHandler);
//       ...
//   };
//   // LevelHandler.cpp, at namespace scope:
//   BOWMAN_REGISTER(LevelHandler, "LevelHandler");
//   void LevelHandler::DescribeContent(Platform::TypeBuilder<LevelHandler>& t) {
//       t.Base<NorvaneSystem>();
//       t.Field("_onLevelSpawned", &LevelHandler::_onLevelSpawned);
//       t.Method("Attack", &LevelHandler::Attack);
//   }
//
// Enums read by name once their names are declared next to them, at namespace scope:
//   BOWMAN_ENUM(Direction, {{"Left", Direction::Left}, {"Right", Direction::Right}});
#include "platform/math/Math.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentTypes.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

#include <cmath>
#include <concepts>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace Platform {

using Json = nlohmann::json;

enum class TypeKind { Component, Asset, Record };

// What a reference field accepts.
struct RefRequest {
    enum class Target { Asset, SceneObject, Component, Any };
    Target target = Target::Any;
    std::type_index type = typeid(Object);
    bool (*accepts)(const Object*) = nullptr;
};

// The loader's side of reading a field: where it is in the file, how to report a fault and how
// to resolve references. Faults are reported at the current JSON path; reading carries on.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    virtual void Error(std::string reason) = 0;
    virtual void Enter(std::string_view key) = 0;
    virtual void Enter(size_t index) = 0;
    virtual void Leave() = 0;
    // "@Name", "#path" or "#path:Type"; null (with the fault reported) when it does not resolve.
    virtual Object* Resolve(const std::string& text, const RefRequest& request) = 0;
    // A file inside the content directory; empty (with the fault reported) when it leaves the
    // directory or does not exist.
    virtual std::filesystem::path ResolveFile(const std::string& relative) = 0;
};

// The other way: how a reference is written back ("@Name", "#path", "#path:Type").
class FieldWriter {
public:
    virtual ~FieldWriter() = default;
    virtual Json Reference(const Object* target, const RefRequest& request) = 0;
};

struct FieldInfo {
    std::string name;
    // Each takes a pointer to the type that owns the field (bases are already adjusted).
    std::function<void(void* object, const Json& value, FieldReader& reader)> read;
    std::function<Json(const void* object, FieldWriter& writer)> write;
    std::function<void(void* to, const void* from)> copy;
    // Empty when the field holds no scene references.
    std::function<void(void* object, const CloneContext& ctx)> remap;
};

struct MethodInfo {
    std::string name;
    // `argument` is null for a method that takes none.
    std::function<void(void* object, Object* argument)> call;
    // Set for a method that takes one object: whether it takes this one (none is taken too).
    std::function<bool(const Object* argument)> accepts;
};

class TypeInfo;
template <class T> class TypeBuilder;

// Reaches DescribeContent and constructors whatever their access; BOWMAN_CONTENT befriends it.
class TypeAccess {
public:
    template <class T> static void Describe(TypeBuilder<T>& builder) { T::DescribeContent(builder); }
    template <class T> static constexpr bool Creatable = !std::is_abstract_v<T> && requires { T(); };
    template <class T> static std::unique_ptr<T> Create() { return std::unique_ptr<T>(new T()); }
};

class TypeInfo {
public:
    const std::string& name() const { return _name; }
    TypeKind kind() const { return _kind; }
    std::type_index type() const { return _type; }
    bool isAbstract() const { return !_create; }

    // Own fields and every base's, bases first.
    const std::vector<FieldInfo>& fields() const;
    const FieldInfo* FindField(std::string_view name) const;
    const std::vector<MethodInfo>& methods() const;
    const MethodInfo* FindMethod(std::string_view name) const;

    // A new default-constructed object (components and assets); null for abstract types.
    std::unique_ptr<Object> Create() const { return _create ? _create() : nullptr; }
    // `object` as this type for the field accessors; null when it is not one.
    void* Cast(Object* object) const { return object && _cast ? _cast(object) : nullptr; }
    const void* Cast(const Object* object) const { return Cast(const_cast<Object*>(object)); }
    bool IsInstance(const Object* object) const { return Cast(object) != nullptr; }
    // This type or one of its registered bases (transitively).
    bool IsA(const TypeInfo& other) const;

    void CopyFields(void* to, const void* from) const;
    void RemapFields(void* object, const CloneContext& ctx) const;
    bool HasReferences() const;
    // Calls a registered method with `argument` (null for none); false when there is none of
    // that name or it does not take that argument.
    bool Call(Object& object, std::string_view method, Object* argument = nullptr) const;

private:
    friend class TypeRegistry;
    template <class T> friend class TypeBuilder;
    struct BaseLink {
        std::type_index type;
        void* (*upcast)(void*);
    };
    void Resolve() const;

    std::string _name;
    TypeKind _kind = TypeKind::Record;
    std::type_index _type = typeid(void);
    std::unique_ptr<Object> (*_create)() = nullptr;
    void* (*_cast)(Object*) = nullptr;
    void (*_describe)(TypeInfo&) = nullptr;

    // Filled by the describe function on first use, after every static registration ran.
    mutable bool _resolved = false;
    mutable bool _resolving = false;
    mutable std::vector<FieldInfo> _ownFields;
    mutable std::vector<MethodInfo> _ownMethods;
    mutable std::vector<BaseLink> _bases;
    mutable std::vector<FieldInfo> _fields;
    mutable std::vector<MethodInfo> _methods;
    mutable bool _hasReferences = false;
};

class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    template <class T> static const TypeInfo* Of() { return Find(std::type_index(typeid(T))); }
    // The registered type of an object's dynamic type.
    static const TypeInfo* Of(const Object& object) { return Find(std::type_index(typeid(object))); }
    static std::vector<const TypeInfo*> All();

    template <class T> static bool Register(std::string name);

private:
    static void Add(TypeInfo info);
};

// ---------------------------------------------------------------------------------------------
// Field codecs. Each kind is a FieldCodec<V> with Read, Write and (for references) Remap.

namespace ContentDetail {
// How a JSON value reads in a message: `"three"`, `2.5`, `an object`.
std::string Found(const Json& value);
void ReadFields(const TypeInfo& type, void* object, const Json& value, FieldReader& reader);
Json WriteFields(const TypeInfo& type, const void* object, FieldWriter& writer);
const TypeInfo* RecordType(std::type_index type, FieldReader* reader);
bool ReadColor(const std::string& text, glm::vec4& out);
} // namespace ContentDetail

template <class V, class Enable = void> struct FieldCodec;

template <class V>
concept HasFieldCodec = requires(const Json& j, V& v, const V& cv, FieldReader& r, FieldWriter& w) {
    FieldCodec<V>::Read(j, v, r);
    { FieldCodec<V>::Write(cv, w) } -> std::convertible_to<Json>;
};
template <class V>
concept HasFieldRemap = requires(V& v, const CloneContext& ctx) {
    FieldCodec<V>::Remap(v, ctx);
};

template <> struct FieldCodec<bool> {
    static void Read(const Json& j, bool& v, FieldReader& r) {
        if (j.is_boolean())
            v = j.get<bool>();
        else
            r.Error("expected true or false, found " + ContentDetail::Found(j));
    }
    static Json Write(bool v, FieldWriter&) { return v; }
};

template <class I>
requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) struct FieldCodec<I> {
    static void Read(const Json& j, I& v, FieldReader& r) {
        bool fits = false;
        if (j.is_number_unsigned()) {
            const auto u = j.get<unsigned long long>();
            fits = std::in_range<I>(u);
            if (fits) v = static_cast<I>(u);
        } else if (j.is_number_integer()) {
            const auto s = j.get<long long>();
            fits = std::in_range<I>(s);
            if (fits) v = static_cast<I>(s);
        } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
            const double d = j.get<double>();
            fits = d >= static_cast<double>(std::numeric_limits<I>::min()) &&
                   d <= static_cast<double>(std::numeric_limits<I>::max());
            if (fits) v = static_cast<I>(d);
        } else {
            r.Error("expected an integer, found " + ContentDetail::Found(j));
            return;
        }
        if (!fits) r.Error("the integer " + ContentDetail::Found(j) + " is out of range");
    }
    static Json Write(I v, FieldWriter&) { return v; }
};

template <class F>
requires std::is_floating_point_v<F>
struct FieldCodec<F> {
    static void Read(const Json& j, F& v, FieldReader& r) {
        if (j.is_number())
            v = static_cast<F>(j.get<double>());
        else
            r.Error("expected a number, found " + ContentDetail::Found(j));
    }
    static Json Write(F v, FieldWriter&) { return v; }
};

template <> struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& v, FieldReader& r) {
        if (j.is_string())
            v = j.get<std::string>();
        else
            r.Error("expected a string, found " + ContentDetail::Found(j));
    }
    static Json Write(const std::string& v, FieldWriter&) { return v; }
};

// Vectors read from [x, y, ...] or {"x": .., "y": ..}; four-component vectors (colours) also
// from {"r", "g", "b", "a"}, [r, g, b] with alpha 1, or "#RRGGBB" / "#RRGGBBAA".
template <glm::length_t N, class S> struct FieldCodec<glm::vec<N, S, glm::defaultp>> {
    using V = glm::vec<N, S, glm::defaultp>;
    static constexpr const char* Names = "xyzw";
    static constexpr const char* ColorNames = "rgba";
    static std::string Expected() {
        return "an array of " + std::to_string(N) + (std::is_integral_v<S> ? " integers" : " numbers");
    }
    static bool Component(const Json& j, S& out) {
        if (!j.is_number()) return false;
        if constexpr (std::is_integral_v<S>) {
            if (!j.is_number_integer()) return false;
        }
        out = static_cast<S>(j.get<double>());
        return true;
    }
    static void Read(const Json& j, V& v, FieldReader& r) {
        V result = v;
        bool ok = false;
        if (j.is_array() && (j.size() == N || (N == 4 && j.size() == 3))) {
            ok = true;
            if constexpr (N == 4) result[3] = S(1);
            for (size_t i = 0; i < j.size() && ok; ++i)
                ok = Component(j[i], result[static_cast<glm::length_t>(i)]);
        } else if (j.is_object()) {
            ok = true;
            for (glm::length_t i = 0; i < N && ok; ++i) {
                const char key[2] = {Names[i], 0};
                const char colorKey[2] = {ColorNames[i], 0};
                if (j.contains(key))
                    ok = Component(j[key], result[i]);
                else if (N >= 3 && j.contains(colorKey))
                    ok = Component(j[colorKey], result[i]);
            }
            for (auto it = j.begin(); it != j.end() && ok; ++it) {
                const std::string& k = it.key();
                const bool known =
                    k.size() == 1 &&
                    (std::string_view(Names, N).find(k[0]) != std::string_view::npos ||
                     (N >= 3 && std::string_view(ColorNames, N).find(k[0]) != std::string_view::npos));
                if (!known) ok = false;
            }
        } else if constexpr (N == 4 && std::is_floating_point_v<S>) {
            if (j.is_string()) {
                glm::vec4 c;
                ok = ContentDetail::ReadColor(j.get<std::string>(), c);
                if (ok) result = V(c);
            }
        }
        if (ok)
            v = result;
        else
            r.Error("expected " + Expected() + ", found " + ContentDetail::Found(j));
    }
    static Json Write(const V& v, FieldWriter&) {
        Json out = Json::array();
        for (glm::length_t i = 0; i < N; ++i)
            out.push_back(v[i]);
        return out;
    }
};

// Rotations are written as Euler angles in degrees, [x, y, z].
template <> struct FieldCodec<Quaternion> {
    static void Read(const Json& j, Quaternion& v, FieldReader& r) {
        bool ok = j.is_array() && j.size() == 3;
        for (size_t i = 0; ok && i < 3; ++i)
            ok = j[i].is_number();
        if (!ok) {
            r.Error("expected an array of 3 angles in degrees, found " + ContentDetail::Found(j));
            return;
        }
        v = Euler(Vector3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>()));
    }
    static Json Write(const Quaternion& v, FieldWriter& w) {
        return FieldCodec<Vector3>::Write(EulerAngles(v), w);
    }
};

// Enums: by the names BOWMAN_ENUM declares, or by number.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E* e) {
    BowmanEnumNames(e);
};

template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
    using U = std::underlying_type_t<E>;
    static void Read(const Json& j, E& v, FieldReader& r) {
        if constexpr (NamedEnum<E>) {
            const auto& names = BowmanEnumNames(static_cast<E*>(nullptr));
            if (j.is_string()) {
                const std::string text = j.get<std::string>();
                for (const auto& [name, value] : names)
                    if (text == name) {
                        v = value;
                        return;
                    }
                std::string known;
                for (const auto& [name, value] : names)
                    known += (known.empty() ? "" : ", ") + std::string(name);
                r.Error("unknown value " + ContentDetail::Found(j) + ", expected one of " + known);
                return;
            }
        }
        if (j.is_number_integer())
            v = static_cast<E>(j.get<long long>());
        else
            r.Error(std::string(NamedEnum<E> ? "expected a name or an integer" : "expected an integer") +
                    ", found " + ContentDetail::Found(j));
    }
    static Json Write(E v, FieldWriter&) {
        if constexpr (NamedEnum<E>) {
            for (const auto& [name, value] : BowmanEnumNames(static_cast<E*>(nullptr)))
                if (value == v) return std::string(name);
        }
        return static_cast<long long>(static_cast<U>(v));
    }
};

// Layer masks: a layer name, a list of layer names, or the mask as an integer.
template <> struct FieldCodec<LayerMask> {
    static void Read(const Json& j, LayerMask& v, FieldReader& r);
    static Json Write(const LayerMask& v, FieldWriter& w);
};

// A file inside the content directory, written relative to it.
struct ContentPath {
    std::string relative;
    std::filesystem::path full; // empty when unset or invalid
    bool empty() const { return full.empty(); }
    friend bool operator==(const ContentPath& a, const ContentPath& b) { return a.relative == b.relative; }
};
template <> struct FieldCodec<ContentPath> {
    static void Read(const Json& j, ContentPath& v, FieldReader& r);
    static Json Write(const ContentPath& v, FieldWriter&) { return v.relative; }
};

// References: "@Name" (an asset; a template's root object; a component on a template's root),
// "#path" or "#path:Type" inside the same template or scene, or null.
template <class T> struct RefTraits {
    static RefRequest Request() {
        RefRequest req;
        if constexpr (std::is_base_of_v<Asset, T>)
            req.target = RefRequest::Target::Asset;
        else if constexpr (std::is_same_v<SceneObject, T>)
            req.target = RefRequest::Target::SceneObject;
        else if constexpr (std::is_base_of_v<Component, T>)
            req.target = RefRequest::Target::Component;
        else
            req.target = RefRequest::Target::Any;
        req.type = typeid(T);
        req.accepts = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
        return req;
    }
};

template <class T>
requires std::is_base_of_v<Object, T>
struct FieldCodec<Ref<T>> {
    static void Read(const Json& j, Ref<T>& v, FieldReader& r) {
        if (j.is_null()) {
            v.Reset();
            return;
        }
        if (!j.is_string()) {
            r.Error("expected a reference (\"@Name\" or \"#path\"), found " + ContentDetail::Found(j));
            return;
        }
        Object* target = r.Resolve(j.get<std::string>(), RefTraits<T>::Request());
        v = Ref<T>(dynamic_cast<T*>(target));
    }
    static Json Write(const Ref<T>& v, FieldWriter& w) {
        return v ? w.Reference(v.Get(), RefTraits<T>::Request()) : Json(nullptr);
    }
    static void Remap(Ref<T>& v, const CloneContext& ctx) {
        if constexpr (!std::is_base_of_v<Asset, T>) v = ctx.Remap(v);
    }
};

template <class X>
requires HasFieldCodec<X>
struct FieldCodec<std::vector<X>> {
    static void Read(const Json& j, std::vector<X>& v, FieldReader& r) {
        if (!j.is_array()) {
            r.Error("expected a list, found " + ContentDetail::Found(j));
            return;
        }
        std::vector<X> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            r.Enter(i);
            FieldCodec<X>::Read(j[i], out[i], r);
            r.Leave();
        }
        v = std::move(out);
    }
    static Json Write(const std::vector<X>& v, FieldWriter& w) {
        Json out = Json::array();
        for (const X& x : v)
            out.push_back(FieldCodec<X>::Write(x, w));
        return out;
    }
    static void Remap(std::vector<X>& v, const CloneContext& ctx) requires HasFieldRemap<X> {
        for (X& x : v)
            FieldCodec<X>::Remap(x, ctx);
    }
};

// Records: plain copyable types with BOWMAN_CONTENT, read from a JSON object of their fields.
template <class R>
concept ContentRecord = std::is_class_v<R> && std::is_copy_assignable_v<R> && requires(R* r) {
    BowmanIsContentType(r);
};

template <class R>
requires ContentRecord<R>
struct FieldCodec<R> {
    static void Read(const Json& j, R& v, FieldReader& r) {
        const TypeInfo* type = ContentDetail::RecordType(typeid(R), &r);
        if (!type) return;
        if (!j.is_object()) {
            r.Error("expected an object (a " + type->name() + "), found " + ContentDetail::Found(j));
            return;
        }
        ContentDetail::ReadFields(*type, &v, j, r);
    }
    static Json Write(const R& v, FieldWriter& w) {
        const TypeInfo* type = ContentDetail::RecordType(typeid(R), nullptr);
        return type ? ContentDetail::WriteFields(*type, &v, w) : Json::object();
    }
    static void Remap(R& v, const CloneContext& ctx) {
        if (const TypeInfo* type = ContentDetail::RecordType(typeid(R), nullptr))
            if (type->HasReferences()) type->RemapFields(&v, ctx);
    }
};

// ---------------------------------------------------------------------------------------------

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    // Inherits the fields and methods a registered base describes.
    template <class B>
    requires std::is_base_of_v<B, T>
    void Base() {
        _info._bases.push_back(
            {typeid(B), [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); }});
    }

    template <class V, class C>
    requires std::is_base_of_v<C, T>
    void Field(std::string name, V C::*member) {
        static_assert(HasFieldCodec<V>,
                      "no content field kind for this type (register it with BOWMAN_CONTENT, "
                      "or use a supported kind)");
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](void* o, const Json& j, FieldReader& r) {
            FieldCodec<V>::Read(j, static_cast<T*>(o)->*member, r);
        };
        f.write = [member](const void* o, FieldWriter& w) -> Json {
            return FieldCodec<V>::Write(static_cast<const T*>(o)->*member, w);
        };
        f.copy = [member](void* to, const void* from) {
            static_cast<T*>(to)->*member = static_cast<const T*>(from)->*member;
        };
        if constexpr (HasFieldRemap<V>)
            f.remap = [member](void* o, const CloneContext& ctx) {
                FieldCodec<V>::Remap(static_cast<T*>(o)->*member, ctx);
            };
        _info._ownFields.push_back(std::move(f));
    }

    template <class C>
    requires std::is_base_of_v<C, T>
    void Method(std::string name, void (C::*method)()) {
        _info._ownMethods.push_back(
            {std::move(name), [method](void* o, Object*) { (static_cast<T*>(o)->*method)(); }, {}});
    }
    // A method that content may call with one object (an asset, say) of type A, or none.
    template <class C, class A>
    requires std::is_base_of_v<C, T> && std::is_base_of_v<Object, A>
    void Method(std::string name, void (C::*method)(A*)) {
        _info._ownMethods.push_back({std::move(name),
                                     [method](void* o, Object* argument) {
                                         (static_cast<T*>(o)->*method)(dynamic_cast<A*>(argument));
                                     },
                                     [](const Object* argument) {
                                         return !argument || dynamic_cast<const A*>(argument) != nullptr;
                                     }});
    }

private:
    TypeInfo& _info;
};

template <class T> bool TypeRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T> || std::is_base_of_v<Asset, T> || std::is_class_v<T>);
    TypeInfo info;
    info._name = name;
    info._type = typeid(T);
    info._describe = [](TypeInfo& self) {
        TypeBuilder<T> builder(self);
        TypeAccess::Describe<T>(builder);
    };
    if constexpr (std::is_base_of_v<Component, T> || std::is_base_of_v<Asset, T>) {
        info._kind = std::is_base_of_v<Component, T> ? TypeKind::Component : TypeKind::Asset;
        info._cast = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
        if constexpr (TypeAccess::Creatable<T>)
            info._create = []() -> std::unique_ptr<Object> { return TypeAccess::Create<T>(); };
    } else {
        info._kind = TypeKind::Record;
    }
    Add(std::move(info));

    if constexpr (std::is_base_of_v<Component, T> && TypeAccess::Creatable<T>) {
        ComponentType ct;
        ct.name = std::move(name);
        ct.create = [] { return std::unique_ptr<Component>(TypeAccess::Create<T>()); };
        // A copy starts from the constructor and takes every registered field of the original.
        ct.clone = [](const Component& original) {
            // Looked up once: registration is over by the time anything is copied.
            static const TypeInfo* type = Of<T>();
            std::unique_ptr<T> copy = TypeAccess::Create<T>();
            copy->SetName(original.name());
            type->CopyFields(copy.get(), static_cast<const T*>(&original));
            copy->SetEnabled(original.enabled());
            return std::unique_ptr<Component>(std::move(copy));
        };
        ct.remap = [](Component& c, const CloneContext& ctx) {
            static const TypeInfo* type = Of<T>();
            if (type->HasReferences()) type->RemapFields(static_cast<T*>(&c), ctx);
        };
        ComponentTypes::Register(typeid(T), std::move(ct));
    }
    return true;
}

} // namespace Platform

#define BOWMAN_CONTENT_CAT2(a, b) a##b
#define BOWMAN_CONTENT_CAT(a, b) BOWMAN_CONTENT_CAT2(a, b)

// In a class body; leaves the access of what follows unchanged.
#define BOWMAN_CONTENT(Type)                                                                                 \
    friend class ::Platform::TypeAccess;                                                                     \
    friend constexpr bool BowmanIsContentType(Type*) {                                                       \
        return true;                                                                                         \
    }                                                                                                        \
    static void DescribeContent(::Platform::TypeBuilder<Type>& t)

// At namespace scope in the type's source file.
#define BOWMAN_REGISTER(Type, Name)                                                                          \
    [[maybe_unused]] static const bool BOWMAN_CONTENT_CAT(bowmanRegistered_, __LINE__) =                     \
        ::Platform::TypeRegistry::Register<Type>(Name)

// At namespace scope next to the enum: BOWMAN_ENUM(Mode, {{"Walk", Mode::Walk}, {"Run", Mode::Run}});
#define BOWMAN_ENUM(Enum, ...)                                                                               \
    [[maybe_unused]] inline const std::vector<std::pair<std::string_view, Enum>>& BowmanEnumNames(Enum*) {   \
        static const std::vector<std::pair<std::string_view, Enum>> names = __VA_ARGS__;                     \
        return names;                                                                                        \
    }                                                                                                        \
    static_assert(true)
