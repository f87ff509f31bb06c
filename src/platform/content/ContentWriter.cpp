/*
 * Writes an object's fields to JSON, turning pointers back into the reference text that the reader
 * resolves. WriteFields gathers the template roots and gives them to a TreeWriter, which is called
 * for each reference the field codecs meet. Targets that no text can name become null.
 */
#include "platform/content/AssetDatabaseInternal.h"

#include <unordered_map>

namespace Platform::Content {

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
        // Collects names from the target upwards, and Join reverses them. For a Collider on Head,
        // under Hips, under the root, the list is Head, Hips and the result "#Hips/Head:Collider".
        // The root's own name is left out, so the root alone gives "#".
        for (const Transform* t = &object->transform(); t; t = t->parent()) {
            const SceneObject& o = t->sceneObject();
            // Tested before the templates, because the root being written may itself be a
            // template's root and its own objects must then use "#".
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
    // Without a database the map stays empty: assets are still written by name, but objects inside
    // other templates become null.
    if (db)
        for (const auto& [tmpl, state] : db->_templateStates)
            if (tmpl->root()) templates.emplace(tmpl->root(), tmpl);
    TreeWriter writer(root, std::move(templates));
    return ContentDetail::WriteFields(*type, type->Cast(&object), writer);
}

} // namespace Platform::Content
