/*
 * Walks a live object and its descendants depth first and writes each one as a JSON node, leaving
 * out position, rotation and scale when they equal the defaults. Components are written through
 * their registered type's fields. A field that refers to an object goes through TreeWriter, which
 * turns the pointer into text relative to one reference root, and that root is passed unchanged
 * down the recursion.
 */
#include "NodeJson.h"

#include "platform/content/TypeRegistry.h"

#include <cmath>

namespace BowmanTools {

using Platform::Vector3;

namespace {

// Thousandths of a degree: finer is the float noise of turning a rotation back into angles.
double TidyAngle(float degrees) {
    const double a = std::round(static_cast<double>(degrees) * 1e3) / 1e3;
    // An angle such as 359.9996 rounds up to 360 and is written as 0. The comparison with 0.0 also
    // matches negative zero, so "-0.0" never reaches the output.
    return a == 360.0 || a == 0.0 ? 0.0 : a;
}

// References as content reads them: "@Name" for an asset, "#path" (with ":Type" for a
// component) below the root; null for anything outside the tree.
class TreeWriter : public Platform::FieldWriter {
public:
    explicit TreeWriter(const Platform::SceneObject& root) : _root(root) {}

    Platform::Json Reference(const Platform::Object* target, const Platform::RefRequest&) override {
        if (auto* asset = dynamic_cast<const Platform::Asset*>(target)) return "@" + asset->name();
        // A null target fails each cast and ends up as null at the check below.
        const auto* object = dynamic_cast<const Platform::SceneObject*>(target);
        std::string suffix;
        if (auto* component = dynamic_cast<const Platform::Component*>(target)) {
            object = &component->sceneObject();
            // A component whose type isn't registered gets no suffix, so the reference names just
            // its object.
            if (const Platform::TypeInfo* type = Platform::TypeRegistry::Of(*component))
                suffix = ":" + type->name();
        }
        std::string path;
        const Platform::Transform* t = object ? &object->transform() : nullptr;
        // Builds the path from the target upwards, putting each name in front. For a "Point 0"
        // under "Lane" below the root it becomes "/Lane/Point 0", written as "#Lane/Point 0". The
        // root's own name is left out, so the root itself is "#".
        for (; t && t != &_root.transform(); t = t->parent())
            path = "/" + t->sceneObject().name() + path;
        // The climb ran past the topmost parent without meeting the root, or there was no object
        // to start from.
        if (!t) return nullptr;
        return "#" + (path.empty() ? path : path.substr(1)) + suffix;
    }

private:
    const Platform::SceneObject& _root;
};

OrderedJson ComponentJson(const Platform::Component& c, const Platform::TypeInfo& type,
                          const Platform::SceneObject& root) {
    OrderedJson entry = OrderedJson::object();
    entry["type"] = type.name();
    TreeWriter writer(root);
    for (const auto& field : type.fields())
        entry[field.name] = OrderedJson::parse(field.write(type.Cast(&c), writer).dump());
    return entry;
}

} // namespace

OrderedJson NodeJson(const Platform::SceneObject& object, const Platform::SceneObject& referenceRoot) {
    OrderedJson node = OrderedJson::object();
    node["name"] = object.name();
    const Platform::Transform& t = object.transform();
    if (t.localPosition() != Vector3(0.0f)) node["position"] = VectorJson(t.localPosition());
    const Vector3 euler = Platform::EulerAngles(t.localRotation());
    OrderedJson rotation = OrderedJson::array({TidyAngle(euler.x), TidyAngle(euler.y), TidyAngle(euler.z)});
    // Compared after tidying, so a rotation that differs from none by float noise is left out.
    if (rotation != OrderedJson::array({0.0, 0.0, 0.0})) node["rotation"] = rotation;
    if (t.localScale() != Vector3(1.0f)) node["scale"] = VectorJson(t.localScale());
    if (!object.components().empty()) {
        OrderedJson components = OrderedJson::array();
        for (const auto& c : object.components()) {
            const Platform::TypeInfo* type = Platform::TypeRegistry::Of(*c);
            // Components without a registered type have no fields to write and are skipped. If
            // that drops all of them, the node still gets an empty list.
            if (!type) continue;
            components.push_back(ComponentJson(*c, *type, referenceRoot));
        }
        node["components"] = std::move(components);
    }
    if (t.childCount() > 0) {
        OrderedJson children = OrderedJson::array();
        for (const Platform::Transform* child : t.children())
            children.push_back(NodeJson(child->sceneObject(), referenceRoot));
        node["children"] = std::move(children);
    }
    return node;
}

} // namespace BowmanTools
