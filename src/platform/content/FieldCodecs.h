/*
 * Each FieldCodec specialization reads one kind of field from JSON, writes it back and, where it
 * can hold references, remaps them after a clone. The compiler picks the codec by field type;
 * lists and records call the codecs of what they contain, with the same reader or writer passed
 * down. Read reports a value of the wrong kind through the reader and returns normally, so one
 * load can gather many faults. Plain values then keep what they held before, which lets defaults
 * survive.
 */
#pragma once
// The kinds of content fields: how each field type reads from JSON (reporting faults through
// the FieldReader) and writes back. Included by the sources that describe fields; headers
// need only ContentType.h.
#include "platform/content/ContentPath.h"
#include "platform/content/TypeRegistry.h"
#include "platform/math/Math.h"
#include "platform/scene/Layers.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace Platform {

namespace ContentDetail {
// How a JSON value reads in a message: `"three"`, `2.5`, `an object`.
std::string Found(const Json& value);
// `object` is untyped and must point at exactly what `type` describes. Callers that hold an Object
// pointer go through type.Cast first, because the address of a base can differ from that of the
// whole object.
void ReadFields(const TypeInfo& type, void* object, const Json& value, FieldReader& reader);
Json WriteFields(const TypeInfo& type, const void* object, FieldWriter& writer);
// `reader` may be null, as it is when writing or remapping, where no reader exists. Callers must
// be ready for a null result.
const TypeInfo* RecordType(std::type_index type, FieldReader* reader);
bool ReadColor(const std::string& text, glm::vec4& out);
} // namespace ContentDetail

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
        // Must come before the signed case: the library's is_number_integer is also true for
        // unsigned values, and one above the long long range would not survive being read as
        // signed.
        if (j.is_number_unsigned()) {
            const auto u = j.get<unsigned long long>();
            // Compares by true value, without sign conversion, so -1 does not fit an unsigned
            // field and 300 does not fit an 8-bit one.
            fits = std::in_range<I>(u);
            if (fits) v = static_cast<I>(u);
        } else if (j.is_number_integer()) {
            const auto s = j.get<long long>();
            fits = std::in_range<I>(s);
            // A whole number written with a fraction part is accepted: 3.0 reads as 3, while 2.5
            // falls through to the "expected an integer" message.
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
    // The same position in both strings names the same component, so "g" and "y" are both
    // component 1.
    static constexpr const char* Names = "xyzw";
    static constexpr const char* ColorNames = "rgba";
    static std::string Expected() {
        return "an array of " + std::to_string(N) + (std::is_integral_v<S> ? " integers" : " numbers");
    }
    static bool Component(const Json& j, S& out) {
        if (!j.is_number()) return false;
        if constexpr (std::is_integral_v<S>) {
            // Stricter than the codec for single integers: 2.0 is refused here.
            if (!j.is_number_integer()) return false;
        }
        out = static_cast<S>(j.get<double>());
        return true;
    }
    static void Read(const Json& j, V& v, FieldReader& r) {
        // Works on a copy that starts from the current value, so a fault halfway leaves `v`
        // untouched and an object may name only some components. With v at (1, 2, 3), {"y": 5}
        // gives (1, 5, 3).
        V result = v;
        bool ok = false;
        if (j.is_array() && (j.size() == N || (N == 4 && j.size() == 3))) {
            ok = true;
            // Set before the loop, so that a fourth array element, if present, replaces it.
            if constexpr (N == 4) result[3] = S(1);
            for (size_t i = 0; i < j.size() && ok; ++i)
                ok = Component(j[i], result[static_cast<glm::length_t>(i)]);
        } else if (j.is_object()) {
            ok = true;
            for (glm::length_t i = 0; i < N && ok; ++i) {
                const char key[2] = {Names[i], 0};
                const char colorKey[2] = {ColorNames[i], 0};
                // The x, y, z, w name wins when an object has both names for one component.
                if (j.contains(key))
                    ok = Component(j[key], result[i]);
                else if (N >= 3 && j.contains(colorKey))
                    ok = Component(j[colorKey], result[i]);
            }
            // The loop above looks only for known keys, so this one catches the others: "z" in a
            // two-component vector, a misspelling, or "r" where there are fewer than three
            // components.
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
    // One rotation has several sets of Euler angles, so the angles written may differ from those
    // read and still mean the same rotation.
    static Json Write(const Quaternion& v, FieldWriter& w) {
        return FieldCodec<Vector3>::Write(EulerAngles(v), w);
    }
};

// Enums: by the names BOWMAN_ENUM declares, or by number.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E* e) {
    // Found through the enum's own namespace, so BOWMAN_ENUM must stand there and be seen before
    // the codec is first used. An enum without it reads and writes by number only.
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
                // Names must match exactly, including upper and lower case.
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
            // If two names share a value, the first one listed is written. A value without a name
            // is written as a number, which Read accepts as well.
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
template <> struct FieldCodec<ContentPath> {
    static void Read(const Json& j, ContentPath& v, FieldReader& r);
    static Json Write(const ContentPath& v, FieldWriter&) { return v.relative; }
};

// References: "@Name" (an asset; a template's root object; a component on a template's root),
// "#path" or "#path:Type" inside the same template or scene, or null.
template <class T> struct RefTraits {
    // Describes what a Ref<T> field can hold: `target` steers how the reader searches, `type`
    // serves the messages, and `accepts` tests a candidate. A T that is neither an asset, the
    // scene object nor a component, such as Object itself, asks for any target.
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
        // Classes derived from T pass the cast, and a null pointer does not.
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
        // Unlike a value of the wrong JSON kind, a reference that fails to resolve clears the
        // field, since the cast of null is null.
        v = Ref<T>(dynamic_cast<T*>(target));
    }
    static Json Write(const Ref<T>& v, FieldWriter& w) {
        return v ? w.Reference(v.Get(), RefTraits<T>::Request()) : Json(nullptr);
    }
    static void Remap(Ref<T>& v, const CloneContext& ctx) {
        // Assets are not part of the cloned tree, so references to them stay as they are; the
        // others go through the clone context.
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
        // The list is replaced as a whole, not merged with the old one. A faulty element keeps its
        // default value and its place, so [1, "x", 3] read as integers reports one fault and gives
        // 1, 0, 3.
        std::vector<X> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // Puts the element's index into the path of any fault below it. Each Enter needs its
            // Leave, or later faults would name the wrong place.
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
    // Exists only for elements that can be remapped, so a list of numbers has no Remap.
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
        // Looked up first because the message below needs the type's name.
        const TypeInfo* type = ContentDetail::RecordType(typeid(R), &r);
        if (!type) return;
        if (!j.is_object()) {
            r.Error("expected an object (a " + type->name() + "), found " + ContentDetail::Found(j));
            return;
        }
        // The fields are read straight into `v`, not into a copy that is assigned at the end.
        ContentDetail::ReadFields(*type, &v, j, r);
    }
    static Json Write(const R& v, FieldWriter& w) {
        const TypeInfo* type = ContentDetail::RecordType(typeid(R), nullptr);
        // A record whose type is not found is written as an empty object.
        return type ? ContentDetail::WriteFields(*type, &v, w) : Json::object();
    }
    static void Remap(R& v, const CloneContext& ctx) {
        // The lookup happens at run time, so this Remap exists even for records without
        // references; HasReferences skips the work for those.
        if (const TypeInfo* type = ContentDetail::RecordType(typeid(R), nullptr))
            if (type->HasReferences()) type->RemapFields(&v, ctx);
    }
};

} // namespace Platform
