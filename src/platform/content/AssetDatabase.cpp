#include "platform/content/AssetDatabase.h"

#include "platform/content/FieldCodecs.h"
#include "platform/log/EngineLog.h"
#include "platform/text/Quote.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <unordered_map>

namespace Platform::Content {
namespace {

// Deeper node trees are refused so hostile input cannot exhaust the stack.
constexpr int MaxNodeDepth = 64;

std::string Escape(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return !in.bad();
}

std::string TypeLabel(std::type_index type) {
    if (type == typeid(SceneObject)) return "scene object";
    if (type == typeid(Component)) return "component";
    if (type == typeid(Asset)) return "asset";
    if (type == typeid(Object)) return "object";
    if (const TypeInfo* info = TypeRegistry::Find(type)) return info->name();
    return type.name();
}

std::string TypeLabel(const Object& object) {
    if (dynamic_cast<const SceneObject*>(&object)) return "scene object";
    if (const TypeInfo* info = TypeRegistry::Of(object)) return info->name();
    return typeid(object).name();
}

size_t CountTree(const SceneObject& root) {
    size_t n = 1;
    for (Transform* c : root.transform().children())
        n += CountTree(c->sceneObject());
    return n;
}

// Splits "path:Type" where Type is a registered type; object names may contain ':' themselves
// ("mixamorig:Head"), so a suffix that names no type stays part of the path.
std::pair<std::string, std::string> SplitType(const std::string& text) {
    const size_t colon = text.rfind(':');
    if (colon != std::string::npos && TypeRegistry::Find(std::string_view(text).substr(colon + 1)))
        return {text.substr(0, colon), text.substr(colon + 1)};
    return {text, {}};
}

} // namespace

std::string ContentError::ToString() const {
    return file + ": " + path + ": " + reason;
}

struct AssetDatabase::Source {
    std::string display;
    std::string text;
    Json json;
    bool parsed = false;
};

struct AssetDatabase::TemplateState {
    enum class Stage { Pending, Building, Built } stage = Stage::Pending;
    const Json* json = nullptr;
    const Source* source = nullptr;
    std::vector<std::string> path;
};

struct AssetDatabase::Tree {
    SceneObject* root = nullptr;     // a template's root
    std::vector<SceneObject*> roots; // a scene's roots
    bool scene = false;
};

class AssetDatabase::Reader : public FieldReader {
public:
    Reader(AssetDatabase& db, std::string file, std::vector<std::string> path = {}, Tree* tree = nullptr)
        : _db(db), _file(std::move(file)), _path(std::move(path)), _tree(tree) {}

    void Error(std::string reason) override { _db._errors.push_back({_file, Pointer(), std::move(reason)}); }
    void Enter(std::string_view key) override { _path.emplace_back(key); }
    void Enter(size_t index) override { _path.push_back(std::to_string(index)); }
    void Leave() override { _path.pop_back(); }

    std::string Pointer() const {
        if (_path.empty()) return "/";
        std::string out;
        for (const std::string& s : _path)
            out += "/" + Escape(s);
        return out;
    }
    const std::vector<std::string>& path() const { return _path; }
    const std::string& file() const { return _file; }
    Tree* tree() const { return _tree; }

    Object* Resolve(const std::string& text, const RefRequest& request) override;
    std::filesystem::path ResolveFile(const std::string& relative) override;

private:
    Object* Select(SceneObject* object, const std::string& shown, const std::string& typeName,
                   const RefRequest& request);

    AssetDatabase& _db;
    std::string _file;
    std::vector<std::string> _path;
    Tree* _tree;
};

// Keeps a reader's path one segment deeper for a scope.
struct Scoped {
    template <class K> Scoped(FieldReader& r, K key) : reader(r) { reader.Enter(key); }
    ~Scoped() { reader.Leave(); }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;
    FieldReader& reader;
};

Object* AssetDatabase::Reader::Select(SceneObject* object, const std::string& shown,
                                      const std::string& typeName, const RefRequest& request) {
    using Target = RefRequest::Target;
    if (!typeName.empty()) {
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (type->kind() != TypeKind::Component) {
            Error(Quote(typeName) + " in " + Quote(shown) + " is not a component type");
            return nullptr;
        }
        if (request.target == Target::SceneObject || request.target == Target::Asset) {
            Error("expected a reference to a " + TypeLabel(request.type) + ", found the component " +
                  Quote(shown));
            return nullptr;
        }
        Component* found = nullptr;
        for (const auto& c : object->components())
            if (type->IsInstance(c.get())) {
                found = c.get();
                break;
            }
        if (!found) {
            Error(Quote(shown) + ": the object has no " + typeName);
            return nullptr;
        }
        if (!request.accepts(found)) {
            Error(Quote(shown) + " is a " + TypeLabel(*found) + ", expected a " + TypeLabel(request.type));
            return nullptr;
        }
        return found;
    }
    if (request.target == Target::Component) {
        for (const auto& c : object->components())
            if (request.accepts(c.get())) return c.get();
        Error(Quote(shown) + ": the object has no " + TypeLabel(request.type));
        return nullptr;
    }
    if (request.target == Target::Asset) {
        Error("expected a reference to a " + TypeLabel(request.type) + " asset (\"@Name\"), found " +
              Quote(shown));
        return nullptr;
    }
    return object;
}

Object* AssetDatabase::Reader::Resolve(const std::string& text, const RefRequest& request) {
    using Target = RefRequest::Target;
    if (text.size() >= 1 && text[0] == '@') {
        auto [reference, typeName] = SplitType(text.substr(1));
        const size_t slash = reference.find('/');
        const std::string name = reference.substr(0, slash);
        const std::string inner = slash == std::string::npos ? std::string() : reference.substr(slash + 1);
        Asset* asset = _db.Find(name);
        if (!asset) {
            Error("unknown asset " + Quote("@" + name));
            return nullptr;
        }
        auto* tmpl = dynamic_cast<Template*>(asset);
        const bool reachesIn = slash != std::string::npos || !typeName.empty();
        if (!tmpl || request.target == Target::Asset || (request.target == Target::Any && !reachesIn)) {
            if (reachesIn) {
                Error(Quote(text) + ": only a template's objects can be reached into, and " +
                      Quote("@" + name) + " is a " + TypeLabel(*asset));
                return nullptr;
            }
            if (!request.accepts(asset)) {
                Error(Quote("@" + name) + " is a " + TypeLabel(*asset) + ", expected a " +
                      TypeLabel(request.type));
                return nullptr;
            }
            return asset;
        }
        // A template's objects: its root is there from the start, inner objects once it is built.
        const bool needsTree = !inner.empty() || request.target == Target::Component;
        if (needsTree && !_db.EnsureBuilt(*tmpl, *this)) return nullptr;
        SceneObject* object = tmpl->root();
        if (!inner.empty()) {
            Transform* t = object ? object->transform().Find(inner) : nullptr;
            if (!t) {
                Error("no object " + Quote(inner) + " in the template " + Quote("@" + name));
                return nullptr;
            }
            object = &t->sceneObject();
        }
        if (!object) return nullptr;
        return Select(object, text, typeName, request);
    }
    if (text.size() >= 1 && text[0] == '#') {
        if (!_tree) {
            Error(Quote(text) + ": \"#\" references work only inside a template or a scene");
            return nullptr;
        }
        auto [path, typeName] = SplitType(text.substr(1));
        SceneObject* object = nullptr;
        if (!_tree->scene) {
            if (path.empty()) {
                object = _tree->root;
            } else if (Transform* t = _tree->root->transform().Find(path)) {
                object = &t->sceneObject();
            }
        } else if (path.empty()) {
            Error(Quote(text) + ": a scene has no single root; start the path with a root object's name");
            return nullptr;
        } else {
            const size_t slash = path.find('/');
            const std::string first = path.substr(0, slash);
            for (SceneObject* root : _tree->roots) {
                if (root->name() != first) continue;
                if (slash == std::string::npos)
                    object = root;
                else if (Transform* t = root->transform().Find(path.substr(slash + 1)))
                    object = &t->sceneObject();
                if (object) break;
            }
        }
        if (!object) {
            Error("no object at " + Quote("#" + path));
            return nullptr;
        }
        return Select(object, text, typeName, request);
    }
    Error("expected a reference (\"@Name\" or \"#path\"), found " + Quote(text));
    return nullptr;
}

std::filesystem::path AssetDatabase::Reader::ResolveFile(const std::string& relative) {
    const std::filesystem::path p(relative);
    if (relative.empty()) {
        Error("expected a file path, found an empty string");
        return {};
    }
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) {
        Error("the file path " + Quote(relative) + " must be relative to the content directory");
        return {};
    }
    for (const auto& part : p)
        if (part == "..") {
            Error("the file path " + Quote(relative) + " leaves the content directory");
            return {};
        }
    std::filesystem::path full = (_db._directory / p).lexically_normal();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec)) {
        Error("no file " + Quote(relative) + " in the content directory");
        return {};
    }
    return full;
}

// Builds one node tree: first every object and component (so "#" references find them), then
// every component's fields.
class AssetDatabase::Build {
public:
    Build(AssetDatabase& db, Scene& scene, std::string file, bool isScene)
        : _db(db), _scene(scene), _file(std::move(file)) {
        tree.scene = isScene;
    }

    SceneObject* Node(const Json& node, Transform* parent, Reader& at, SceneObject* shell, int depth);
    void Finish();

    Tree tree;

private:
    struct Pending {
        Component* component;
        const TypeInfo* type;
        const Json* json;
        std::vector<std::string> path;
    };
    void Apply(SceneObject& object, const Json& node, Reader& at, bool instance, bool isShell, int depth);
    void Components(SceneObject& object, const Json& list, Reader& at, bool instance);

    AssetDatabase& _db;
    Scene& _scene;
    std::string _file;
    std::vector<Pending> _pending;
};

SceneObject* AssetDatabase::Build::Node(const Json& node, Transform* parent, Reader& at, SceneObject* shell,
                                        int depth) {
    if (!node.is_object()) {
        at.Error("expected a node (an object), found " + ContentDetail::Found(node));
        return nullptr;
    }
    if (depth > MaxNodeDepth) {
        at.Error("nodes are nested deeper than " + std::to_string(MaxNodeDepth) + " levels");
        return nullptr;
    }
    SceneObject* object = shell;
    bool instance = false;
    if (auto it = node.find("template"); it != node.end()) {
        Scoped s(at, "template");
        if (shell) {
            at.Error("a template's root cannot itself be an instance; place the instance as a child");
        } else if (!it->is_string() || it->get<std::string>().empty() || it->get<std::string>()[0] != '@') {
            at.Error("expected a template reference (\"@Name\"), found " + ContentDetail::Found(*it));
        } else {
            const std::string name = it->get<std::string>().substr(1);
            Asset* asset = _db.Find(name);
            auto* tmpl = dynamic_cast<Template*>(asset);
            if (!asset)
                at.Error("unknown asset " + Quote("@" + name));
            else if (!tmpl)
                at.Error(Quote("@" + name) + " is a " + TypeLabel(*asset) + ", expected a Template");
            else if (_db.EnsureBuilt(*tmpl, at) && tmpl->root()) {
                object = &_scene.InstantiateHeld(*tmpl->root(), parent);
                // Inside a held tree the copy stays asleep; a scene root waits for the scene.
                if (parent) _scene.Release(*object);
                _db._nodeCount += CountTree(*object);
                instance = true;
            }
        }
    }
    if (!object) {
        // A faulty instance still gets an object so paths and counts stay in step.
        object = parent ? &_scene.CreateObject("", parent) : &_scene.CreateHeld("");
        ++_db._nodeCount;
    }
    Apply(*object, node, at, instance, shell != nullptr, depth);
    return object;
}

void AssetDatabase::Build::Apply(SceneObject& object, const Json& node, Reader& at, bool instance,
                                 bool isShell, int depth) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        Scoped s(at, key);
        if (key == "template") continue;
        if (isShell && key == "type") continue;
        if (key == "name") {
            // A template's root is named after the template.
            if (isShell) continue;
            if (value.is_string())
                object.SetName(value.get<std::string>());
            else
                at.Error("expected a string, found " + ContentDetail::Found(value));
        } else if (key == "tag") {
            if (value.is_string())
                object.SetTag(value.get<std::string>());
            else
                at.Error("expected a string, found " + ContentDetail::Found(value));
        } else if (key == "layer") {
            if (value.is_string()) {
                const int layer = Layers::NameToLayer(value.get<std::string>());
                if (layer < 0)
                    at.Error("unknown layer " + ContentDetail::Found(value));
                else
                    object.SetLayer(layer);
            } else if (value.is_number_integer() && value.get<long long>() >= 0 &&
                       value.get<long long>() < Layers::Count) {
                object.SetLayer(static_cast<int>(value.get<long long>()));
            } else {
                at.Error("expected a layer name or a number from 0 to 31, found " +
                         ContentDetail::Found(value));
            }
        } else if (key == "active") {
            bool active = object.activeSelf();
            FieldCodec<bool>::Read(value, active, at);
            object.SetActive(active);
        } else if (key == "position" || key == "scale") {
            Vector3 v =
                key == "position" ? object.transform().localPosition() : object.transform().localScale();
            FieldCodec<Vector3>::Read(value, v, at);
            if (key == "position")
                object.transform().SetLocalPosition(v);
            else
                object.transform().SetLocalScale(v);
        } else if (key == "rotation") {
            Quaternion q = object.transform().localRotation();
            FieldCodec<Quaternion>::Read(value, q, at);
            object.transform().SetLocalRotation(q);
        } else if (key == "components") {
            Components(object, value, at, instance);
        } else if (key == "children") {
            if (!value.is_array()) {
                at.Error("expected a list of nodes, found " + ContentDetail::Found(value));
                continue;
            }
            for (size_t i = 0; i < value.size(); ++i) {
                Scoped c(at, i);
                Node(value[i], &object.transform(), at, nullptr, depth + 1);
            }
        } else if (key == "overrides") {
            if (!instance) {
                at.Error("\"overrides\" apply only to a template instance");
                continue;
            }
            if (!value.is_object()) {
                at.Error("expected an object of paths, found " + ContentDetail::Found(value));
                continue;
            }
            for (auto o = value.begin(); o != value.end(); ++o) {
                Scoped p(at, o.key());
                Transform* target = object.transform().Find(o.key());
                if (!target)
                    at.Error("no object " + Quote(o.key()) + " in the instance");
                else if (!o.value().is_object())
                    at.Error("expected a node, found " + ContentDetail::Found(o.value()));
                else if (o.value().contains("template") || o.value().contains("overrides"))
                    at.Error("an override changes an object; it cannot place an instance or hold overrides");
                else
                    Apply(target->sceneObject(), o.value(), at, true, false, depth + 1);
            }
        } else {
            at.Error("unknown key " + Quote(key) + " on a node");
        }
    }
}

void AssetDatabase::Build::Components(SceneObject& object, const Json& list, Reader& at, bool instance) {
    if (!list.is_array()) {
        at.Error("expected a list of components, found " + ContentDetail::Found(list));
        return;
    }
    // On an instance, the n-th entry of a type changes the n-th component of that type.
    std::unordered_map<const TypeInfo*, size_t> used;
    for (size_t i = 0; i < list.size(); ++i) {
        Scoped s(at, i);
        const Json& entry = list[i];
        if (!entry.is_object()) {
            at.Error("expected a component (an object), found " + ContentDetail::Found(entry));
            continue;
        }
        auto typeIt = entry.find("type");
        if (typeIt == entry.end() || !typeIt->is_string()) {
            at.Error("a component needs a \"type\" string");
            continue;
        }
        const std::string typeName = typeIt->get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        {
            Scoped t(at, "type");
            if (!type) {
                at.Error("unknown type " + Quote(typeName));
                continue;
            }
            if (type->kind() != TypeKind::Component) {
                at.Error(Quote(typeName) + " is not a component type");
                continue;
            }
        }
        Component* target = nullptr;
        if (instance) {
            size_t& n = used[type];
            size_t seen = 0;
            for (const auto& c : object.components())
                if (TypeRegistry::Of(*c) == type && seen++ == n) {
                    target = c.get();
                    break;
                }
            if (target) ++n;
        }
        if (!target) {
            std::unique_ptr<Object> created = type->Create();
            if (!created) {
                Scoped t(at, "type");
                at.Error(Quote(typeName) + " is abstract");
                continue;
            }
            auto* component = static_cast<Component*>(created.release());
            target = &object.AddComponent(std::unique_ptr<Component>(component));
        }
        _pending.push_back({target, type, &entry, at.path()});
    }
}

void AssetDatabase::Build::Finish() {
    for (const Pending& p : _pending) {
        Reader r(_db, _file, p.path, &tree);
        void* self = p.type->Cast(p.component);
        for (auto it = p.json->begin(); it != p.json->end(); ++it) {
            if (it.key() == "type") continue;
            Scoped s(r, it.key());
            if (const FieldInfo* field = p.type->FindField(it.key())) {
                field->read(self, it.value(), r);
            } else if (it.key() == "enabled") {
                bool enabled = p.component->enabled();
                FieldCodec<bool>::Read(it.value(), enabled, r);
                p.component->SetEnabled(enabled);
            } else {
                r.Error("unknown field " + Quote(it.key()) + " on " + p.type->name());
            }
        }
    }
    _pending.clear();
}

// ---------------------------------------------------------------------------------------------

AssetDatabase::AssetDatabase(bool enableAssets) : _enableAssets(enableAssets) {
    // The template scene must never become the engine's scene.
    if (&Scene::Current() == &_templates) Scene::SetCurrent(nullptr);
}

AssetDatabase::~AssetDatabase() {
    Unload();
}

Asset* AssetDatabase::Find(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second;
}

std::vector<Asset*> AssetDatabase::assets() const {
    std::vector<Asset*> out;
    for (const auto& a : _assets)
        out.push_back(a.get());
    return out;
}

void AssetDatabase::Unload() {
    if (_enableAssets)
        for (auto it = _assets.rbegin(); it != _assets.rend(); ++it)
            (*it)->OnDisable();
    _templates.Clear();
    _byName.clear();
    _templateStates.clear();
    _assets.clear();
    _templateCount = 0;
    _nodeCount = 0;
}

namespace {
// Follows the parser's events to name where a key repeats: JSON keeps only the last value,
// so a repeated key would silently lose content.
class DuplicateKeys {
public:
    bool operator()(int, Json::parse_event_t event, const Json& parsed) {
        using E = Json::parse_event_t;
        if ((event == E::object_start || event == E::array_start || event == E::value) && !_frames.empty() &&
            _frames.back().array)
            ++_frames.back().index;
        switch (event) {
        case E::object_start:
            _frames.emplace_back(false);
            break;
        case E::array_start:
            _frames.emplace_back(true);
            break;
        case E::object_end:
        case E::array_end:
            if (!_frames.empty()) _frames.pop_back();
            break;
        case E::key: {
            Frame& f = _frames.back();
            f.key = parsed.get<std::string>();
            if (!f.keys.insert(f.key).second) found.push_back({Pointer(), f.key});
            break;
        }
        case E::value:
            break;
        }
        return true;
    }
    std::vector<std::pair<std::string, std::string>> found; // (pointer of the object, key)

private:
    struct Frame {
        explicit Frame(bool isArray) : array(isArray) {}
        bool array;
        long index = -1;
        std::string key;
        std::set<std::string> keys;
    };
    // The object holding the current key.
    std::string Pointer() const {
        std::string out;
        for (size_t i = 0; i + 1 < _frames.size(); ++i)
            out += "/" + (_frames[i].array ? std::to_string(_frames[i].index) : Escape(_frames[i].key));
        return out.empty() ? "/" : out;
    }
    std::vector<Frame> _frames;
};
} // namespace

bool AssetDatabase::ParseSource(Source& source) {
    DuplicateKeys duplicates;
    try {
        source.json = Json::parse(source.text, std::ref(duplicates));
        source.parsed = true;
        for (const auto& [where, key] : duplicates.found)
            _errors.push_back({source.display, where, "the key " + Quote(key) + " appears twice"});
    } catch (const Json::parse_error& e) {
        size_t line = 1, column = 1;
        for (size_t i = 0; i + 1 < e.byte && i < source.text.size(); ++i) {
            if (source.text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        // nlohmann's text is "[json.exception.parse_error.101] parse error at line 1, column 2: ..."
        if (auto colon = what.find(": ", what.find("parse error")); colon != std::string::npos)
            what = what.substr(colon + 2);
        _errors.push_back({source.display, "/",
                           "not valid JSON at line " + std::to_string(line) + ", column " +
                               std::to_string(column) + ": " + what});
    } catch (const Json::exception& e) {
        // A number beyond a double's range: "[json.exception.out_of_range.406] number overflow
        // parsing '1e400'" names the number but not where it is.
        std::string what = e.what();
        if (auto bracket = what.find("] "); bracket != std::string::npos) what = what.substr(bracket + 2);
        std::string where;
        const size_t open = what.find('\''), close = what.rfind('\'');
        if (open != std::string::npos && close > open)
            if (const size_t at = source.text.find(what.substr(open + 1, close - open - 1));
                at != std::string::npos)
                where = " at line " +
                        std::to_string(1 + std::count(source.text.begin(), source.text.begin() + at, '\n'));
        _errors.push_back({source.display, "/", "not valid JSON" + where + ": " + what});
    }
    return source.parsed;
}

Template* AssetDatabase::EnsureBuilt(Template& t, Reader& from) {
    auto it = _templateStates.find(&t);
    if (it == _templateStates.end()) return &t;
    TemplateState& state = *it->second;
    using Stage = TemplateState::Stage;
    if (state.stage == Stage::Built) return &t;
    if (state.stage == Stage::Building) {
        std::string chain;
        auto first = std::find(_building.begin(), _building.end(), &t);
        for (auto b = first; b != _building.end(); ++b)
            chain += Quote("@" + (*b)->name()) + " -> ";
        from.Error("template instance cycle: " + chain + Quote("@" + t.name()));
        return nullptr;
    }
    state.stage = Stage::Building;
    _building.push_back(&t);
    Build build(*this, _templates, state.source->display, false);
    build.tree.root = t.root();
    Reader reader(*this, state.source->display, state.path, &build.tree);
    build.Node(*state.json, nullptr, reader, t.root(), 0);
    build.Finish();
    _building.pop_back();
    state.stage = Stage::Built;
    return &t;
}

bool AssetDatabase::LoadSources(std::vector<Source> sources) {
    const size_t errorsBefore = _errors.size();
    const size_t assetsBefore = _assets.size();
    struct Entry {
        Asset* asset;
        const Json* json;
        const Source* source;
        std::vector<std::string> path;
    };
    std::vector<Entry> entries;
    std::unordered_map<std::string, std::string> firstSeen; // name -> where, for duplicates

    for (Source& source : sources) {
        if (!ParseSource(source)) continue;
        Reader at(*this, source.display);
        std::vector<std::pair<const Json*, std::vector<std::string>>> items;
        const Json& top = source.json;
        if (top.is_object() && top.contains("assets")) {
            for (auto it = top.begin(); it != top.end(); ++it)
                if (it.key() != "assets") {
                    Scoped s(at, it.key());
                    at.Error("unknown key " + Quote(it.key()) + " in an asset file");
                }
            const Json& list = top["assets"];
            Scoped s(at, "assets");
            if (!list.is_array()) {
                at.Error("expected a list of assets, found " + ContentDetail::Found(list));
                continue;
            }
            for (size_t i = 0; i < list.size(); ++i)
                items.push_back({&list[i], {"assets", std::to_string(i)}});
        } else if (top.is_object() && top.contains("type")) {
            items.push_back({&top, {}});
        } else {
            at.Error("expected {\"assets\": [...]} or one asset with a \"type\", found " +
                     ContentDetail::Found(top));
            continue;
        }
        for (auto& [json, path] : items) {
            Reader r(*this, source.display, path);
            if (!json->is_object()) {
                r.Error("expected an asset (an object), found " + ContentDetail::Found(*json));
                continue;
            }
            auto typeIt = json->find("type");
            auto nameIt = json->find("name");
            if (typeIt == json->end() || !typeIt->is_string()) {
                r.Error("an asset needs a \"type\" string");
                continue;
            }
            if (nameIt == json->end() || !nameIt->is_string() || nameIt->get<std::string>().empty()) {
                r.Error("an asset needs a \"name\" string");
                continue;
            }
            const std::string typeName = typeIt->get<std::string>();
            const std::string name = nameIt->get<std::string>();
            const TypeInfo* type = TypeRegistry::Find(typeName);
            {
                Scoped s(r, "type");
                if (!type) {
                    r.Error("unknown type " + Quote(typeName));
                    continue;
                }
                if (type->kind() != TypeKind::Asset) {
                    r.Error(Quote(typeName) + " is not an asset type");
                    continue;
                }
                if (type->isAbstract()) {
                    r.Error(Quote(typeName) + " is abstract");
                    continue;
                }
            }
            const std::string here = source.display + " " + r.Pointer();
            if (Find(name)) {
                Scoped s(r, "name");
                auto first = firstSeen.find(name);
                r.Error(
                    "duplicate asset name " + Quote(name) +
                    (first != firstSeen.end() ? " (first at " + first->second + ")" : " (loaded before)"));
                continue;
            }
            firstSeen.emplace(name, here);
            std::unique_ptr<Asset> asset(static_cast<Asset*>(type->Create().release()));
            asset->SetName(name);
            Asset* raw = asset.get();
            _assets.push_back(std::move(asset));
            _byName.emplace(name, raw);
            if (auto* tmpl = dynamic_cast<Template*>(raw)) {
                SceneObject& root = _templates.CreateHeld(name);
                ++_nodeCount;
                tmpl->SetRoot(root);
                auto state = std::make_unique<TemplateState>();
                state->json = json;
                state->source = &source;
                state->path = path;
                _templateStates.emplace(tmpl, std::move(state));
                ++_templateCount;
            }
            entries.push_back({raw, json, &source, path});
        }
    }

    for (const Entry& e : entries)
        if (auto* tmpl = dynamic_cast<Template*>(e.asset)) {
            Reader r(*this, e.source->display, e.path);
            EnsureBuilt(*tmpl, r);
        }
    for (const Entry& e : entries) {
        if (dynamic_cast<Template*>(e.asset)) continue;
        Reader r(*this, e.source->display, e.path);
        const TypeInfo* type = TypeRegistry::Of(*e.asset);
        void* self = type->Cast(e.asset);
        for (auto it = e.json->begin(); it != e.json->end(); ++it) {
            if (it.key() == "type" || it.key() == "name") continue;
            Scoped s(r, it.key());
            if (const FieldInfo* field = type->FindField(it.key()))
                field->read(self, it.value(), r);
            else
                r.Error("unknown field " + Quote(it.key()) + " on " + type->name());
        }
    }
    // The trees no longer need their JSON once built.
    for (auto& [tmpl, state] : _templateStates) {
        state->stage = TemplateState::Stage::Built;
        state->json = nullptr;
        state->source = nullptr;
    }
    if (_enableAssets)
        for (size_t i = assetsBefore; i < _assets.size(); ++i)
            _assets[i]->OnEnable();
    return _errors.size() == errorsBefore;
}

bool AssetDatabase::LoadText(std::string_view file, std::string_view text) {
    std::vector<Source> sources(1);
    sources[0].display = std::string(file);
    sources[0].text = std::string(text);
    return LoadSources(std::move(sources));
}

bool AssetDatabase::Load(const std::filesystem::path& contentDir) {
    const size_t errorsBefore = _errors.size();
    _directory = contentDir;
    const std::string manifestName = (contentDir / "game.json").generic_string();
    Source manifest;
    manifest.display = manifestName;
    if (!ReadWholeFile(contentDir / "game.json", manifest.text)) {
        _errors.push_back({manifestName, "/", "cannot read the file"});
        return false;
    }
    if (!ParseSource(manifest)) return false;
    Reader at(*this, manifestName);
    const Json& top = manifest.json;
    if (!top.is_object()) {
        at.Error("expected an object with \"assets\" and \"scene\", found " + ContentDetail::Found(top));
        return false;
    }
    std::vector<Source> sources;
    for (auto it = top.begin(); it != top.end(); ++it) {
        Scoped s(at, it.key());
        const Json& value = it.value();
        if (it.key() == "assets") {
            if (!value.is_array()) {
                at.Error("expected a list of file paths, found " + ContentDetail::Found(value));
                continue;
            }
            for (size_t i = 0; i < value.size(); ++i) {
                Scoped e(at, i);
                if (!value[i].is_string()) {
                    at.Error("expected a file path, found " + ContentDetail::Found(value[i]));
                    continue;
                }
                const std::string relative = value[i].get<std::string>();
                const std::filesystem::path full = at.ResolveFile(relative);
                if (full.empty()) continue;
                Source source;
                source.display = (contentDir / relative).generic_string();
                if (!ReadWholeFile(full, source.text)) {
                    at.Error("cannot read " + Quote(relative));
                    continue;
                }
                sources.push_back(std::move(source));
            }
        } else if (it.key() == "scene") {
            if (!value.is_string())
                at.Error("expected a file path, found " + ContentDetail::Found(value));
            else if (!at.ResolveFile(value.get<std::string>()).empty())
                _firstScene = value.get<std::string>();
        } else if (it.key() == "layers") {
            if (!value.is_object()) {
                at.Error("expected an object of layer names and numbers, found " +
                         ContentDetail::Found(value));
                continue;
            }
            // The engine itself relies on these two: everything starts on 0, queries skip 2.
            const std::pair<int, std::string_view> fixed[] = {{0, "Default"}, {2, "Ignore Raycast"}};
            std::array<std::string, Layers::Count> named;
            for (auto l = value.begin(); l != value.end(); ++l) {
                Scoped e(at, l.key());
                if (!l.value().is_number_integer() || l.value().get<long long>() < 0 ||
                    l.value().get<long long>() >= Layers::Count) {
                    at.Error("expected a layer number from 0 to 31, found " +
                             ContentDetail::Found(l.value()));
                    continue;
                }
                const int layer = static_cast<int>(l.value().get<long long>());
                bool clash = false;
                for (const auto& [number, name] : fixed)
                    if ((number == layer) != (name == l.key())) {
                        at.Error("layer " + std::to_string(number) + " is " + Quote(name) +
                                 "; it cannot be renamed or moved");
                        clash = true;
                        break;
                    }
                if (clash) continue;
                if (l.key().empty()) {
                    at.Error("layer " + std::to_string(layer) + " needs a name");
                } else if (!named[layer].empty()) {
                    at.Error("layer " + std::to_string(layer) + " is named both " + Quote(named[layer]) +
                             " and " + Quote(l.key()));
                } else {
                    named[layer] = l.key();
                    Layers::SetName(layer, l.key());
                }
            }
        } else {
            at.Error("unknown key " + Quote(it.key()) + " in game.json");
        }
    }
    LoadSources(std::move(sources));
    return _errors.size() == errorsBefore;
}

bool AssetDatabase::LoadSceneSource(Source source, Scene& scene, bool wake) {
    const size_t errorsBefore = _errors.size();
    if (!ParseSource(source)) return false;
    Reader at(*this, source.display);
    const Json& top = source.json;
    if (!top.is_object() || !top.contains("objects")) {
        at.Error("expected a scene {\"objects\": [...]}, found " + ContentDetail::Found(top));
        return false;
    }
    for (auto it = top.begin(); it != top.end(); ++it)
        if (it.key() != "objects") {
            Scoped s(at, it.key());
            at.Error("unknown key " + Quote(it.key()) + " in a scene file");
        }
    const Json& objects = top["objects"];
    Scoped s(at, "objects");
    if (!objects.is_array()) {
        at.Error("expected a list of nodes, found " + ContentDetail::Found(objects));
        return false;
    }
    Build build(*this, scene, source.display, true);
    for (size_t i = 0; i < objects.size(); ++i) {
        Scoped n(at, i);
        if (SceneObject* root = build.Node(objects[i], nullptr, at, nullptr, 0))
            build.tree.roots.push_back(root);
    }
    build.Finish();
    if (wake)
        for (SceneObject* root : build.tree.roots)
            scene.Release(*root);
    return _errors.size() == errorsBefore;
}

bool AssetDatabase::LoadScene(const std::string& file, Scene& scene, bool wake) {
    Source source;
    source.display = (_directory / file).generic_string();
    Reader at(*this, source.display);
    const std::filesystem::path full = at.ResolveFile(file);
    if (full.empty()) return false;
    if (!ReadWholeFile(full, source.text)) {
        at.Error("cannot read the file");
        return false;
    }
    return LoadSceneSource(std::move(source), scene, wake);
}

bool AssetDatabase::LoadSceneText(std::string_view file, std::string_view text, Scene& scene, bool wake) {
    Source source;
    source.display = std::string(file);
    source.text = std::string(text);
    return LoadSceneSource(std::move(source), scene, wake);
}

// ---------------------------------------------------------------------------------------------

namespace {
// "@Name" for assets, "#path[:Type]" inside `root`'s tree, "@Template/path[:Type]" inside a
// template; null for what no reference can name.
class TreeWriter : public FieldWriter {
public:
    TreeWriter(const SceneObject* root, std::unordered_map<const SceneObject*, const Template*> templates)
        : _root(root), _templates(std::move(templates)) {}

    Json Reference(const Object* target, const RefRequest&) override {
        if (auto* asset = dynamic_cast<const Asset*>(target)) return "@" + asset->name();
        const SceneObject* object = dynamic_cast<const SceneObject*>(target);
        std::string suffix;
        if (auto* component = dynamic_cast<const Component*>(target)) {
            object = &component->sceneObject();
            const TypeInfo* type = TypeRegistry::Of(*component);
            if (!type) return nullptr;
            suffix = ":" + type->name();
        }
        if (!object) return nullptr;
        std::vector<const std::string*> names;
        for (const Transform* t = &object->transform(); t; t = t->parent()) {
            const SceneObject& o = t->sceneObject();
            if (&o == _root) return Join("#", names, suffix);
            if (auto it = _templates.find(&o); it != _templates.end())
                return Join("@" + it->second->name(), names, suffix, true);
            names.push_back(&o.name());
        }
        return nullptr;
    }

private:
    static std::string Join(std::string head, const std::vector<const std::string*>& names,
                            const std::string& suffix, bool slashFirst = false) {
        for (auto it = names.rbegin(); it != names.rend(); ++it) {
            if (slashFirst || it != names.rbegin()) head += "/";
            head += **it;
        }
        return head + suffix;
    }

    const SceneObject* _root;
    std::unordered_map<const SceneObject*, const Template*> _templates;
};
} // namespace

Json AssetDatabase::WriteFields(const Object& object, const SceneObject* root, const AssetDatabase* db) {
    const TypeInfo* type = TypeRegistry::Of(object);
    if (!type) return Json::object();
    std::unordered_map<const SceneObject*, const Template*> templates;
    if (db)
        for (const auto& [tmpl, state] : db->_templateStates)
            if (tmpl->root()) templates.emplace(tmpl->root(), tmpl);
    TreeWriter writer(root, std::move(templates));
    return ContentDetail::WriteFields(*type, type->Cast(&object), writer);
}

// ---------------------------------------------------------------------------------------------

std::string CheckResult::Summary() const {
    if (!ok())
        return "content has " + std::to_string(errors.size()) + (errors.size() == 1 ? " error" : " errors");
    return "content ok: " + std::to_string(assets) + " assets, " + std::to_string(templates) +
           " templates, " + std::to_string(nodes) + " nodes, " + std::to_string(scenes) +
           (scenes == 1 ? " scene" : " scenes");
}

CheckResult CheckContent(const std::filesystem::path& contentDir, const std::vector<std::string>& scenes) {
    CheckResult result;
    AssetDatabase db(false);
    db.Load(contentDir);
    std::vector<std::string> files = scenes;
    if (files.empty() && !db.firstScene().empty()) files.push_back(db.firstScene());
    for (const std::string& file : files) {
        Scene scene;
        db.LoadScene(file, scene, false);
        scene.Clear();
    }
    result.errors = db.errors();
    result.assets = db.assetCount();
    result.templates = db.templateCount();
    result.nodes = db.nodeCount();
    result.scenes = files.size();
    return result;
}

} // namespace Platform::Content
