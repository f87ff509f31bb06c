/*
 * Reads and changes single coordinates of a transform's position, and gathers or picks among its
 * descendants. The setters read the whole position, change one part and write it back; the
 * Increase functions build on the getters and setters.
 */
#include "utility/TransformExtensions.h"

#include "platform/log/EngineLog.h"
#include "utility/ListExtensions.h"

#include <string>

namespace Norvane::Systems::Utility {

using Platform::Transform;

void SetX(Transform& t, float x) {
    Platform::Vector3 p = t.position();
    p.x = x;
    t.SetPosition(p);
}

void SetY(Transform& t, float y) {
    Platform::Vector3 p = t.position();
    p.y = y;
    t.SetPosition(p);
}

void SetZ(Transform& t, float z) {
    Platform::Vector3 p = t.position();
    p.z = z;
    t.SetPosition(p);
}

float GetX(const Transform& t) {
    return t.position().x;
}

float GetY(const Transform& t) {
    return t.position().y;
}

float GetZ(const Transform& t) {
    return t.position().z;
}

void IncreaseX(Transform& t, float d) {
    SetX(t, GetX(t) + d);
}

void IncreaseY(Transform& t, float d) {
    SetY(t, GetY(t) + d);
}

void IncreaseZ(Transform& t, float d) {
    SetZ(t, GetZ(t) + d);
}

std::vector<Transform*>& GetAllChildren(const Transform& parent, std::vector<Transform*>& list) {
    // Depth first: each child is followed by its own descendants before the next sibling. The
    // parent itself is left out, and the list is added to, not cleared.
    for (Transform* child : parent.children()) {
        list.push_back(child);
        GetAllChildren(*child, list);
    }
    return list;
}

std::vector<Transform*> GetAllChildren(const Transform& parent) {
    std::vector<Transform*> list;
    GetAllChildren(parent, list);
    return list;
}

Transform& GetRandomChild(const Transform& t) {
    const std::vector<Transform*> all = GetAllChildren(t);
    Platform::EngineLog::Info(std::to_string(all.size()));
    // Draws among descendants at every depth. The list holds pointers, so the returned transform
    // does not depend on this local vector.
    return *Random(all);
}

} // namespace Norvane::Systems::Utility
