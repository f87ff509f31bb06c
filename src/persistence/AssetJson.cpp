/*
 * Turns one asset into compact JSON text and reads such text back into it. Write and Apply choose
 * a branch by the asset's dynamic type: reactive variables go through a single "val" member, other
 * assets through the field list TypeRegistry holds for their type. Both read paths work on a copy,
 * which replaces the live value only after reading has succeeded. Faults travel as optional
 * message text, where an empty optional means success, and Dump gives values the same look in
 * messages as in saved data.
 */
#include "persistence/AssetJson.h"

#include "core/ReactiveVariable.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/FieldCodecs.h"
#include "platform/engine/Engine.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace AssetJson {

using namespace Norvane::Systems::Core::ReactiveVariables;
using Platform::Json;

// A long string is cut to 36 characters plus the four of `..."`, so it never shows more than 40: a
// 50-letter string dumps as 52 characters with its quotes and comes out as 40. Dump yields ASCII
// only, so the cut cannot split a multi-byte character.
std::string Describe(const OrderedJson& j) {
    switch (j.type()) {
    case OrderedJson::value_t::object:
        return "an object";
    case OrderedJson::value_t::array:
        return "a list";
    case OrderedJson::value_t::string: {
        const std::string text = Dump(j);
        return text.size() <= 40 ? text : text.substr(0, 36) + "...\"";
    }
    default:
        return Dump(j);
    }
}

namespace {

std::string Expected(const char* what, const OrderedJson& found) {
    return std::string("expected ") + what + " for \"val\", found " + Describe(found);
}

// `out` is written only on success. ReadVector passes its own `what`, so a bad component is
// reported against the whole object it belongs to.
std::optional<std::string> ReadFloat(const OrderedJson& j, float& out, const char* what = "a number") {
    if (!j.is_number()) return Expected(what, j);
    const double d = j.get<double>();
    // The largest float is 2^128 - 2^104, and 2^103 is half the step there. Number writes that
    // float as 3.4028235e38, which as a double lies slightly above Max, so a strict limit would
    // refuse a value this code had saved; 1e39 is still refused.
    constexpr double Max = std::numeric_limits<float>::max();
    // Up to half a step past the largest float still reads as the largest float.
    if (!std::isfinite(d) || std::fabs(d) >= Max + std::ldexp(1.0, 103))
        return std::string("the number ") + Dump(j) + " for \"val\" is out of range";
    // Anything between Max and the limit is pinned to Max with its sign kept, since converting a
    // double beyond the float range is not defined in C++.
    out = std::fabs(d) > Max ? static_cast<float>(std::copysign(Max, d)) : static_cast<float>(d);
    return std::nullopt;
}

std::optional<std::string> ReadInt(const OrderedJson& j, int32_t& out) {
    constexpr int64_t Low = std::numeric_limits<int32_t>::min(), High = std::numeric_limits<int32_t>::max();
    // The unsigned test has to come first: the JSON library also reports unsigned numbers as
    // integers, and reading one above the int64_t range as signed would wrap past the range check.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > static_cast<uint64_t>(High))
            return "the number " + Dump(j) + " for \"val\" is out of range";
        out = static_cast<int32_t>(j.get<uint64_t>());
    } else if (j.is_number_integer()) {
        const int64_t v = j.get<int64_t>();
        if (v < Low || v > High) return "the number " + Dump(j) + " for \"val\" is out of range";
        // A number written with a fraction or exponent is accepted when it is whole: 3.0 reads as
        // 3, 1e10 is out of range, and 2.5 ends in the last branch. Both int32_t limits are exact
        // as doubles, and the range check must precede the cast, which is undefined for values
        // that do not fit.
        out = static_cast<int32_t>(v);
    } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
        const double v = j.get<double>();
        if (v < static_cast<double>(Low) || v > static_cast<double>(High))
            return "the number " + Dump(j) + " for \"val\" is out of range";
        out = static_cast<int32_t>(v);
    } else {
        return Expected("a whole number", j);
    }
    return std::nullopt;
}

// N may be 2 or 3, as Names holds three entries. Members keep the order x, y, z because
// OrderedJson preserves insertion order.
template <glm::length_t N> OrderedJson WriteVector(const glm::vec<N, float>& v) {
    static constexpr const char* Names[] = {"x", "y", "z"};
    OrderedJson out = OrderedJson::object();
    for (glm::length_t i = 0; i < N; ++i)
        out[Names[i]] = Number(v[i]);
    return out;
}

// Components missing from the object keep their values.
template <glm::length_t N>
std::optional<std::string> ReadVector(const OrderedJson& j, glm::vec<N, float>& out) {
    static constexpr const char* Names[] = {"x", "y", "z"};
    const char* expected =
        N == 2 ? "an object with \"x\" and \"y\"" : "an object with \"x\", \"y\" and \"z\"";
    if (!j.is_object()) return Expected(expected, j);
    // Components are read into a copy, so a fault in "y" does not leave a new "x" behind in `out`.
    // With (1, 2, 3) as the current value, {"y": 5} gives (1, 5, 3).
    glm::vec<N, float> result = out;
    for (glm::length_t i = 0; i < N; ++i) {
        auto it = j.find(Names[i]);
        if (it == j.end()) continue;
        if (auto fault = ReadFloat(*it, result[i], expected)) return fault;
    }
    out = result;
    return std::nullopt;
}

// Shared path of the reactive variables: `read` gets a copy of the current value, which lets
// ReadVector keep missing components, and the variable is set only if no fault comes back. A
// document without "val" counts as success and changes nothing.
template <class V, class F>
std::optional<std::string> ApplyValue(V& variable, const OrderedJson& doc, F read) {
    auto it = doc.find("val");
    if (it == doc.end()) return std::nullopt;
    typename V::ValueType value = variable.Value();
    if (auto fault = read(*it, value)) return fault;
    variable.SetValEventless(value);
    return std::nullopt;
}

// Assets are written by name; scene objects do not outlive their level, so they are not saved.
class NameWriter : public Platform::FieldWriter {
public:
    // The "@" prefix is what FaultCollector::Resolve looks for when the text is read back. A null
    // target fails the cast as well and is written as null.
    Json Reference(const Platform::Object* target, const Platform::RefRequest&) override {
        if (dynamic_cast<const Platform::Asset*>(target)) return "@" + target->name();
        return nullptr;
    }
};

// Gathers faults while ReadFields runs instead of stopping at the first. Enter and Leave keep
// `_path` as a stack and must be paired; after Enter("items") and Enter(2), Error("bad") records
// "/items/2: bad". Only the first message is kept, the others just raise `count`.
class FaultCollector : public Platform::FieldReader {
public:
    void Error(std::string reason) override {
        std::string where;
        for (const std::string& part : _path)
            where += "/" + part;
        if (first.empty()) first = (where.empty() ? "" : where + ": ") + reason;
        ++count;
    }
    void Enter(std::string_view key) override { _path.emplace_back(key); }
    void Enter(size_t index) override { _path.push_back(std::to_string(index)); }
    void Leave() override { _path.pop_back(); }
    // Looks up the name after "@" in the asset database. A missing prefix, an absent engine or
    // database, an unknown name and an asset that `accepts` turns down all end in the same Error,
    // and that one fault makes ApplyRegistered discard the whole document.
    Platform::Object* Resolve(const std::string& text, const Platform::RefRequest& request) override {
        if (text.size() > 1 && text[0] == '@' && Platform::Engine::HasCurrent())
            if (auto* db = Platform::Engine::Current().GetModule<Platform::Content::AssetDatabase>())
                if (Platform::Asset* found = db->Find(std::string_view(text).substr(1));
                    found && (!request.accepts || request.accepts(found)))
                    return found;
        Error("the reference \"" + text + "\" names no loaded asset of the right kind");
        return nullptr;
    }
    // Any file reference met while reading counts as a fault, so a document that holds one is not
    // applied.
    std::filesystem::path ResolveFile(const std::string& relative) override {
        Error("the file \"" + relative + "\" is not restored from saved data");
        return {};
    }

    std::string first;
    size_t count = 0;

private:
    std::vector<std::string> _path;
};

// An asset without a registered type gives an empty object rather than a fault. Each field writes
// itself from the untyped pointer that Cast returns, with NameWriter deciding how references look.
OrderedJson WriteRegistered(const Platform::Asset& asset) {
    OrderedJson out = OrderedJson::object();
    const Platform::TypeInfo* type = Platform::TypeRegistry::Of(asset);
    if (!type) return out;
    NameWriter writer;
    const void* object = type->Cast(&asset);
    for (const Platform::FieldInfo& field : type->fields())
        out[field.name] = OrderedJson(field.write(object, writer));
    return out;
}

// All or nothing: the fields are read into a copy first, so a bad field (or a reference that no
// longer resolves) cannot leave the asset half overwritten.
std::optional<std::string> ApplyRegistered(Platform::Asset& asset, const OrderedJson& doc) {
    const Platform::TypeInfo* type = Platform::TypeRegistry::Of(asset);
    if (!type) return "its kind of asset keeps no saved fields";
    // Keys that name no field of the type are dropped here, so they cannot raise a fault and the
    // remaining fields still load.
    Json known = Json::object();
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (type->FindField(it.key())) known[it.key()] = Json(it.value());
    std::unique_ptr<Platform::Object> scratch = type->Create();
    if (!scratch) return "its kind of asset cannot be restored from saved data";
    void* copy = type->Cast(scratch.get());
    // The copy starts from the asset's present fields; without this, fields absent from the
    // document would be overwritten with the defaults of a new object when everything is copied
    // back below.
    type->CopyFields(copy, type->Cast(&asset));
    FaultCollector faults;
    Platform::ContentDetail::ReadFields(*type, copy, known, faults);
    // Three faults, for example, read as the first message followed by " (and 2 more)".
    if (faults.count > 0)
        return faults.first +
               (faults.count > 1 ? " (and " + std::to_string(faults.count - 1) + " more)" : "");
    type->CopyFields(type->Cast(&asset), copy);
    return std::nullopt;
}

} // namespace

std::string Dump(const OrderedJson& value) {
    // -1 means no indentation and `true` escapes everything outside ASCII. With `replace`,
    // ill-formed UTF-8 becomes the replacement character; the library's default handler would
    // throw.
    return value.dump(-1, ' ', true, OrderedJson::error_handler_t::replace);
}

// Converting the float straight to double would expose its rounding: 0.1f would be written as
// 0.10000000149011612. Going through the shortest float text yields the double 0.1 instead, which
// still reads back as the same float.
OrderedJson Number(float value) {
    if (!std::isfinite(value)) return nullptr;
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double shortest = 0;
    std::from_chars(text, end, shortest);
    // Read as a double and rounded to float, the shortest text almost always lands back on
    // `value`; where it would not, the exact double is written instead.
    if (static_cast<float>(shortest) != value) shortest = static_cast<double>(value);
    return shortest;
}

namespace {
// The JSON path of the first number that is not finite, if any; "" for the root.
std::optional<std::string> NonFinite(const OrderedJson& j) {
    if (j.is_number_float()) {
        if (std::isfinite(j.get<double>())) return std::nullopt;
        return std::string();
    }
    // Each level puts its own key or index in front of what the inner call found, so an infinity
    // in {"a": [1.0, inf]} is reported as "/a/1".
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it)
            if (auto inner = NonFinite(it.value())) return "/" + it.key() + *inner;
    if (j.is_array())
        for (size_t i = 0; i < j.size(); ++i)
            if (auto inner = NonFinite(j[i])) return "/" + std::to_string(i) + *inner;
    return std::nullopt;
}
} // namespace

std::optional<std::string> Write(const Platform::Asset& asset, std::string& fault) {
    // Number() would write these as null, which no later load accepts.
    bool finite = true;
    if (auto* f = dynamic_cast<const FloatVariable*>(&asset)) finite = std::isfinite(f->Value());
    if (auto* v2 = dynamic_cast<const Vector2Variable*>(&asset))
        finite = std::isfinite(v2->Value().x) && std::isfinite(v2->Value().y);
    if (auto* v3 = dynamic_cast<const Vector3Variable*>(&asset))
        finite = std::isfinite(v3->Value().x) && std::isfinite(v3->Value().y) && std::isfinite(v3->Value().z);
    if (!finite) {
        fault = "its value is not a finite number";
        return std::nullopt;
    }
    // Exactly one branch fills `out`; an asset that is none of the six variable types falls
    // through to its registered fields.
    OrderedJson out = OrderedJson::object();
    if (auto* v = dynamic_cast<const IntVariable*>(&asset))
        out["val"] = v->Value();
    else if (auto* f = dynamic_cast<const FloatVariable*>(&asset))
        out["val"] = Number(f->Value());
    else if (auto* b = dynamic_cast<const BoolVariable*>(&asset))
        out["val"] = b->Value();
    else if (auto* s = dynamic_cast<const StringVariable*>(&asset))
        out["val"] = s->Value();
    else if (auto* v2 = dynamic_cast<const Vector2Variable*>(&asset))
        out["val"] = WriteVector(v2->Value());
    else if (auto* v3 = dynamic_cast<const Vector3Variable*>(&asset))
        out["val"] = WriteVector(v3->Value());
    else
        out = WriteRegistered(asset);
    // The checks at the top cover the float and vector variables; this one catches numbers that
    // WriteRegistered got from an asset's fields.
    if (auto where = NonFinite(out)) {
        fault = "the number at " + *where + " is not finite";
        return std::nullopt;
    }
    return Dump(out);
}

std::optional<std::string> Apply(Platform::Asset& asset, std::string_view text) {
    OrderedJson doc;
    try {
        doc = OrderedJson::parse(text);
    } catch (const OrderedJson::exception& e) {
        // A parse error, or a number beyond a double's range.
        return "its text is not JSON (" + std::string(e.what()) + ")";
    }
    // A bare value or a list is refused before any branch runs, since all of them look up members
    // by key.
    if (!doc.is_object()) return "its text is not a JSON object but " + Describe(doc);

    if (auto* v = dynamic_cast<IntVariable*>(&asset)) return ApplyValue(*v, doc, ReadInt);
    // The lambda is needed because ReadFloat has a third, defaulted parameter, and defaults are
    // lost when a function is passed as a pointer.
    if (auto* f = dynamic_cast<FloatVariable*>(&asset))
        return ApplyValue(*f, doc, [](const OrderedJson& j, float& out) { return ReadFloat(j, out); });
    if (auto* b = dynamic_cast<BoolVariable*>(&asset))
        return ApplyValue(*b, doc, [](const OrderedJson& j, bool& out) -> std::optional<std::string> {
            // No conversion is attempted: 0, 1 and "true" are all refused.
            if (!j.is_boolean()) return Expected("true or false", j);
            out = j.get<bool>();
            return std::nullopt;
        });
    if (auto* s = dynamic_cast<StringVariable*>(&asset))
        return ApplyValue(*s, doc, [](const OrderedJson& j, std::string& out) -> std::optional<std::string> {
            if (!j.is_string()) return Expected("a string", j);
            out = j.get<std::string>();
            return std::nullopt;
        });
    if (auto* v2 = dynamic_cast<Vector2Variable*>(&asset)) return ApplyValue(*v2, doc, ReadVector<2>);
    if (auto* v3 = dynamic_cast<Vector3Variable*>(&asset)) return ApplyValue(*v3, doc, ReadVector<3>);
    return ApplyRegistered(asset, doc);
}

} // namespace AssetJson
