#pragma once
// World gravity during slow motion, and the settle that ends every slow-motion phase and
// follows every level spawn: a dip to 0.2 at once, then an eased return to normal speed.
#include "core/SimpleEvent.h"
#include "gameflow/TimeScalingSystem.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Ref.h"

namespace Norvane::Game {

class GravityController : public Platform::Asset {
    BOWMAN_CONTENT(GravityController);

public:
    static constexpr float SettleScale = 0.2f;
    static constexpr float SettleDelay = 0.1f;    // seconds of scaled time before the return
    static constexpr float SettleDuration = 0.5f; // seconds of scaled time
    static constexpr float NormalGravity = -9.81f;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSlowMotionStart();
    void OnSlowMotionEnd();

    Platform::Ref<TimeScalingSystem> _timeScalingSystem;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onSlowMotionStart;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onSlowMotionEnd;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onLevelSpawned;
    // Up-axis gravity during slow motion; negative pulls down.
    float _gravity = NormalGravity;
};

} // namespace Norvane::Game
