/*
 * Turns presses and calls from content into channel raises, tap effects and thrown projectiles.
 * Each DescribeContent ties fields to the names content wires them by, and a reference left unset
 * skips the steps that need it. ChannelRaiser and PointerChannelRelay act when called; TapMarker
 * and TapLauncher poll the input in Update and aim through the main camera.
 */
#include "SandboxComponents.h"

#include "platform/content/FieldCodecs.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/window/Input.h"

using namespace Platform;

void ChannelRaiser::DescribeContent(TypeBuilder<ChannelRaiser>& t) {
    t.Field("_channel", &ChannelRaiser::_channel);
    t.Field("_hideOnRaise", &ChannelRaiser::_hideOnRaise);
    // Registered by name so that content can call it, for example from a button's onClick.
    t.Method("Raise", &ChannelRaiser::Raise);
}

void ChannelRaiser::Raise() {
    // Held across the raise: a listener may destroy this component or the object to hide.
    const Ref<SceneObject> hide = _hideOnRaise;
    if (_channel) _channel->Invoke();
    // Only the local copy is used after the raise, and it is resolved now so that the check sees
    // what the listeners left.
    if (SceneObject* o = hide.Get()) o->SetActive(false);
}

void PointerChannelRelay::DescribeContent(TypeBuilder<PointerChannelRelay>& t) {
    t.Field("_onPointerDown", &PointerChannelRelay::_onPointerDown);
}

// The event data is not read, so presses of any pointer raise the same channel.
void PointerChannelRelay::OnPointerDown(PointerEventData&) {
    if (_onPointerDown) _onPointerDown->Invoke();
}

void TapMarker::DescribeContent(TypeBuilder<TapMarker>& t) {
    t.Field("_marker", &TapMarker::_marker);
    t.Field("_sound", &TapMarker::_sound);
    t.Field("_burst", &TapMarker::_burst);
    t.Field("_onHit", &TapMarker::_onHit);
}

void TapMarker::Update() {
    if (!Input::GetMouseButtonDown(0)) return;
    const Camera* camera = Camera::main();
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!camera || !world) return;
    RaycastHit hit;
    // Triggers are ignored, so an invisible trigger volume in front of a wall does not catch the
    // tap. On a miss the marker stays at its last point and nothing plays.
    if (!world->Raycast(camera->ScreenPointToRay(Input::mousePosition()), &hit, 1000.0f,
                        Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore))
        return;
    // Moved before it is activated, so it never appears at the previous hit; the burst below is
    // likewise placed before it plays.
    if (SceneObject* marker = _marker.Get()) {
        marker->transform().SetPosition(hit.point);
        marker->SetActive(true);
    }
    if (_burst) {
        _burst->transform().SetPosition(hit.point);
        _burst->Play();
    }
    if (_sound) _sound->Play();
    Haptics::Impulse(HapticImpact::Light);
    // Raised last, so listeners find the marker already in place.
    if (_onHit) _onHit->Invoke();
}

void TapLauncher::DescribeContent(TypeBuilder<TapLauncher>& t) {
    t.Field("_projectile", &TapLauncher::_projectile);
    t.Field("_speed", &TapLauncher::_speed);
    t.Field("_lifetime", &TapLauncher::_lifetime);
}

// Needs no hit, unlike TapMarker: a tap on empty sky throws too.
void TapLauncher::Update() {
    if (!Input::GetMouseButtonDown(0)) return;
    const Camera* camera = Camera::main();
    const Template* projectile = _projectile.Get();
    if (!camera || !projectile || !projectile->root()) return;
    const Ray ray = camera->ScreenPointToRay(Input::mousePosition());
    Scene& scene = sceneObject().scene();
    // Ahead of the camera's near plane, so it does not start inside the camera's own collider.
    SceneObject& thrown = scene.Instantiate(*projectile->root(), ray.origin + ray.direction * 0.5f,
                                            LookRotation(ray.direction));
    // A projectile without a Rigidbody is still spawned and destroyed on time, but gets no
    // velocity. With the defaults, 25 m/s for 4 s, a body that nothing slows covers 100 m.
    if (auto* body = thrown.GetComponent<Rigidbody>()) body->SetVelocity(ray.direction * _speed);
    scene.Destroy(thrown, _lifetime);
}
