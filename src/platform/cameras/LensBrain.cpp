#include "platform/cameras/LensBrain.h"

#include "platform/cameras/CameraModule.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/content/FieldCodecs.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>

namespace Platform {

void LensBrain::DescribeContent(TypeBuilder<LensBrain>& t) {
    t.Field("defaultBlend", &LensBrain::_defaultBlend);
    t.Field("customBlends", &LensBrain::_customBlends);
    t.Field("ignoreTimeScale", &LensBrain::_ignoreTimeScale);
}

VirtualCamera* LensBrain::ActiveVirtualCamera() const {
    CameraModule* m = CameraModule::Find();
    return m ? m->Live() : nullptr;
}

CameraBlend LensBrain::FindBlend(std::string_view from, std::string_view to) const {
    if (const BlendSettings* s = _customBlends.Get()) return s->Find(from, to);
    return _defaultBlend;
}

const std::string& LensBrain::followName() const {
    return sceneObject().name();
}

CameraPose LensBrain::ReadMainCamera() const {
    const Camera* camera = GetComponent<Camera>();
    const float fov = camera ? camera->fieldOfView : (_wrote ? _written.fieldOfView : _base.fieldOfView);
    return {transform().position(), transform().rotation(), fov};
}

void LensBrain::WriteMainCamera(const CameraPose& pose) {
    transform().SetPositionAndRotation(pose.position, pose.rotation);
    if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = pose.fieldOfView;
    // Read back, so that the next step can tell whether anything else moved the camera.
    _written = pose;
    _wrote = true;
    _written = ReadMainCamera();
}

CameraPose LensBrain::PoseOf(Source& source) const {
    switch (source.kind) {
    case Source::Kind::Camera:
        if (VirtualCamera* c = source.camera.Get()) source.still = c->pose();
        return source.still;
    case Source::Kind::Follow:
        return _base;
    case Source::Kind::Still:
        break;
    }
    return source.still;
}

void LensBrain::UpdateBrain(float deltaTime, float unscaledDelta) {
    const float dt = _ignoreTimeScale ? unscaledDelta : deltaTime;

    // The follow camera writes the main camera's pose in LateUpdate. When what is there is not
    // what the brain left, that is the follow pose of this frame; otherwise it has not changed.
    const CameraPose current = ReadMainCamera();
    // It never sets the lens, though: a field of view the brain did not write is the camera's own,
    // which the follow layer keeps after a virtual camera's lens is gone.
    if (!_wrote || current.fieldOfView != _written.fieldOfView) _ownFieldOfView = current.fieldOfView;
    if (!_wrote || !(current == _written)) {
        _base = current;
        _base.fieldOfView = _ownFieldOfView;
    }

    VirtualCamera* live = ActiveVirtualCamera();
    const bool liveIsFollow = live == nullptr;
    const std::string& liveName = liveIsFollow ? followName() : live->sceneObject().name();
    if (!_started) {
        _started = true;
        _blending = false;
    } else if (liveIsFollow != _liveIsFollow || (!liveIsFollow && live != _live.Get())) {
        Source from;
        from.name = _liveName;
        from.still = _unshaken;
        if (_blending)
            from.kind = Source::Kind::Still; // an interrupted blend goes on from where it got to
        else if (_liveIsFollow)
            from.kind = Source::Kind::Follow;
        else if (_live)
            from = {Source::Kind::Camera, _live, _unshaken, _liveName};
        else
            from.kind = Source::Kind::Still;
        _from = std::move(from);
        _blend = FindBlend(_from.name, liveName);
        _blendElapsed = 0.0f;
        _blending = !_blend.isCut();
    }
    _live = Ref<VirtualCamera>(live);
    _liveIsFollow = liveIsFollow;
    _liveName = liveName;

    CameraPose out = liveIsFollow ? _base : live->pose();
    if (_blending) {
        // The frame that saw the change counts: a 1 s blend is done 60 frames later, not 61.
        _blendElapsed += dt;
        out = CameraPose::Lerp(PoseOf(_from), out, _blend.Weight(_blendElapsed));
        if (_blendElapsed >= _blend.time - CameraTimeEpsilon) _blending = false;
    }
    _unshaken = out;

    const Vector3 shake = CameraModule::Get().ShakeOffset();
    if (shake != Vectors::zero) out.position += out.rotation * shake;
    _output = out;

    // The follow camera's own pose is left alone unless the brain has something to add.
    if (liveIsFollow && !_blending && shake == Vectors::zero && current == out) {
        _wrote = false;
        return;
    }
    WriteMainCamera(out);
}

void LensBrain::OnEnable() {
    CameraModule::Get()._brains.push_back(this);
    _started = false;
    _wrote = false;
}

void LensBrain::OnDisable() {
    if (CameraModule* m = CameraModule::Find()) std::erase(m->_brains, this);
}

} // namespace Platform
