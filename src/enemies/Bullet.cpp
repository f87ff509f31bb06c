/*
 * Flies a bullet with one tween at a time: a homing flight, a straight flight, or the straight run
 * after an abort, each killing the one before. Both Move overloads first take the bullet off its
 * carrier and show the trail. The homing steps record _direction, which AbortTarget later uses as
 * its heading.
 */
#include "enemies/Bullet.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

namespace Norvane::Game::Enemy {

void Bullet::DescribeContent(Platform::TypeBuilder<Bullet>& t) {
    t.Field("_trail", &Bullet::_trail);
    t.Field("_distance", &Bullet::_distance);
    t.Field("_speed", &Bullet::_speed);
}

namespace {
// Off whatever carries the bullet, but still in the hierarchy (the level) it was fired into.
void Detach(Platform::Transform& t) {
    // A bullet that is its own root has no level above it, so it gets no parent instead of itself.
    Platform::Transform& root = t.root();
    t.SetParent(&root == &t ? nullptr : &root, true);
}

auto DestroyOnComplete(Platform::SceneObject& o) {
    return [self = Platform::Ref<Platform::SceneObject>(&o)] {
        if (Platform::SceneObject* s = self.Get()) s->scene().Destroy(*s);
    };
}
} // namespace

void Bullet::Move(Platform::SceneObject& targetPos) {
    Detach(transform());
    if (Platform::SceneObject* trail = _trail.Get()) trail->SetActive(true);
    _moveTween.Kill();
    _homing = true;
    // Each step moves by the progress of the step before, so the first one stays put.
    _moveTween = Platform::Tweens::FromTo(0.0f, 1.0f, _speed,
                                          [this, target = Platform::Ref<Platform::SceneObject>(&targetPos),
                                           previous = 0.0f](float x) mutable {
                                              // With the target lost in flight, the bullet stands
                                              // still while the progress runs on to the end.
                                              if (const Platform::SceneObject* t = target.Get())
                                                  Home(*t, previous);
                                              previous = x;
                                          })
                     .SetSpeedBased()
                     .SetEase(Platform::Ease::Linear)
                     .SetUpdate(true)
                     .SetLink(sceneObject())
                     .OnComplete(DestroyOnComplete(sceneObject()));
}

void Bullet::Home(const Platform::SceneObject& target, float progress) {
    Platform::Transform& self = transform();
    const Platform::Vector3 at = self.position();
    const Platform::Vector3 aim = target.transform().position() + AimHeight * Platform::Vectors::up;
    // A share of what is left, not of the whole way: 4 units off, a progress of 0.5 moves 2, and
    // 0.6 next then moves 1.2 of the remaining 2.
    self.SetPosition(at + (aim - at) * std::clamp(progress, 0.0f, 1.0f));
    // The slug and its trail lie along the flight.
    if (Platform::Distance(aim, at) > 1e-4f) self.SetRotation(Platform::LookRotation(aim - at));
    // Taken after the step and towards the target's origin, not the raised aim point.
    _direction = target.transform().position() - self.position();
}

void Bullet::Move() {
    Detach(transform());
    if (Platform::SceneObject* trail = _trail.Get()) trail->SetActive(true);
    _moveTween.Kill();
    _homing = false;
    _moveTween = Platform::Tweens::Move(transform(), _distance * transform().forward(), _speed)
                     .SetRelative()
                     .SetSpeedBased()
                     .SetEase(Platform::Ease::Linear)
                     .SetLink(sceneObject())
                     .OnComplete(DestroyOnComplete(sceneObject()));
}

void Bullet::AbortTarget() {
    _moveTween.Kill();
    _homing = false;
    // Zero until a homing step has run, and a zero vector has no heading to normalise; the bullet
    // then stops where it is.
    if (!(Platform::Distance(_direction, Platform::Vector3(0.0f)) > 0.0f)) return;
    // Here _speed is units per second, so 3 gives a flight of 5 s, where homing at 3 lasts a third
    // of a second.
    _moveTween = Platform::Tweens::Move(transform(), AbortDistance * Platform::Normalized(_direction), _speed)
                     .SetRelative()
                     .SetSpeedBased()
                     .SetUpdate(true)
                     .SetLink(sceneObject());
}

} // namespace Norvane::Game::Enemy
