/*
 * Counts kills in a sliding time window and shows a message for each. ShowCombo raises the count,
 * picks a template from it, displays a copy and restarts the timer that will zero the count. The
 * count, the timer handle and the current message live in this asset, so all callers share one
 * combo.
 */
#include "gameflow/ComboSystem.h"

#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/math/Random.h"
#include "platform/routines/Routines.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace Norvane::Game {

using Systems::Utility::Log;

void ComboSystem::Message::DescribeContent(Platform::TypeBuilder<Message>& t) {
    t.Field("messageTemplates", &Message::messageTemplates);
    t.Field("heightIncrease", &Message::heightIncrease);
    t.Field("height", &Message::height);
}
void ComboSystem::ComboMessage::DescribeContent(Platform::TypeBuilder<ComboMessage>& t) {
    t.Base<Message>();
}
void ComboSystem::NonComboMessage::DescribeContent(Platform::TypeBuilder<NonComboMessage>& t) {
    t.Base<Message>();
    t.Field("lastKillTime", &NonComboMessage::lastKillTime);
}

void ComboSystem::DescribeContent(Platform::TypeBuilder<ComboSystem>& t) {
    t.Field("comboMessages", &ComboSystem::comboMessages);
    t.Field("nonComboMessages", &ComboSystem::nonComboMessages);
    t.Field("_levelHandler", &ComboSystem::_levelHandler);
    t.Field("comboDelay", &ComboSystem::comboDelay);
    t.Field("messageDuration", &ComboSystem::messageDuration);
}

void ComboSystem::ShowCombo(bool headShoot) {
    // Cancelling the old timer is what makes the window slide: with a delay of 1 s, kills at 0,
    // 0.8 and 1.6 s form a combo of three.
    _routineHandle.Kill();
    ++_currentAmount;
    // A missing template costs only the message; the kill still counts and the window still
    // restarts.
    if (const Platform::SceneObject* original = ChooseTemplate(headShoot)) Display(*original);
    _routineHandle = Platform::Routines::CallDelayed(
        comboDelay,
        [self = Platform::Ref<ComboSystem>(this)] {
            if (self) self->_currentAmount = 0;
        },
        Platform::Segment::Update);
}

const Platform::SceneObject* ComboSystem::ChooseTemplate(bool headShoot) const {
    const Platform::SceneObject* chosen = nullptr;
    // The count already includes this kill, so 1 means a single kill.
    if (_currentAmount < 2) {
        const size_t variant = headShoot ? 1 : 0;
        if (!nonComboMessages.empty() && nonComboMessages[0].messageTemplates.size() > variant)
            chosen = nonComboMessages[0].messageTemplates[variant].Get();
    } else if (!comboMessages.empty()) {
        const size_t last = comboMessages.size() - 1;
        // With three entries, kill 2 uses entry 0, kill 4 entry 2, and kill 7 would ask for entry
        // 5 but is held at 2.
        const auto& variants =
            comboMessages[std::min(static_cast<size_t>(_currentAmount - 2), last)].messageTemplates;
        if (!variants.empty())
            chosen =
                variants[static_cast<size_t>(Platform::Random::Range(0, static_cast<int>(variants.size())))]
                    .Get();
    }
    // Reached through an empty list, a missing variant or an unset reference in the chosen slot.
    if (!chosen)
        Log::Error("no message template for a kill of " + std::to_string(_currentAmount) +
                       (headShoot ? " (head shot)" : ""),
                   name());
    return chosen;
}

void ComboSystem::Display(const Platform::SceneObject& original) {
    Platform::Scene& scene = Platform::Scene::Current();
    // Removed at once so that the old and new messages never overlap.
    if (Platform::SceneObject* shown = _currentMessage.Get()) scene.DestroyImmediate(*shown);
    Platform::Transform* parent = _levelHandler ? _levelHandler->GetLevelParent() : nullptr;
    if (!parent) Log::Warning("no level parent; the message is shown at the scene's root", name());
    Platform::SceneObject& message = scene.Instantiate(original, parent);
    _currentMessage = Platform::Ref<Platform::SceneObject>(&message);
    // The timed removal belongs to this copy; if a later kill replaces it sooner,
    // `_currentMessage` already points to the new one.
    scene.Destroy(message, MessageLifetime);
}

} // namespace Norvane::Game
