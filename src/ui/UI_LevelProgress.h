#pragma once
// The level's progress bar: one indicator per encounter zone of the level, ticked off in order
// as groups are cleared.
#include "core/SharedReference.h"
#include "core/SimpleEvent.h"
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"

#include <cstdint>
#include <vector>

namespace Norvane::Game::UI {

class UI_TargetGroupIndicator : public Platform::Component {
    BOWMAN_CONTENT(UI_TargetGroupIndicator);

public:
    // Fills with the complete colour and spins the checkmark in (real time).
    void MarkAsComplete();

private:
    Platform::Ref<Platform::SceneObject> _checkmark;
    Platform::Ref<Platform::Image> _fill;
    Platform::Color _completeColor{1.0f};
};

class UI_LevelProgress : public Platform::Component {
    BOWMAN_CONTENT(UI_LevelProgress);

public:
    static constexpr float CheckTime = 0.2f;

    void OnEnable() override;
    void OnDisable() override;

    const std::vector<Platform::Ref<UI_TargetGroupIndicator>>& indicators() const {
        return _targetGroupIndicators;
    }
    int32_t completed() const { return _currentTargetGroup; }

private:
    void Rebuild();
    void CompleteNext();

    Platform::Ref<SharedReference> _enemiesParent;
    // A template (or inactive object) carrying a UI_TargetGroupIndicator.
    Platform::Ref<Platform::SceneObject> _targetGroupIndicatorTemplate;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onLevelSpawned;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onTargetGroupClear;

    std::vector<Platform::Ref<UI_TargetGroupIndicator>> _targetGroupIndicators;
    int32_t _currentTargetGroup = 0;
};

} // namespace Norvane::Game::UI
