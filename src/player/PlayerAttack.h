#pragma once
// Turns taps into shots: a tap accepted while aiming looses one arrow at the point it aimed at,
// 0.1 s of real time later, one pending at a time; the bow string is drawn again after each.
#include "audio/VeskAudioData.h"
#include "audio/VeskAudioSystem.h"
#include "core/IStoppable.h"
#include "core/ReactiveVariable.h"
#include "core/SimpleEvent.h"
#include "gameflow/LevelHandler.h"
#include "platform/animation/Animator.h"
#include "platform/animation/SkinnedMeshRenderer.h"
#include "platform/content/ContentType.h"
#include "platform/routines/RoutineHandle.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"
#include "player/CustomInput.h"
#include "player/PlayerRotationController.h"

#include <nlohmann/json.hpp>

namespace Norvane::Game::Player {

class PlayerAttack : public Platform::Component, public IStoppable {
    BOWMAN_CONTENT(PlayerAttack);

public:
    static constexpr float ShotDelay = 0.1f; // seconds of real time
    static constexpr float DrawTime = 0.15f; // seconds of real time
    static constexpr float DrawnWeight = 100.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Stop() override;

    bool shotPending() const { return _shootingRoutine.IsRunning(); }
    // Whether a tap now would loose an arrow, wherever it aims.
    bool ready() const;

private:
    void OnPointerDown();
    void InstantiateArrow();
    void ClearArrow();
    void Shoot(const Platform::Vector3& targetPos, const std::string& enemy);
    void SetDraw(float weight);

    Platform::Ref<VeskAudioData> _releasingBow;
    Platform::Ref<CustomInput> _customInput;
    Platform::Ref<Platform::SceneObject> _arrowTemplate;
    Platform::Ref<Platform::SceneObject> _arrowOrigin;
    Platform::Ref<LevelHandler> _levelHandler;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onTargetGroupClear;
    Platform::Ref<Systems::Core::ReactiveVariables::FloatVariable> _timeBetweenArrows;

    Platform::RoutineHandle _shootingRoutine;
    float _timeSinceLastArrow = 0.0f;
    Platform::Ref<Platform::SkinnedMeshRenderer> _bowSkinnedMesh;
    Platform::Ref<Platform::Animator> _animator;
    Platform::Ref<Platform::SceneObject> _currentArrow;
    Platform::Ref<PlayerRotationController> _playerRotationController;
    bool _isDead = false;
    Platform::Tween _bowBlendShapeTween;
    nlohmann::json _shotFields;

    static int IsAttacking();
    static int Reload();
};

} // namespace Norvane::Game::Player
