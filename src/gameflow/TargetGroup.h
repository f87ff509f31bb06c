#pragma once
// An encounter zone: a trigger volume on the path with the enemies that belong to it. Entering
// it aims the bowman at its first living enemy, each kill re-aims him at the next, and the last
// kill clears the group: the aim fades and, after a delay of real time, slow motion ends.
#include "core/LensBrainReference.h"
#include "core/SimpleEvent.h"
#include "core/VirtualCameraReference.h"
#include "enemies/EnemyController.h"
#include "gameflow/TimeScalingSystem.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"
#include "player/PlayerRotationController.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Norvane::Game::Enemy {

class TargetGroup : public Platform::Component {
    BOWMAN_CONTENT(TargetGroup);

public:
    static constexpr float AimRise = 1.5f;
    static constexpr int PovPriority = 10;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Platform::Collider& other) override;

    bool IsOnRight() const { return _right; }
    int32_t remaining() const { return _totalTargets; }
    bool cleared() const { return _cleared; }
    // The bowman has entered the zone: its enemies are the ones he aims at until it clears.
    bool triggered() const { return _triggered; }
    const std::vector<Platform::Ref<EnemyController>>& targets() const { return _targets; }

private:
    struct Aim {
        Platform::Vector3 point;
        Platform::Transform* parent;
    };
    void Setup();
    std::optional<Aim> GetPosition() const;
    void AimPlayer();
    void OnEnemyKill();
    void Count();
    void Clear();
    void FollowUp();

    std::vector<Platform::Ref<EnemyController>> _targets;
    Platform::Ref<Game::VirtualCameraReference> _pov;
    Platform::Ref<Game::LensBrainReference> _lensBrain;
    float _delay = 0.0f; // seconds of real time
    Platform::Ref<TimeScalingSystem> _timeScalingSystem;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onSlowMotionEnd;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onEnemyKill;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onTargetGroupClear;
    bool _changePovOnClear = false;
    bool _right = false;

    int32_t _totalTargets = 0;
    Platform::Ref<Player::PlayerRotationController> _playerRotation;
    bool _triggered = false;
    bool _cleared = false;
};

} // namespace Norvane::Game::Enemy
