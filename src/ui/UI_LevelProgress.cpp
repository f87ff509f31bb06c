/*
 * Builds a row of indicators from the target groups found under the level's enemies object and
 * marks them one by one. A level-spawned event rebuilds the row and resets the counter; each
 * group-clear event marks the indicator at the counter and moves it on. The events do not say
 * which group was cleared, so the marks follow the order of the row.
 */
#include "ui/UI_LevelProgress.h"

#include "core/Log.h"
#include "gameflow/TargetGroup.h"
#include "platform/content/FieldCodecs.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

namespace Norvane::Game::UI {

using Systems::Utility::Log;

void UI_TargetGroupIndicator::DescribeContent(Platform::TypeBuilder<UI_TargetGroupIndicator>& t) {
    t.Field("_checkmark", &UI_TargetGroupIndicator::_checkmark);
    t.Field("_fill", &UI_TargetGroupIndicator::_fill);
    t.Field("_completeColor", &UI_TargetGroupIndicator::_completeColor);
}

void UI_TargetGroupIndicator::MarkAsComplete() {
    if (Platform::Image* fill = _fill.Get()) fill->SetColor(_completeColor);
    Platform::SceneObject* checkmark = _checkmark.Get();
    if (!checkmark) return;
    // The checkmark grows to full size from whatever scale it was authored with.
    Platform::Tweens::Scale(checkmark->transform(), {1.0f, 1.0f, 1.0f}, UI_LevelProgress::CheckTime)
        .SetUpdate(true);
    // Relative mode adds the half turn to the authored angle; both tweens last CheckTime, so they
    // end together.
    Platform::Tweens::LocalRotate(checkmark->transform(), {0.0f, 0.0f, 180.0f}, UI_LevelProgress::CheckTime,
                                  Platform::RotateMode::Relative)
        .SetUpdate(true);
}

void UI_LevelProgress::DescribeContent(Platform::TypeBuilder<UI_LevelProgress>& t) {
    t.Field("_enemiesParent", &UI_LevelProgress::_enemiesParent);
    t.Field("_targetGroupIndicatorTemplate", &UI_LevelProgress::_targetGroupIndicatorTemplate);
    t.Field("_onLevelSpawned", &UI_LevelProgress::_onLevelSpawned);
    t.Field("_onTargetGroupClear", &UI_LevelProgress::_onTargetGroupClear);
}

void UI_LevelProgress::OnEnable() {
    if (_onLevelSpawned) _onLevelSpawned->Subscribe(Action<>::Of<&UI_LevelProgress::Rebuild>(this));
    if (_onTargetGroupClear)
        _onTargetGroupClear->Subscribe(Action<>::Of<&UI_LevelProgress::CompleteNext>(this));
    // Enabling the bar again in mid-level keeps the indicators and the progress it has; only an
    // empty row is built here.
    if (_targetGroupIndicators.empty()) Rebuild();
}

void UI_LevelProgress::OnDisable() {
    if (_onLevelSpawned) _onLevelSpawned->Unsubscribe(Action<>::Of<&UI_LevelProgress::Rebuild>(this));
    if (_onTargetGroupClear)
        _onTargetGroupClear->Unsubscribe(Action<>::Of<&UI_LevelProgress::CompleteNext>(this));
}

void UI_LevelProgress::Rebuild() {
    _currentTargetGroup = 0;
    for (const auto& indicator : _targetGroupIndicators)
        if (indicator) sceneObject().scene().Destroy(indicator->sceneObject());
    _targetGroupIndicators.clear();
    // Looked up at each rebuild rather than kept, so the count comes from the object the shared
    // reference holds now.
    Platform::SceneObject* enemies = _enemiesParent ? _enemiesParent->ThisSceneObject.Get() : nullptr;
    if (!enemies) return;
    // Reached only when there is an enemies object, so a bar with no level yet stays empty without
    // logging an error.
    if (!_targetGroupIndicatorTemplate) {
        Log::Error("the level progress has no indicator template", name());
        return;
    }
    const size_t groups = enemies->GetComponentsInChildren<Enemy::TargetGroup>(true).size();
    for (size_t i = 0; i < groups; ++i) {
        Platform::SceneObject& copy =
            sceneObject().scene().Instantiate(*_targetGroupIndicatorTemplate, &transform());
        // The template may be an inactive object, so the copy has to be switched on.
        copy.SetActive(true);
        // Being moved to the end in turn, the copies stand in the same order as their slots in the
        // vector, which is the order CompleteNext goes by.
        copy.transform().SetAsLastSibling();
        _targetGroupIndicators.emplace_back(copy.GetComponent<UI_TargetGroupIndicator>());
    }
}

void UI_LevelProgress::CompleteNext() {
    // Clears beyond the last indicator are ignored: with three indicators the counter stops at 3.
    if (_currentTargetGroup >= static_cast<int32_t>(_targetGroupIndicators.size())) return;
    if (UI_TargetGroupIndicator* indicator =
            _targetGroupIndicators[static_cast<size_t>(_currentTargetGroup)].Get())
        indicator->MarkAsComplete();
    ++_currentTargetGroup;
}

} // namespace Norvane::Game::UI
