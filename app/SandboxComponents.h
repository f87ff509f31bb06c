#pragma once
// Small components the sandbox scene is wired with: a channel raised by a UI call, a channel
// raised by presses on a UI element, a marker that follows taps into the 3D scene, and a
// launcher that throws a projectile where the scene is tapped.
#include "core/SimpleEvent.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentType.h"
#include "platform/content/Template.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/EventHandlers.h"

// Raises its channel when its "Raise" method is called (a button's onClick in content), then
// deactivates `_hideOnRaise` if one is set (a start screen that goes away once tapped).
class ChannelRaiser : public Platform::Component {
    BOWMAN_CONTENT(ChannelRaiser);

public:
    void Raise();

private:
    Platform::Ref<Norvane::Systems::Core::Events::SimpleEvent> _channel;
    Platform::Ref<Platform::SceneObject> _hideOnRaise;
};

// Raises its channel on every press the UI event system hands to this element.
class PointerChannelRelay : public Platform::Component, public Platform::IPointerDownHandler {
    BOWMAN_CONTENT(PointerChannelRelay);

public:
    void OnPointerDown(Platform::PointerEventData& data) override;

private:
    Platform::Ref<Norvane::Systems::Core::Events::SimpleEvent> _onPointerDown;
};

// On every press, casts a ray from the main camera through the pointer; where it hits, moves
// the marker there, plays the sound, bursts the particles and raises the channel.
class TapMarker : public Platform::Component {
    BOWMAN_CONTENT(TapMarker);

public:
    void Update() override;

private:
    Platform::Ref<Platform::SceneObject> _marker;
    Platform::Ref<Platform::AudioSource> _sound;
    Platform::Ref<Platform::ParticleSystem> _burst;
    Platform::Ref<Norvane::Systems::Core::Events::SimpleEvent> _onHit;
};

// On every press, throws an instance of `_projectile` from the main camera along the pointer's
// ray at `_speed` metres per second; each one is destroyed `_lifetime` seconds later.
class TapLauncher : public Platform::Component {
    BOWMAN_CONTENT(TapLauncher);

public:
    void Update() override;

private:
    Platform::Ref<Platform::Template> _projectile;
    float _speed = 25.0f;
    float _lifetime = 4.0f;
};
