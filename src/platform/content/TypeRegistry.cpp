/*
 * Keeps one table of content types and turns each type's description into accessors that work on
 * untyped pointers. Add stores a TypeInfo under its name and its C++ type, but the description
 * runs only in Resolve, when fields, methods or bases are first asked for. A type may therefore be
 * registered before its bases, as long as they are present by first use; the result is cached and
 * not rebuilt. The codecs at the end convert single values and report faults through the reader.
 */
#include "platform/content/FieldCodecs.h"
#include "platform/log/EngineLog.h"

#include <cassert>
#include <map>
#include <unordered_map>

namespace Platform {
namespace {
// types owns each TypeInfo and the maps only point at it, so the objects stay put while the vector
// grows. std::less<> lets byName be searched with a string_view without building a string.
struct Tables {
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
Tables& tables() {
    static Tables t;
    return t;
}
} // namespace

// Returns true only for a newly stored type. Repeating the same name and type is quiet; the same
// name with another type asserts, or without asserts logs and keeps the first.
bool TypeRegistry::Add(TypeInfo info) {
    auto& t = tables();
    if (auto it = t.byName.find(info.name()); it != t.byName.end()) {
        if (it->second->type() == info.type()) return false;
        assert(false && "two types registered under one content name");
        EngineLog::Error("content type \"" + info.name() + "\" is registered twice; the second is ignored");
        return false;
    }
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    TypeInfo* p = owned.get();
    t.byName.emplace(p->name(), p);
    // emplace does not overwrite, so a type registered under a second name is still found by
    // type_index under its first.
    t.byType.emplace(p->type(), p);
    t.types.push_back(std::move(owned));
    return true;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& t = tables();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& t = tables();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, type] : tables().byName)
        out.push_back(type);
    return out;
}

// Runs the description once, then builds the full lists with inherited entries first. Bases
// resolve themselves through base->fields(), so a longer chain is handled by recursion.
void TypeInfo::Resolve() const {
    if (_resolved) return;
    assert(!_resolving && "a content type lists itself among its bases");
    if (_resolving) return;
    _resolving = true;
    if (_describe) _describe(const_cast<TypeInfo&>(*this));
    for (const BaseLink& link : _bases) {
        const TypeInfo* base = TypeRegistry::Find(link.type);
        assert(base && "Base<> names a type that is not registered");
        if (!base) {
            EngineLog::Error("content type \"" + _name +
                             "\" names an unregistered base; its fields are missing");
            continue;
        }
        auto upcast = link.upcast;
        for (const FieldInfo& f : base->fields()) {
            // A base accessor expects a pointer to the base, which may sit at another address
            // inside the derived object, so each is wrapped to convert the pointer first. A
            // grandparent's field arrives already wrapped by the parent and converts twice.
            FieldInfo g;
            g.name = f.name;
            g.read = [upcast, read = f.read](void* o, const Json& j, FieldReader& r) {
                read(upcast(o), j, r);
            };
            g.write = [upcast, write = f.write](const void* o, FieldWriter& w) {
                return write(upcast(const_cast<void*>(o)), w);
            };
            g.copy = [upcast, copy = f.copy](void* to, const void* from) {
                copy(upcast(to), upcast(const_cast<void*>(from)));
            };
            // Left empty when the base's is, since an empty remap is how _hasReferences and
            // RemapFields tell that a field holds no references.
            if (f.remap)
                g.remap = [upcast, remap = f.remap](void* o, const CloneContext& ctx) {
                    remap(upcast(o), ctx);
                };
            _fields.push_back(std::move(g));
        }
        for (const MethodInfo& m : base->methods())
            _methods.push_back(
                {m.name, [upcast, call = m.call](void* o, Object* a) { call(upcast(o), a); }, m.accepts});
    }
    for (FieldInfo& f : _ownFields) {
        for (FieldInfo& existing : _fields)
            if (existing.name == f.name) {
                // A derived type may redeclare a base field; the derived one wins.
                existing = f;
                // Skips the push_back below, so a redeclared field keeps the base field's position
                // in the list.
                goto next;
            }
        _fields.push_back(f);
    next:;
    }
    // Overridden methods stay in the list as duplicates, which FindMethod settles by taking the
    // last; own methods must therefore come after inherited ones.
    for (MethodInfo& m : _ownMethods)
        _methods.push_back(m);
    for (const FieldInfo& f : _fields)
        if (f.remap) _hasReferences = true;
    _resolving = false;
    _resolved = true;
}

const std::vector<FieldInfo>& TypeInfo::fields() const {
    Resolve();
    return _fields;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const FieldInfo& f : fields())
        if (f.name == name) return &f;
    return nullptr;
}

const std::vector<MethodInfo>& TypeInfo::methods() const {
    Resolve();
    return _methods;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    const MethodInfo* found = nullptr;
    // The last one wins so a derived type's method hides its base's.
    for (const MethodInfo& m : methods())
        if (m.name == name) found = &m;
    return found;
}

// Compares addresses, which works because the registry keeps its TypeInfo objects in place.
// Resolve has to come before the loop, as _bases is empty until the description has run.
bool TypeInfo::IsA(const TypeInfo& other) const {
    if (&other == this) return true;
    Resolve();
    for (const BaseLink& link : _bases)
        if (const TypeInfo* base = TypeRegistry::Find(link.type))
            if (base->IsA(other)) return true;
    return false;
}

void TypeInfo::CopyFields(void* to, const void* from) const {
    for (const FieldInfo& f : fields())
        f.copy(to, from);
}

void TypeInfo::RemapFields(void* object, const CloneContext& ctx) const {
    for (const FieldInfo& f : fields())
        if (f.remap) f.remap(object, ctx);
}

bool TypeInfo::HasReferences() const {
    Resolve();
    return _hasReferences;
}

bool TypeInfo::Call(Object& object, std::string_view method, Object* argument) const {
    const MethodInfo* m = FindMethod(method);
    void* self = Cast(&object);
    if (!m || !self) return false;
    // A method without an argument takes none; one with an argument takes one of its type or none.
    if (m->accepts ? !m->accepts(argument) : argument != nullptr) return false;
    m->call(self, argument);
    return true;
}

namespace ContentDetail {

// Keeps error messages short: a dump of 41 or more characters is cut to 37 plus three dots, or to
// an item count for a list. The replace handler stops invalid UTF-8 from throwing here.
std::string Found(const Json& value) {
    if (value.is_object()) return "an object";
    if (value.is_null()) return "null";
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > 40)
        return value.is_array() ? "a list of " + std::to_string(value.size()) + " items"
                                : text.substr(0, 37) + "...";
    return text;
}

const TypeInfo* RecordType(std::type_index type, FieldReader* reader) {
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info && reader) reader->Error(std::string("the record type ") + type.name() + " is not registered");
    return info;
}

// Only keys present in value are touched, so absent fields keep what the object already had. Enter
// comes before any error is reported so that an unknown field's message carries its own path.
void ReadFields(const TypeInfo& type, void* object, const Json& value, FieldReader& reader) {
    for (auto it = value.begin(); it != value.end(); ++it) {
        const FieldInfo* field = type.FindField(it.key());
        reader.Enter(it.key());
        if (field)
            field->read(object, it.value(), reader);
        else
            reader.Error("unknown field \"" + it.key() + "\" on " + type.name());
        reader.Leave();
    }
}

Json WriteFields(const TypeInfo& type, const void* object, FieldWriter& writer) {
    Json out = Json::object();
    for (const FieldInfo& f : type.fields())
        out[f.name] = f.write(object, writer);
    return out;
}

// Takes #rrggbb or #rrggbbaa in either case, with alpha 1 when left out: "#ff8000" gives 1, 128 /
// 255 = 0.502, 0 and 1. out is written only after all digits have passed.
bool ReadColor(const std::string& text, glm::vec4& out) {
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return false;
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int value = 0;
        for (size_t k = 1; k <= 2; ++k) {
            const char c = text[i + k];
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return false;
            value = value * 16 + d;
        }
        channels[i / 2] = static_cast<float>(value) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

} // namespace ContentDetail

// An integer is taken as raw bits, so -1 sets all 32. A single unknown name leaves v alone, but a
// list replaces v with the layers it could recognise, and an empty list clears it.
void FieldCodec<LayerMask>::Read(const Json& j, LayerMask& v, FieldReader& r) {
    auto layerOf = [&](const Json& name) -> int {
        const int layer = Layers::NameToLayer(name.get<std::string>());
        if (layer < 0) r.Error("unknown layer " + ContentDetail::Found(name));
        return layer;
    };
    if (j.is_number_integer()) {
        v.value = static_cast<uint32_t>(j.get<long long>());
    } else if (j.is_string()) {
        const int layer = layerOf(j);
        if (layer >= 0) v.value = 1u << layer;
    } else if (j.is_array()) {
        LayerMask m;
        for (size_t i = 0; i < j.size(); ++i) {
            r.Enter(i);
            if (!j[i].is_string())
                r.Error("expected a layer name, found " + ContentDetail::Found(j[i]));
            else if (const int layer = layerOf(j[i]); layer >= 0)
                m.value |= 1u << layer;
            r.Leave();
        }
        v = m;
    } else {
        r.Error("expected a list of layer names, found " + ContentDetail::Found(j));
    }
}

// The number written for an unnamed layer is accepted by Read's integer branch, so the mask
// survives a round trip; names gathered so far are dropped.
Json FieldCodec<LayerMask>::Write(const LayerMask& v, FieldWriter&) {
    Json names = Json::array();
    for (int layer = 0; layer < Layers::Count; ++layer) {
        if (!v.Contains(layer)) continue;
        const std::string& name = Layers::LayerToName(layer);
        // An unnamed layer in the mask cannot be written by name.
        if (name.empty()) return static_cast<long long>(v.value);
        names.push_back(name);
    }
    return names;
}

void FieldCodec<ContentPath>::Read(const Json& j, ContentPath& v, FieldReader& r) {
    if (!j.is_string()) {
        r.Error("expected a file path, found " + ContentDetail::Found(j));
        return;
    }
    ContentPath p;
    p.relative = j.get<std::string>();
    p.full = r.ResolveFile(p.relative);
    // ResolveFile has already reported a bad path, so v just keeps its former value.
    if (!p.full.empty()) v = std::move(p);
}

} // namespace Platform
