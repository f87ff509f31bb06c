/*
 * Flies an arrow along one linear tween that ends in one of two ways: at its end point, where the
 * object is destroyed, or at a hit, where the tween is killed and the arrow stays. Both Move
 * overloads show the trail, set isMoving and pass a tween from FlightTo to Fly. OnCollisionEnter
 * then decides whether what was met stops the flight.
 */
#include "player/Arrow.h"

#include "enemies/RagdollCollision.h"
#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collision.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

namespace Norvane::Game::Player {

void Arrow::DescribeContent(Platform::TypeBuilder<Arrow>& t) {
    t.Field("_trail", &Arrow::_trail);
    t.Field("_distance", &Arrow::_distance);
    t.Field("_speed", &Arrow::_speed);
    t.Field("_rigidbody", &Arrow::_rigidbody);
    t.Field("_collider", &Arrow::_collider);
}

void Arrow::Fly(Platform::Tween tween) {
    // Speed-based, so _speed is in units per second: 15 units at speed 30 take half a second. The
    // callback holds a Ref and skips an object that is already gone.
    _moveTween = tween.SetSpeedBased()
                     .SetUpdate(true)
                     .SetEase(Platform::Ease::Linear)
                     .SetLink(sceneObject())
                     .OnComplete([self = Platform::Ref<Platform::SceneObject>(&sceneObject())] {
                         if (Platform::SceneObject* o = self.Get()) o->scene().Destroy(*o);
                     });
}

Platform::Tween Arrow::FlightTo(const Platform::Vector3& end) {
    // The transform, not the body: the physics steps sweep a body moved this way for everything
    // it passes, however thin, where a body move would push its way through.
    return Platform::Tweens::Move(transform(), end, _speed);
}

void Arrow::Move(const Platform::Vector3& targetPos) {
    if (Platform::SceneObject* trail = _trail.Get()) trail->SetActive(true);
    isMoving = true;
    // The overshoot runs along forward, so the arrow must already face the target: from 10 units
    // away the flight is 15 long.
    Fly(FlightTo(targetPos + Overshoot * transform().forward()));
}

void Arrow::Move() {
    transform().SetParent(nullptr, true);
    if (Platform::SceneObject* trail = _trail.Get()) trail->SetActive(true);
    isMoving = true;
    Fly(FlightTo(transform().position() + _distance * transform().forward()));
}

void Arrow::UpdateSpeed() {
    // Divides the current scale, so 1 becomes 0.2 and a second call makes it 0.04.
    if (_moveTween.IsActive()) _moveTween.SetTimeScale(_moveTween.timeScale() / CarrySlowdown);
}

void Arrow::StopAt(const Platform::Collision& collision) {
    _moveTween.Kill();
    // A step may carry the arrow past what it met; it stops where it first touched.
    if (collision.contactCount() > 0) transform().SetPosition(collision.GetContact(0).point);
}

void Arrow::OnCollisionEnter(const Platform::Collision& collision) {
    Platform::SceneObject* other = collision.sceneObject();
    if (!other) return;
    if (other->CompareTag("Target")) {
        const auto* limb = other->GetComponent<Enemy::RagdollCollision>();
        // A hangable limb, or a target without this component, does not stop the arrow.
        if (!limb || limb->hangable) return;
        StopAt(collision);
        onDestroy.Invoke();
        // Switched off before the arrow joins the limb, so the stuck arrow makes no further
        // contacts.
        if (Platform::Collider* c = _collider.Get()) c->SetEnabled(false);
        if (Platform::Rigidbody* rb = _rigidbody.Get()) rb->SetIsKinematic(true);
        transform().SetParent(&other->transform(), true);
    } else if (other->CompareTag("Wall")) {
        StopAt(collision);
        onDestroy.Invoke();
        if (Platform::Rigidbody* rb = _rigidbody.Get()) rb->SetIsKinematic(true);
    }
}

} // namespace Norvane::Game::Player
