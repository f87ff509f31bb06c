#pragma once
// A crate, a pane or a vase that swaps itself for its broken version when something enters its
// trigger volume or a blast reaches it. The fragments must not sit under this object, which is
// deactivated when it breaks.
#include "core/IExplodable.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

class VeskAudioData;

namespace Norvane::Game::Environment {

class FragmentedObject : public Platform::Component, public IExplodable {
    BOWMAN_CONTENT(FragmentedObject);

public:
    // Newtons of the push from each piece's own pivot, metres it reaches, and seconds of scaled
    // time until the pieces lose their colliders and drop through the scene.
    static constexpr float EXPLOSION_FORCE = 5.0f;
    static constexpr float EXPLOSION_RADIUS = 1.0f;
    static constexpr float COLLIDER_LIFETIME = 0.2f;

    void Awake() override;
    void OnTriggerEnter(Platform::Collider& other) override;
    void Explode(Platform::Transform& origin) override;

    bool destroyed() const { return _destroyed; }
    Platform::SceneObject* fragments() const { return _fragments.Get(); }

private:
    void ShowFragments();

    // May be absent.
    Platform::Ref<VeskAudioData> _audio;
    Platform::Ref<Platform::SceneObject> _fragments;
    // Whether enemies (colliders tagged "Target") walking in break it.
    bool _interactWithEnemy = false;
    bool _destroyed = false;
};

} // namespace Norvane::Game::Environment
