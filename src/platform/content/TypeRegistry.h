#pragma once
// The content type registry: component, asset and record types registered by name, with their
// fields (by the names content files use) and the methods callable by name. How a type becomes
// content: ContentType.h. Nothing registers itself: each folder lists its types in one
// Register<Folder>Types(), and each program calls those of its libraries in layer order.
#include "platform/content/ContentType.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentTypes.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

#include <concepts>
#include <filesystem>
#include <functional>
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

    // Filled by the describe function on first use, once the program registered its types.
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

    // Registering the same type under the same name again does nothing, so every program may
    // call each library's registration in order without minding overlaps.
    template <class T> static bool Register(std::string name);

private:
    // False when the name is taken (by this type: nothing to do).
    static bool Add(TypeInfo info);
};

// How a value of type V reads from and writes to JSON; the kinds are in FieldCodecs.h.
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
                      "no content field kind for this type (include platform/content/FieldCodecs.h; "
                      "make the type content with BOWMAN_CONTENT, or use a supported kind)");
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
    if (!Add(std::move(info))) return false;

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
