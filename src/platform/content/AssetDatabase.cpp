/*
 * Turns JSON text into named assets, template trees and scene objects, collecting faults in
 * _errors and carrying on where it can. Load gathers the files game.json lists and hands them to
 * LoadSources, which registers assets before reading their fields so that references can point
 * forward. A template starts as a bare root and is filled by EnsureBuilt, during the load or
 * later, when its root is first copied. Parsed sources stay in memory while a template still needs
 * them, tracked by the unbuilt counts. Scenes go through LoadSceneSource, which releases the roots
 * after the whole tree is built.
 */
#include "platform/content/AssetDatabaseInternal.h"
#include "platform/log/EngineLog.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace Platform::Content {
using namespace Detail;

namespace {
// Counts a load as under way for the life of a local, so every early return lowers the count
// again. A count rather than a flag lets loads nest.
struct Loading {
    explicit Loading(int& counter) : depth(counter) { ++depth; }
    ~Loading() { --depth; }
    int& depth;
};
} // namespace

std::string ContentError::ToString() const {
    return file + ": " + path + ": " + reason;
}

AssetDatabase::AssetDatabase(bool enableAssets) : _enableAssets(enableAssets) {
    // The template scene must never become the engine's scene.
    if (&Scene::Current() == &_templates) Scene::SetCurrent(nullptr);
    // The hook captures this; _templates is a member, so the two go together.
    _templates.SetBeforeCopy([this](const SceneObject& original) { BuildOnFirstCopy(original); });
}

AssetDatabase::~AssetDatabase() {
    // Runs while the members are still alive, so OnDisable hooks can still look up other assets.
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

// Hooks run first, newest asset first, while every asset still exists. The maps hold raw pointers
// to assets and template roots, so they are emptied before _assets destroys what they point to.
void AssetDatabase::Unload() {
    if (_enableAssets)
        for (auto it = _assets.rbegin(); it != _assets.rend(); ++it)
            (*it)->OnDisable();
    _templates.Clear();
    _byName.clear();
    _templateStates.clear();
    _templateOfRoot.clear();
    _keptSources.clear();
    _unbuilt = 0;
    _assets.clear();
    _templateCount = 0;
    _nodeCount = 0;
}

// Builds a template's tree unless that is done already. Returns null just for a cycle; a template
// with a broken body still counts as built. The reader passed in belongs to the place that asked,
// so a cycle is reported there and not at the template's own entry.
Template* AssetDatabase::EnsureBuilt(Template& t, Reader& from) {
    auto it = _templateStates.find(&t);
    if (it == _templateStates.end()) return &t;
    TemplateState& state = *it->second;
    using Stage = TemplateState::Stage;
    if (state.stage == Stage::Built) return &t;
    if (state.stage == Stage::Building) {
        std::string chain;
        // The chain starts at the repeated template, leaving out those that merely led to it. With
        // X, A and B building and A asked for again, the message reads A -> B -> A.
        auto first = std::find(_building.begin(), _building.end(), &t);
        for (auto b = first; b != _building.end(); ++b)
            chain += Quote("@" + (*b)->name()) + " -> ";
        from.Error("template instance cycle: " + chain + Quote("@" + t.name()));
        return nullptr;
    }
    // Marked before any node is read: building a node can ask for other templates, and this stage
    // is how a request for the same one is recognised as a cycle.
    state.stage = Stage::Building;
    _building.push_back(&t);
    Build build(*this, _templates, state.source->display, false);
    build.tree.root = t.root();
    Reader reader(*this, state.source->display, state.path, &build.tree);
    const Json* json = state.json;
    Json parsed;
    // The parse left this template as a range of the file's text, so it is parsed now. The result
    // lives in a local that has to outlast build.Node; a failed parse gives null.
    if (state.later) {
        const Source::Later& at = *state.later;
        json = ParseRange(state.source->text, at.begin, at.end, state.source->display, reader.Pointer(),
                          parsed, _errors)
                   ? &parsed
                   : nullptr;
    }
    // A template whose text is broken keeps its bare root.
    if (json) build.Node(*json, nullptr, reader, t.root(), 0);
    build.Finish();
    _building.pop_back();
    // Set even after faults, so a broken template is not built again and its faults are not
    // repeated.
    state.stage = Stage::Built;
    // Points into the source's JSON, which may be freed just below.
    state.json = nullptr;
    // The counts drop after the tree is finished, so a template still building further up keeps
    // its own source alive through nested builds. Until assetsRead is set, LoadSources still reads
    // fields from this JSON and does the freeing itself. The swap gives the text's memory back,
    // which clear() need not do.
    if (--state.source->unbuilt == 0 && state.source->assetsRead) {
        state.source->json = Json();
        std::string().swap(state.source->text);
    }
    state.source = nullptr;
    if (--_unbuilt == 0) _keptSources.clear();
    return &t;
}

// Called before an object in the template scene is copied. Objects that are not a template's root,
// and roots already built, pass straight through.
void AssetDatabase::BuildOnFirstCopy(const SceneObject& original) {
    if (_unbuilt == 0) return;
    auto it = _templateOfRoot.find(&original);
    if (it == _templateOfRoot.end()) return;
    const TemplateState& state = *_templateStates.at(it->second);
    // A template in the middle of its build also passes, so a copy of its root does not start a
    // second build.
    if (state.stage != TemplateState::Stage::Pending) return;
    const size_t errorsBefore = _errors.size();
    Reader from(*this, state.source->display, state.path);
    EnsureBuilt(*it->second, from);
    // Inside Load the caller reads the faults from errors(); later no one would see them.
    if (_loading == 0)
        for (size_t i = errorsBefore; i < _errors.size(); ++i)
            EngineLog::Error(_errors[i].ToString());
}

bool AssetDatabase::BuildAllTemplates() {
    const size_t errorsBefore = _errors.size();
    // Building one template can build others further along the map, so the stage is tested at each
    // step rather than collected beforehand.
    for (auto& [tmpl, state] : _templateStates)
        if (state->stage == TemplateState::Stage::Pending) {
            Reader from(*this, state->source->display, state->path);
            EnsureBuilt(*const_cast<Template*>(tmpl), from);
        }
    return _errors.size() == errorsBefore;
}

// Works in passes over all files: register each asset by name, build the templates, read the other
// assets' fields, then enable. An asset can therefore refer to one defined in a later file. A
// faulty entry is reported and skipped without stopping the rest.
bool AssetDatabase::LoadSources(std::vector<Source> sources) {
    Loading loading(_loading);
    const size_t errorsBefore = _errors.size();
    const size_t assetsBefore = _assets.size();
    // Points into the sources' JSON, so the sources vector must not grow, and their JSON must not
    // be freed, before the field pass is over.
    struct Entry {
        Asset* asset;
        const Json* json;
        const Source* source;
        std::vector<std::string> path;
    };
    std::vector<Entry> entries;
    std::unordered_map<std::string, std::string> firstSeen; // name -> where, for duplicates

    for (Source& source : sources)
        source.skimTemplates = _buildOnFirstUse;
    ParseSources(sources);
    for (Source& source : sources) {
        if (!source.parsed) continue;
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
            // The path locates the entry in messages: the second one in the list gets assets, 1. A
            // file holding a single asset gets an empty path.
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
            // The first asset keeps the name. Find also sees assets from earlier loads, which
            // firstSeen does not know, hence the two endings of the message.
            if (Find(name)) {
                Scoped s(r, "name");
                auto first = firstSeen.find(name);
                r.Error(
                    "duplicate asset name " + Quote(name) +
                    (first != firstSeen.end() ? " (first at " + first->second + ")" : " (loaded before)"));
                continue;
            }
            firstSeen.emplace(name, here);
            // The kind check above is what makes this static_cast valid.
            std::unique_ptr<Asset> asset(static_cast<Asset*>(type->Create().release()));
            asset->SetName(name);
            Asset* raw = asset.get();
            _assets.push_back(std::move(asset));
            _byName.emplace(name, raw);
            if (auto* tmpl = dynamic_cast<Template*>(raw)) {
                // The root exists from now on, before its tree does, so references have something
                // to point at. EnsureBuilt later fills this same object, and _templateOfRoot leads
                // from it back to the template.
                SceneObject& root = _templates.CreateHeld(name);
                ++_nodeCount;
                tmpl->SetRoot(root);
                auto state = std::make_unique<TemplateState>();
                state->json = json;
                state->source = &source;
                state->path = path;
                // A postponed template is recognised by its entry's address in the list: a range
                // with index 3 belongs to the entry at /assets/3. EnsureBuilt then parses that
                // range instead of using state->json.
                for (const Source::Later& later : source.later)
                    if (json == &source.json["assets"][later.index]) state->later = later;
                _templateStates.emplace(tmpl, std::move(state));
                _templateOfRoot.emplace(&root, tmpl);
                ++source.unbuilt;
                ++_unbuilt;
                ++_templateCount;
            }
            entries.push_back({raw, json, &source, path});
        }
    }

    if (!_buildOnFirstUse)
        for (const Entry& e : entries)
            if (auto* tmpl = dynamic_cast<Template*>(e.asset)) {
                Reader r(*this, e.source->display, e.path);
                // Returns at once for a template that an earlier one in this loop has already
                // built.
                EnsureBuilt(*tmpl, r);
            }
    // Templates are left out because their keys are node keys, which Build reads. For the others a
    // bad field is reported and the remaining fields are still read.
    for (const Entry& e : entries) {
        if (dynamic_cast<Template*>(e.asset)) continue;
        Reader r(*this, e.source->display, e.path);
        const TypeInfo* type = TypeRegistry::Of(*e.asset);
        // Fields are read through an untyped pointer, so the type's own Cast supplies it.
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
    // What no unbuilt template needs goes now; the rest stays until its trees are built.
    for (Source& source : sources) {
        // From here on EnsureBuilt frees a source when its last template is built. Sources with
        // none left to build are past that point and are freed here.
        source.assetsRead = true;
        if (source.unbuilt == 0) {
            source.json = Json();
            std::string().swap(source.text);
        }
    }
    // Template states point at elements of this vector and into their JSON. Moving a vector hands
    // over its storage, so those addresses stay valid; copying the sources would leave them
    // dangling.
    if (_unbuilt > 0) _keptSources.push_back(std::move(sources));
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

// A game.json that is unreadable, malformed or not an object ends the load. Any other fault is
// recorded and the rest still loads, with the result taken from whether _errors grew.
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
            // Indexed by layer number and local to this call, to catch two names given to one
            // number; the name met first stays.
            std::array<std::string, Layers::Count> named;
            for (auto l = value.begin(); l != value.end(); ++l) {
                Scoped e(at, l.key());
                // The range is checked as long long before narrowing to int, so 4294967296 is
                // refused instead of wrapping to 0.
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
    // Waits until all of game.json is read, so layer names are set before any template node that
    // uses them is built, whatever the order of the keys. The result can be ignored because the
    // error count below includes its faults.
    LoadSources(std::move(sources));
    return _errors.size() == errorsBefore;
}

// Unknown keys are reported and passed over, while a missing or wrong objects list ends the load.
// After a fault in a node the rest is still built and, if asked, woken, so false does not mean the
// scene is empty.
bool AssetDatabase::LoadSceneSource(Source source, Scene& scene, bool wake) {
    Loading loading(_loading);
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
        // Null means no object was made for this node; it is kept out of the roots, which are
        // dereferenced below.
        if (SceneObject* root = build.Node(objects[i], nullptr, at, nullptr, 0))
            build.tree.roots.push_back(root);
    }
    build.Finish();
    // Released in file order, after Finish, so hooks that run on waking find the other roots
    // already built.
    if (wake)
        for (SceneObject* root : build.tree.roots)
            scene.Release(*root);
    return _errors.size() == errorsBefore;
}

// The name is joined to the directory that Load recorded, so Load has to come first.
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

// Here the file name is a label for messages; the scene's text comes from the caller.
bool AssetDatabase::LoadSceneText(std::string_view file, std::string_view text, Scene& scene, bool wake) {
    Source source;
    source.display = std::string(file);
    source.text = std::string(text);
    return LoadSceneSource(std::move(source), scene, wake);
}

} // namespace Platform::Content
