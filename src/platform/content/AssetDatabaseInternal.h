#pragma once
// What the asset database's files share: a file's text and JSON, the tree a node is built in,
// the reader that names where a fault is and resolves references, and the node builder.
// Included only by this folder's .cpp files.
#include "platform/content/AssetDatabase.h"
#include "platform/content/FieldCodecs.h"
#include "platform/text/Quote.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace Platform::Content {
namespace Detail {

// Deeper node trees are refused so hostile input cannot exhaust the stack.
inline constexpr int MaxNodeDepth = 64;

inline std::string TypeLabel(std::type_index type) {
    if (type == typeid(SceneObject)) return "scene object";
    if (type == typeid(Component)) return "component";
    if (type == typeid(Asset)) return "asset";
    if (type == typeid(Object)) return "object";
    if (const TypeInfo* info = TypeRegistry::Find(type)) return info->name();
    return type.name();
}

inline std::string TypeLabel(const Object& object) {
    if (dynamic_cast<const SceneObject*>(&object)) return "scene object";
    if (const TypeInfo* info = TypeRegistry::Of(object)) return info->name();
    return typeid(object).name();
}

inline size_t CountTree(const SceneObject& root) {
    size_t n = 1;
    for (Transform* c : root.transform().children())
        n += CountTree(c->sceneObject());
    return n;
}

// The whole file at `path`; false when it cannot be read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out);

// Parses text[begin, end) of a file, naming faults by the file's own lines and, for a part of
// the file, by JSON pointers under `prefix` ("/assets/3").
bool ParseRange(const std::string& text, size_t begin, size_t end, const std::string& display,
                const std::string& prefix, Json& out, std::vector<ContentError>& errors);

// Splits "path:Type" where Type is a registered type; object names may contain ':' themselves
// ("mixamorig:Head"), so a suffix that names no type stays part of the path.
inline std::pair<std::string, std::string> SplitType(const std::string& text) {
    const size_t colon = text.rfind(':');
    if (colon != std::string::npos && TypeRegistry::Find(std::string_view(text).substr(colon + 1)))
        return {text.substr(0, colon), text.substr(colon + 1)};
    return {text, {}};
}

} // namespace Detail

// One file: its name as shown in messages, its text until parsed, then its JSON (kept while a
// template in it is unbuilt).
struct AssetDatabase::Source {
    std::string display;
    std::string text;
    Json json;
    bool parsed = false;
    std::vector<ContentError> errors; // the parse's, until the database takes them
    size_t unbuilt = 0;               // its templates not built yet
    bool assetsRead = false;          // every other asset in it has its fields
    // Templates may stay text until first built: then "json" holds only their type and name,
    // and `later` where in the kept text they are.
    bool skimTemplates = false;
    struct Later {
        size_t index, begin, end; // in "assets"; bytes of the text
    };
    std::vector<Later> later;
};

struct AssetDatabase::TemplateState {
    enum class Stage { Pending, Building, Built } stage = Stage::Pending;
    const Json* json = nullptr;
    Source* source = nullptr;
    std::vector<std::string> path;
    std::optional<Source::Later> later; // still text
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
            out += "/" + JsonPointerToken(s);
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

} // namespace Platform::Content
