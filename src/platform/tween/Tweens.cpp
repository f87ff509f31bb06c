/*
 * Builds tweens that animate a transform. Most factories pass a getter and setter holding a plain
 * reference to the transform to one helper, which makes the slot in the current engine, ties it to
 * the transform's scene object and returns a handle. The captured reference is good only as long
 * as that object lives, so the guard must be set for every tween made here on a transform. Nothing
 * moves during these calls, as the getter is first read when the tween starts.
 */
#include "platform/tween/Tweens.h"

#include "platform/scene/SceneObject.h"

namespace Platform::Tweens {

using namespace TweenDetail;

namespace {
template <class T, class G, class S>
Tween Guarded(Mode mode, Transform& transform, G getter, S setter, const T& end, float duration) {
    Slot& s = Make<T>(mode, std::move(getter), std::move(setter), end, duration);
    // The lambdas keep a reference to the transform, so the slot has to be guarded before the
    // handle goes out.
    Guard(s, transform.sceneObject());
    return TweenEngine::Current().HandleOf(s);
}

Tween EulerRotation(Transform& t, const Vector3& euler, float duration, bool local) {
    // Angles travel as angles, so a turn of 360 or more is not folded away.
    Tween tween = local ? Guarded<Vector3>(
                              Mode::Lerp, t, [&t] { return t.localEulerAngles(); },
                              [&t](const Vector3& v) { t.SetLocalEulerAngles(v); }, euler, duration)
                        : Guarded<Vector3>(
                              Mode::Lerp, t, [&t] { return t.eulerAngles(); },
                              [&t](const Vector3& v) { t.SetEulerAngles(v); }, euler, duration);
    // The angles are an offset from the start value: a start of 30 and an angle of 720 runs from
    // 30 to 750, two full turns. As a quaternion, 720 would be no turn at all.
    return tween.SetRelative(true);
}
} // namespace

Tween TimeScale(Tween target, float end, float duration) {
    // Both lambdas hold their own copy of the handle, since the parameter is gone by the time they
    // run. The setter is mutable because it changes the scale through that copy.
    return To([target] { return target.timeScale(); }, [target](float v) mutable { target.SetTimeScale(v); },
              end, duration);
}

Tween Move(Transform& t, const Vector3& end, float duration) {
    return Guarded<Vector3>(
        Mode::Lerp, t, [&t] { return t.position(); }, [&t](const Vector3& v) { t.SetPosition(v); }, end,
        duration);
}

Tween LocalMove(Transform& t, const Vector3& end, float duration) {
    return Guarded<Vector3>(
        Mode::Lerp, t, [&t] { return t.localPosition(); }, [&t](const Vector3& v) { t.SetLocalPosition(v); },
        end, duration);
}

Tween Rotate(Transform& t, const Vector3& euler, float duration, RotateMode mode) {
    if (mode == RotateMode::Relative) return EulerRotation(t, euler, duration, false);
    // A quaternion does not count turns, so from 0 an angle of 350 about one axis turns back by
    // 10.
    return Rotate(t, Euler(euler), duration);
}

Tween Rotate(Transform& t, const Quaternion& end, float duration) {
    return Guarded<Quaternion>(
        Mode::Slerp, t, [&t] { return t.rotation(); }, [&t](const Quaternion& q) { t.SetRotation(q); }, end,
        duration);
}

Tween LocalRotate(Transform& t, const Vector3& euler, float duration, RotateMode mode) {
    if (mode == RotateMode::Relative) return EulerRotation(t, euler, duration, true);
    return LocalRotate(t, Euler(euler), duration);
}

Tween LocalRotate(Transform& t, const Quaternion& end, float duration) {
    return Guarded<Quaternion>(
        Mode::Slerp, t, [&t] { return t.localRotation(); },
        [&t](const Quaternion& q) { t.SetLocalRotation(q); }, end, duration);
}

Tween Scale(Transform& t, const Vector3& end, float duration) {
    return Guarded<Vector3>(
        Mode::Lerp, t, [&t] { return t.localScale(); }, [&t](const Vector3& v) { t.SetLocalScale(v); }, end,
        duration);
}

Tween Scale(Transform& t, float end, float duration) {
    return Scale(t, Vector3(end), duration);
}

Tween PunchScale(Transform& t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    Tween tween = Guarded<Vector3>(
        Mode::Punch, t, [&t] { return t.localScale(); }, [&t](const Vector3& v) { t.SetLocalScale(v); },
        punch, duration);
    // The helper returns only a handle, so the slot is looked up again to set the fields that just
    // a punch has. Here the end value is the size of the swing and not a scale to arrive at.
    if (Slot* s = TweenEngine::Resolve(tween)) {
        s->vibrato = vibrato;
        s->elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    }
    return tween;
}

Tween Path(Transform& t, std::span<const Vector3> points, float duration, const PathOptions& options) {
    TweenEngine& engine = TweenEngine::Current();
    Slot& s = engine.Create(Mode::Path, duration);
    Guard(s, t.sceneObject());
    engine.SetPath(s, t, points);
    // A fraction of the path, held in 0..1: 1.5 is stored as 1, and -0.2 as 0, which keeps the
    // rotation.
    s.path.lookAhead = std::clamp(options.lookAhead, 0.0f, 1.0f);
    s.path.lockRotation = options.lockRotation;
    return TweenEngine::Current().HandleOf(s);
}

} // namespace Platform::Tweens
