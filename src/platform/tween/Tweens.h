#pragma once
// Factories of tweens on the current engine. A tween reads its start value when it starts
// (after its delay, at the next engine update at the earliest) and writes a value at every
// step. Values: float, Vector2, Vector3, Vector4 (Color) and Quaternion (by the shortest way).
//
// Facilities add their own helpers on top of To(target, getter, setter, end, duration): the
// getter and setter may hold plain references into `target`, because they are never called
// once it is destroyed (the tween dies with it, silently). Getters of up to 48 bytes of
// captures and setters of up to 24 are stored without allocating.
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

#include <algorithm>
#include <concepts>
#include <span>
#include <type_traits>
#include <utility>

namespace Platform {

namespace TweenDetail {
template <class T> struct Value;
template <> struct Value<float> {
    static Vector4 Pack(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
    static float Unpack(const Vector4& v) { return v.x; }
    static float Lerp(const Vector4& a, const Vector4& d, float t) { return a.x + d.x * t; }
};
template <> struct Value<Vector2> {
    static Vector4 Pack(const Vector2& v) { return {v.x, v.y, 0.0f, 0.0f}; }
    static Vector2 Unpack(const Vector4& v) { return {v.x, v.y}; }
    static Vector2 Lerp(const Vector4& a, const Vector4& d, float t) {
        return {a.x + d.x * t, a.y + d.y * t};
    }
};
template <> struct Value<Vector3> {
    static Vector4 Pack(const Vector3& v) { return {v.x, v.y, v.z, 0.0f}; }
    static Vector3 Unpack(const Vector4& v) { return {v.x, v.y, v.z}; }
    static Vector3 Lerp(const Vector4& a, const Vector4& d, float t) {
        return {a.x + d.x * t, a.y + d.y * t, a.z + d.z * t};
    }
};
template <> struct Value<Vector4> {
    static Vector4 Pack(const Vector4& v) { return v; }
    static Vector4 Unpack(const Vector4& v) { return v; }
    static Vector4 Lerp(const Vector4& a, const Vector4& d, float t) { return a + d * t; }
};
template <> struct Value<Quaternion> {
    static Vector4 Pack(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
    static Quaternion Unpack(const Vector4& v) { return Quaternion(v.w, v.x, v.y, v.z); }
    // Rotations go by Slerp; this serves only to complete the set.
    static Quaternion Lerp(const Vector4& a, const Vector4& d, float t) { return Unpack(a + d * t); }
};

template <class T>
concept Tweenable = requires(const T& t, const Vector4& v) {
    { Value<T>::Pack(t) } -> std::same_as<Vector4>;
    { Value<T>::Unpack(v) } -> std::same_as<T>;
    { Value<T>::Lerp(v, v, 0.0f) } -> std::same_as<T>;
};
template <class G> using GetterValue = std::remove_cvref_t<std::invoke_result_t<std::decay_t<G>&>>;

template <class T, class D> size_t LerpRun(TweenEngine& engine, const uint32_t* list, size_t count) {
    size_t k = 0;
    do {
        // Read afresh each time: a setter may create tweens, and the pool may grow.
        const uint32_t index = list[k];
        Record& r = engine.RecordAt(index);
        r.setter.By<D>()(Value<T>::Lerp(r.start, r.change, engine.EasedAt(index)));
    } while (++k < count && engine.Continues(list[k], &LerpRun<T, D>));
    return k;
}

template <class T, class S> void SetWriter(Slot& s, S&& setter) {
    using D = std::decay_t<S>;
    s.record->setter.Emplace(std::forward<S>(setter));
    s.record->lerp = &LerpRun<T, D>;
    s.write = [](Record& r, Vector4 v) { r.setter.By<D>()(Value<T>::Unpack(v)); };
    s.dispose = [](Record& r) { r.setter.Destroy<D>(); };
}
template <class T, class G> void SetReader(Slot& s, G&& getter) {
    using D = std::decay_t<G>;
    s.getter.Emplace(std::forward<G>(getter));
    s.read = [](void* p) { return Value<T>::Pack(static_cast<T>((*static_cast<D*>(p))())); };
}

template <class T, class G, class S>
Slot& Make(Mode mode, G&& getter, S&& setter, const T& end, float duration) {
    static_assert(Tweenable<T>, "tweens animate float, Vector2, Vector3, Vector4 and Quaternion");
    static_assert(std::is_invocable_v<std::decay_t<S>&, T>, "the setter must take the getter's value type");
    Slot& s = TweenEngine::Current().Create(mode, duration);
    SetReader<T>(s, std::forward<G>(getter));
    SetWriter<T>(s, std::forward<S>(setter));
    s.end = Value<T>::Pack(end);
    return s;
}

inline void Guard(Slot& s, const Object& target) {
    s.guard = Ref<const Object>(&target);
    TweenEngine::Current().SetFlag(s, Flag::Guarded, true);
}

template <class T> constexpr Mode ModeOf() {
    return std::is_same_v<T, Quaternion> ? Mode::Slerp : Mode::Lerp;
}
} // namespace TweenDetail

enum class RotateMode : uint8_t {
    Shortest, // to the rotation the angles describe, by the shortest way
    Relative, // by the angles, added to the present ones (beyond 360 degrees if asked)
};

struct PathOptions {
    // Turns the object to look at the point this fraction of the path ahead; 0 keeps its rotation.
    float lookAhead = 0.0f;
    // Axes whose angle keeps its present value while looking ahead (X: no pitching).
    Axis lockRotation = Axis::None;
};

namespace Tweens {

// From the getter's value at start to `end` over `duration` seconds.
template <class G, class S>
Tween To(G&& getter, S&& setter, const TweenDetail::GetterValue<G>& end, float duration) {
    using T = TweenDetail::GetterValue<G>;
    auto& s = TweenDetail::Make<T>(TweenDetail::ModeOf<T>(), std::forward<G>(getter), std::forward<S>(setter),
                                   end, duration);
    return TweenEngine::Current().HandleOf(s);
}

// As To, on a value that lives in `target`: killed silently once `target` is destroyed.
template <class G, class S>
Tween To(const Object& target, G&& getter, S&& setter, const TweenDetail::GetterValue<G>& end,
         float duration) {
    using T = TweenDetail::GetterValue<G>;
    auto& s = TweenDetail::Make<T>(TweenDetail::ModeOf<T>(), std::forward<G>(getter), std::forward<S>(setter),
                                   end, duration);
    TweenDetail::Guard(s, target);
    return TweenEngine::Current().HandleOf(s);
}

// From a fixed `from` to `to`: a progress value handed to `setter` at every step.
template <class T, class S>
Tween FromTo(const T& from, const std::type_identity_t<T>& to, float duration, S&& setter) {
    auto& s = TweenDetail::Make<T>(
        TweenDetail::ModeOf<T>(), [from] { return from; }, std::forward<S>(setter), to, duration);
    return TweenEngine::Current().HandleOf(s);
}

// A field of `owner`, written directly.
template <class T>
Tween Property(const Object& owner, T& field, const std::type_identity_t<T>& end, float duration) {
    T* p = &field;
    return To(
        owner, [p] { return *p; }, [p](const T& v) { *p = v; }, end, duration);
}

// Swings the value by up to `punch` and back to where it began, `vibrato` swings in all,
// coming back past the start by `elasticity` (0..1) of each swing.
template <class G, class S>
Tween Punch(G&& getter, S&& setter, const TweenDetail::GetterValue<G>& punch, float duration,
            int vibrato = 10, float elasticity = 1.0f) {
    using T = TweenDetail::GetterValue<G>;
    static_assert(!std::is_same_v<T, Quaternion>, "punch a rotation through its angles");
    auto& s = TweenDetail::Make<T>(TweenDetail::Mode::Punch, std::forward<G>(getter), std::forward<S>(setter),
                                   punch, duration);
    s.vibrato = vibrato;
    s.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return TweenEngine::Current().HandleOf(s);
}

// Another tween's own time scale.
Tween TimeScale(Tween target, float end, float duration);

// Transforms: each tween is killed silently when the transform's scene object is destroyed.
Tween Move(Transform& transform, const Vector3& end, float duration);
Tween LocalMove(Transform& transform, const Vector3& end, float duration);
// Euler angles in degrees; for Relative, the angles to add.
Tween Rotate(Transform& transform, const Vector3& euler, float duration,
             RotateMode mode = RotateMode::Shortest);
Tween Rotate(Transform& transform, const Quaternion& end, float duration);
Tween LocalRotate(Transform& transform, const Vector3& euler, float duration,
                  RotateMode mode = RotateMode::Shortest);
Tween LocalRotate(Transform& transform, const Quaternion& end, float duration);
Tween Scale(Transform& transform, const Vector3& end, float duration);
Tween Scale(Transform& transform, float end, float duration);
Tween PunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                 float elasticity = 1.0f);
// World position from where the transform is at start through `points` (straight segments),
// at constant speed along the path; the ease applies to the distance travelled. Relative:
// the points are offsets from the start position.
Tween Path(Transform& transform, std::span<const Vector3> points, float duration,
           const PathOptions& options = {});

} // namespace Tweens

} // namespace Platform
