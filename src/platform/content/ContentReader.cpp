/*
 * Turns the strings in content fields into objects and file paths. Resolve splits a reference into
 * its asset or tree, object path and optional component type, finds the object, and hands it to
 * Select, which picks the object itself or one of its components to suit the requesting field.
 * ResolveFile does the same job for files below the content directory. What these functions reject
 * themselves is recorded through Error at the reader's current path, and the caller gets null or
 * an empty path.
 */
#include "platform/content/AssetDatabaseInternal.h"

namespace Platform::Content {
using namespace Detail;

// Chooses what a reference to `object` yields: a named component if the text gave a type, else the
// first component the field accepts, else the object itself. `shown` is the reference as written
// and serves only the messages.
Object* AssetDatabase::Reader::Select(SceneObject* object, const std::string& shown,
                                      const std::string& typeName, const RefRequest& request) {
    using Target = RefRequest::Target;
    if (!typeName.empty()) {
        // Not checked for null because SplitType returns a type name only if the registry knows
        // it.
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
        // The component named in the text may exist and still be of the wrong type for the field.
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
        // For "@Orc/Hips/Head:Collider", with Collider a registered type, the name is "Orc", the
        // inner path "Hips/Head" and the type "Collider". Without a slash the whole reference is
        // the name and the inner path stays empty.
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
        // The asset itself is meant when it is no template, when the field wants an asset, or when
        // the field takes anything and the text has neither path nor type. Otherwise the search
        // goes on inside the template.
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
        // A component field needs the built tree even without an inner path, because Select then
        // searches the root's components.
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
            // A bare "#" means the template's root, and a longer path starts below the root
            // without naming it.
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
            // Roots may share a name, so the search goes on until one of them also has the rest of
            // the path. For "#Room/Door" a first Room without a Door is passed over for a second
            // that has one.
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
    // All three tests are needed: on Windows "C:x" has a root name and "/x" a root directory, yet
    // neither is absolute.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) {
        Error("the file path " + Quote(relative) + " must be relative to the content directory");
        return {};
    }
    // Compares whole path parts, so "a/../b" is refused although it would stay inside, while a
    // file called "..b" passes. This must look at the path as written, since lexically_normal
    // folds such parts away.
    for (const auto& part : p)
        if (part == "..") {
            Error("the file path " + Quote(relative) + " leaves the content directory");
            return {};
        }
    std::filesystem::path full = (_db._directory / p).lexically_normal();
    // With an error code, a failing file system query ends in the message below instead of an
    // exception.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec)) {
        Error("no file " + Quote(relative) + " in the content directory");
        return {};
    }
    return full;
}

} // namespace Platform::Content
