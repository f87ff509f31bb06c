/*
 * Builds scene objects from parsed JSON nodes in two passes. Node obtains the object for a JSON
 * node, and Apply goes through its keys, calling Node for children, itself for overrides and
 * Components for the component list. Components only finds or adds each component and queues it in
 * _pending; Finish then reads the field values, so it has to run after the nodes are built and
 * while their JSON is still alive. Faults go to the Reader under the path that Scoped maintains,
 * and the rest of the tree is still built.
 */
#include "platform/content/AssetDatabaseInternal.h"

#include <unordered_map>

namespace Platform::Content {
using namespace Detail;

// Returns null only for a node that is not an object or lies too deep. With a shell, that object
// is filled in place and no other is created; a "template" key is then an error, but the remaining
// keys are still applied.
SceneObject* AssetDatabase::Build::Node(const Json& node, Transform* parent, Reader& at, SceneObject* shell,
                                        int depth) {
    if (!node.is_object()) {
        at.Error("expected a node (an object), found " + ContentDetail::Found(node));
        return nullptr;
    }
    // A node exactly at the limit is still built, but its children are refused, which bounds the
    // recursion between Node and Apply.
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
                // The copy arrives as a whole tree, so all its objects are counted here; children
                // added by this node's own JSON are counted by their own Node calls.
                _db._nodeCount += CountTree(*object);
                instance = true;
            }
        }
    }
    // Plain nodes also arrive here, since without a shell or a successful copy there is no object
    // yet.
    if (!object) {
        // A faulty instance still gets an object so paths and counts stay in step.
        object = parent ? &_scene.CreateObject("", parent) : &_scene.CreateHeld("");
        ++_db._nodeCount;
    }
    // The instance flag is set only by a successful copy, so after a failed reference the listed
    // components are added, not matched, and "overrides" is reported too.
    Apply(*object, node, at, instance, shell != nullptr, depth);
    return object;
}

// Applies the keys present in the JSON and leaves everything else on the object as it was, which
// is what lets an instance keep its template's values. A faulty key is reported and the loop goes
// on to the next.
void AssetDatabase::Build::Apply(SceneObject& object, const Json& node, Reader& at, bool instance,
                                 bool isShell, int depth) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        Scoped s(at, key);
        if (key == "template") continue;
        // On a template's root this key gives the kind of asset, so it must not reach the
        // unknown-key error below.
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
                // The range was checked as long long before this narrowing, so 4294967296 is
                // refused instead of wrapping to layer 0.
                object.SetLayer(static_cast<int>(value.get<long long>()));
            } else {
                at.Error("expected a layer name or a number from 0 to 31, found " +
                         ContentDetail::Found(value));
            }
        } else if (key == "active") {
            // Starts from the current state, so if Read leaves the variable untouched, the object
            // is set to what it already had. The vectors and the rotation below work the same way.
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
            // Children are added to those an instance already has. Node's result can be ignored
            // because it has reported its own faults, and the siblings still get built.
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
                // The path is looked up from the instance's root when its turn comes, after
                // earlier overrides have been applied.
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
            // Scoped to this block so that "type" is off the path again before the path is queued
            // below.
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
            // Counts the entries of this type matched so far. With two components of the type, the
            // first entry has n = 0 and takes the first; n becomes 1, so the second entry passes
            // over the first component and takes the second. Only an identical TypeInfo advances
            // seen, so components of other types in between don't matter.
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
            // The kind check above is what makes this cast valid. Ownership passes to the object,
            // and target only points at the component.
            auto* component = static_cast<Component*>(created.release());
            target = &object.AddComponent(std::unique_ptr<Component>(component));
        }
        // The entry holds raw pointers to the component and its JSON, so both must stay in place
        // until Finish. The path is saved because the Reader will have moved on by then.
        _pending.push_back({target, type, &entry, at.path()});
    }
}

void AssetDatabase::Build::Finish() {
    for (const Pending& p : _pending) {
        Reader r(_db, _file, p.path, &tree);
        // Field readers take an untyped pointer, so it has to come from the type's own Cast: with
        // multiple inheritance the address can differ from that of the Component base.
        void* self = p.type->Cast(p.component);
        for (auto it = p.json->begin(); it != p.json->end(); ++it) {
            if (it.key() == "type") continue;
            Scoped s(r, it.key());
            // Declared fields are tried first, so a type's own field called "enabled" takes
            // precedence over the component's switch.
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
    // Keeps a later Finish from reading the same entries again through old pointers.
    _pending.clear();
}

} // namespace Platform::Content
