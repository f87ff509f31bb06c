#pragma once
// Loads content: the asset files that game.json names, their templates, and scenes.
//
// An asset file is either {"assets": [entry, ...]} or one entry; an entry is
// {"type": "IntVariable", "name": "CurrentLevel", field: value, ...}. A "Template" entry is
// itself the root node of its tree. A scene file is {"objects": [node, ...]}.
//
// A node: {"name", "tag", "layer" (name or number), "active", "position", "rotation" (Euler
// degrees), "scale", "components": [{"type": ..., field: value, ...}], "children": [node, ...]}.
// An instance node adds "template": "@Enemy"; its "components" entries change the fields of the
// instance root's components of that type (in order), or add one when there is none left;
// "children" are added; "overrides": {"Body/Gun": {node keys}} changes objects inside it.
//
// References: "@Name" an asset ("@Template", "@Template/child/path" and "@Template:Type" reach
// into a template), "#path" an object of the same tree ("#" is a template's root; a scene's
// paths start with a root's name) and "#path:Type" a component on it.
#include "platform/content/Template.h"
#include "platform/content/TypeRegistry.h"
#include "platform/engine/EngineModule.h"
#include "platform/scene/Scene.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform::Content {

struct ContentError {
    std::string file; // as shown: the content directory joined with the file's relative path
    std::string path; // JSON pointer inside the file, "/" for the whole file
    std::string reason;
    // "content/levels/level03.json: /children/4/components/2/_health: expected a number, found \"three\""
    std::string ToString() const;
};

// Engine module so the engine owns it (engine.AddModule<AssetDatabase>()); assets live until
// Unload or destruction, after the engine's scene is cleared.
class AssetDatabase : public EngineModule {
public:
    // With `enableAssets` false no asset hook runs (a check of the content only).
    explicit AssetDatabase(bool enableAssets = true);
    ~AssetDatabase() override;
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    // Loads game.json in `contentDir` and every asset file it names, then enables the new
    // assets. False when any fault was found (all of them are in errors()); what could be
    // loaded stays loaded, with faulty values left at their defaults.
    bool Load(const std::filesystem::path& contentDir);
    // Loads one asset file's text (tests, fuzzing); `file` is the name used in messages and
    // its directory is not read. References may reach assets loaded before.
    bool LoadText(std::string_view file, std::string_view text);

    // Builds a scene file (relative to the content directory) into `scene` and wakes its roots
    // once every object is built; with `wake` false they stay held (a check that runs no hooks).
    bool LoadScene(const std::string& file, Scene& scene, bool wake = true);
    bool LoadSceneText(std::string_view file, std::string_view text, Scene& scene, bool wake = true);
    // The scene game.json names as "scene"; empty when none.
    const std::string& firstScene() const { return _firstScene; }
    const std::filesystem::path& directory() const { return _directory; }

    // On, Load leaves every template tree unbuilt until it is first copied or reached into
    // (a start-up that needs few of them); a fault found then is logged. Off (the default),
    // Load builds and checks them all.
    void SetBuildTemplatesOnFirstUse(bool onFirstUse) { _buildOnFirstUse = onFirstUse; }
    // Builds the templates not built yet; false when that found a fault.
    bool BuildAllTemplates();
    size_t unbuiltTemplateCount() const { return _unbuilt; }

    // Calls OnDisable on every asset, then destroys assets and templates.
    void Unload();

    Asset* Find(std::string_view name) const;
    template <class T> T* Find(std::string_view name) const { return dynamic_cast<T*>(Find(name)); }
    Template* FindTemplate(std::string_view name) const { return Find<Template>(name); }
    // Every asset in load order.
    std::vector<Asset*> assets() const;

    const std::vector<ContentError>& errors() const { return _errors; }
    size_t assetCount() const { return _assets.size(); }
    size_t templateCount() const { return _templateCount; }
    // Objects built from nodes, in templates and scenes (instances count their copied objects).
    size_t nodeCount() const { return _nodeCount; }

    // The content fields of a component or asset as JSON, written as content reads them:
    // "#path" inside `root`'s tree, "@Name" for assets and, given `db`, "@Template/path" inside
    // its templates.
    static Json WriteFields(const Object& object, const SceneObject* root = nullptr,
                            const AssetDatabase* db = nullptr);

private:
    struct Source;
    struct Tree;
    struct Entry;
    class Reader;
    class Build;
    friend class Reader;
    friend class Build;

    bool LoadSources(std::vector<Source> sources);
    // Parses a file's text into its JSON and frees the text; its faults join errors().
    bool ParseSource(Source& source);
    // ParseSource for every file, on several threads when there is much to read.
    void ParseSources(std::vector<Source>& sources);
    // Touches nothing but `source` (its faults stay in it), so files parse in parallel.
    static void Parse(Source& source);
    bool LoadSceneSource(Source source, Scene& scene, bool wake);
    Template* EnsureBuilt(Template& t, Reader& from);
    void BuildOnFirstCopy(const SceneObject& root);

    std::filesystem::path _directory;
    std::string _firstScene;
    std::vector<ContentError> _errors;
    Scene _templates; // template trees: built held, never ticked
    std::vector<std::unique_ptr<Asset>> _assets;
    std::map<std::string, Asset*, std::less<>> _byName;
    struct TemplateState;
    std::map<const Template*, std::unique_ptr<TemplateState>> _templateStates;
    std::vector<const Template*> _building;
    std::unordered_map<const SceneObject*, Template*> _templateOfRoot;
    // The parsed files that templates not yet built are read from.
    std::vector<std::vector<Source>> _keptSources;
    size_t _unbuilt = 0;
    int _loading = 0; // Load or LoadScene calls under way
    size_t _templateCount = 0;
    size_t _nodeCount = 0;
    bool _enableAssets;
    bool _buildOnFirstUse = false;
};

// The --check-content report: every fault, or the counts of what loaded.
struct CheckResult {
    std::vector<ContentError> errors;
    size_t assets = 0;
    size_t templates = 0;
    size_t nodes = 0;
    size_t scenes = 0;
    // Component types on the objects the checked scenes hold, and on the templates that they or
    // any asset reach through references (templates nothing reaches do not count).
    std::set<std::string, std::less<>> componentTypesUsed;
    bool ok() const { return errors.empty(); }
    // "content ok: 42 assets, 7 templates, 310 nodes, 2 scenes"
    std::string Summary() const;
};

// Loads the content directory, then each of `scenes` ("scenes/main.json"), or its first scene
// when none are given, without running any hook.
CheckResult CheckContent(const std::filesystem::path& contentDir,
                         const std::vector<std::string>& scenes = {});

} // namespace Platform::Content
