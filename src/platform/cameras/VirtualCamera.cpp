/*
 * Keeps a virtual camera's object on its targets and supplies what is needed to choose between
 * cameras. Enabling adds the camera to CameraModule's list and disabling takes it out; the counter
 * that settles priority ties comes from the same module. UpdatePose moves the object and pose()
 * reads the transform back, so UpdatePose has to run first for a fresh pose.
 */
#include "platform/cameras/VirtualCamera.h"

#include "platform/cameras/CameraModule.h"
#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>

namespace Platform {

void VirtualCamera::DescribeContent(TypeBuilder<VirtualCamera>& t) {
    t.Field("priority", &VirtualCamera::_priority);
    t.Field("follow", &VirtualCamera::_follow);
    t.Field("lookAt", &VirtualCamera::_lookAt);
    t.Field("followOffset", &VirtualCamera::_followOffset);
    t.Field("fieldOfView", &VirtualCamera::_fieldOfView);
}

void VirtualCamera::SetPriority(int priority) {
    // Setting a camera's priority again without lowering it counts as raising it, so a
    // hand-over to a camera that already holds the top value still wins the tie.
    if (priority >= _priority) _raisedOrder = CameraModule::Get().NextRaise();
    _priority = priority;
}

Transform* VirtualCamera::follow() const {
    SceneObject* o = _follow.Get();
    return o ? &o->transform() : nullptr;
}
void VirtualCamera::SetFollow(Transform* target) {
    _follow = target ? Ref<SceneObject>(&target->sceneObject()) : Ref<SceneObject>();
}
Transform* VirtualCamera::lookAt() const {
    SceneObject* o = _lookAt.Get();
    return o ? &o->transform() : nullptr;
}
void VirtualCamera::SetLookAt(Transform* target) {
    _lookAt = target ? Ref<SceneObject>(&target->sceneObject()) : Ref<SceneObject>();
}

CameraPose VirtualCamera::pose() const {
    return {transform().position(), transform().rotation(), _fieldOfView};
}

void VirtualCamera::UpdatePose() {
    const Transform* f = follow();
    const Transform* l = lookAt();
    if (!f && !l) return;
    Transform& self = transform();
    Vector3 position = self.position();
    Quaternion rotation = self.rotation();
    if (f) {
        const Quaternion fr = f->rotation();
        // The target's rotation turns the offset: with the target turned 180 degrees about Y, (0,
        // 1.5, -3) ends up 3 units along +Z from it.
        position = f->position() + fr * _followOffset;
        rotation = fr;
    }
    if (l) {
        // Measured from the position just computed, so the aim is right for the followed place and
        // replaces the target's rotation.
        const Vector3 towards = l->position() - position;
        // A target on the camera itself gives no direction: keep the last one.
        if (glm::dot(towards, towards) > 1e-10f) rotation = LookRotation(towards);
    }
    self.SetPositionAndRotation(position, rotation);
}

void VirtualCamera::OnEnable() {
    CameraModule& m = CameraModule::Get();
    m._cameras.push_back(this);
    _raisedOrder = m.NextRaise();
}

void VirtualCamera::OnDisable() {
    // Find may give null here: without a module there is no list to leave.
    if (CameraModule* m = CameraModule::Find()) std::erase(m->_cameras, this);
}

} // namespace Platform
