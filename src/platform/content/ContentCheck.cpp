/*
 * Loads the content directory and the wanted scenes, then reports faults, counts and the component
 * types in use. CheckContent drives the load, while UsageWalk finds the types by writing out
 * fields and dropping the JSON, so that references met on the way arrive in Reference. Templates
 * reached like this are queued and walked by Drain. The walk fills the result's own set and keeps
 * pointers into the database, so both must outlive it.
 */
#include "platform/content/AssetDatabaseInternal.h"

#include <unordered_map>
#include <unordered_set>

namespace Platform::Content {

namespace {

// Walks what the content reaches: the objects of the checked scenes, every asset's fields and,
// through references, the templates those name (a template's copies inside another tree are
// already part of that tree).
class UsageWalk : public FieldWriter {
public:
    // Maps each template's root back to its template, so that a reference to an object deep inside
    // can be traced to its owner. Templates without a root are left out.
    UsageWalk(const AssetDatabase& db, std::set<std::string, std::less<>>& used) : _used(used) {
        for (Asset* asset : db.assets())
            if (auto* t = dynamic_cast<Template*>(asset); t && t->root()) _templateOf.emplace(t->root(), t);
    }

    void WalkAsset(const Object& asset) { WriteAll(asset); }
    void WalkTree(const SceneObject& root) {
        root.VisitTree(true, [&](const SceneObject& o) {
            for (const auto& c : o.components()) {
                if (const TypeInfo* type = TypeRegistry::Of(*c)) _used.insert(type->name());
                WriteAll(*c);
            }
            return true;
        });
    }
    // Templates reached so far and not yet walked, until none are left.
    void Drain() {
        // Walking a tree can queue further templates, so the entry is popped before the walk and
        // the queue is tested afresh each time round.
        while (!_pending.empty()) {
            const Template* t = _pending.back();
            _pending.pop_back();
            WalkTree(*t->root());
        }
    }

    Json Reference(const Object* target, const RefRequest&) override {
        if (auto* t = dynamic_cast<const Template*>(target)) {
            Reach(t);
        } else if (auto* c = dynamic_cast<const Component*>(target)) {
            ReachOwner(c->sceneObject());
        } else if (auto* o = dynamic_cast<const SceneObject*>(target)) {
            ReachOwner(*o);
        }
        return nullptr;
    }

private:
    void WriteAll(const Object& object) {
        if (const TypeInfo* type = TypeRegistry::Of(object))
            ContentDetail::WriteFields(*type, type->Cast(&object), *this);
    }
    void ReachOwner(const SceneObject& object) {
        // Climbs the parents and stops at the nearest template root. An object under no template,
        // such as one placed directly in a scene, reaches nothing.
        for (const Transform* t = &object.transform(); t; t = t->parent())
            if (auto it = _templateOf.find(&t->sceneObject()); it != _templateOf.end())
                return Reach(it->second);
    }
    void Reach(const Template* t) {
        // The set lets a template be queued once only, so templates that refer to each other still
        // let Drain finish.
        if (t->root() && _walked.insert(t).second) _pending.push_back(t);
    }

    std::set<std::string, std::less<>>& _used;
    std::unordered_map<const SceneObject*, const Template*> _templateOf;
    std::unordered_set<const Template*> _walked;
    std::vector<const Template*> _pending;
};

} // namespace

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
    // With no scenes named, the database's first scene is used. If that is empty too, only the
    // assets and the templates they reach are walked.
    if (files.empty() && !db.firstScene().empty()) files.push_back(db.firstScene());
    UsageWalk usage(db, result.componentTypesUsed);
    for (Asset* asset : db.assets())
        if (!dynamic_cast<Template*>(asset)) usage.WalkAsset(*asset);
    for (const std::string& file : files) {
        Scene scene;
        db.LoadScene(file, scene, false);
        for (const SceneObject* root : scene.roots())
            usage.WalkTree(*root);
        usage.Drain();
        scene.Clear();
    }
    // With no scene the loop above has not run, so templates reached from asset fields are walked
    // here.
    usage.Drain();
    result.errors = db.errors();
    result.assets = db.assetCount();
    result.templates = db.templateCount();
    result.nodes = db.nodeCount();
    result.scenes = files.size();
    return result;
}

} // namespace Platform::Content
