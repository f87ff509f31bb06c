#pragma once
// Counts kills that follow each other within the combo window and shows one message per kill:
// the plain or head-shot message for a single kill, an escalating combo message from the
// second kill on. One message at a time, under the level parent, each gone after a second.
#include "gameflow/LevelHandler.h"
#include "platform/content/ContentType.h"
#include "platform/routines/RoutineHandle.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

#include <cstdint>
#include <vector>

namespace Norvane::Game {

class ComboSystem : public Platform::Asset {
    BOWMAN_CONTENT(ComboSystem);

public:
    static constexpr float MessageLifetime = 1.0f; // seconds of scaled time

    class Message {
        BOWMAN_CONTENT(Message);

    public:
        // Template roots of the message variants.
        std::vector<Platform::Ref<Platform::SceneObject>> messageTemplates;
        // Kept with the content for a rising presentation the display does not use.
        float heightIncrease = 0.0f;
        float height = 0.0f;
    };
    // One combo step.
    class ComboMessage : public Message {
        BOWMAN_CONTENT(ComboMessage);
    };
    // Variant 0: the plain kill message; variant 1: the head-shot message.
    class NonComboMessage : public Message {
        BOWMAN_CONTENT(NonComboMessage);

    public:
        float lastKillTime = 0.0f;
    };

    // Entry 0 for a combo of 2 kills, entry 1 for 3, ...; the last serves every longer combo.
    std::vector<ComboMessage> comboMessages;
    // Only entry 0 is used.
    std::vector<NonComboMessage> nonComboMessages;
    // The combo window, in seconds of scaled game time.
    float comboDelay = 1.0f;
    float messageDuration = 1.0f;

    // Once per enemy death; `headShoot` when the killing hit was at or above the neck.
    void ShowCombo(bool headShoot);

    // Kills in the current window.
    int32_t currentAmount() const { return _currentAmount; }
    // The message shown now, if any.
    Platform::SceneObject* currentMessage() const { return _currentMessage.Get(); }

private:
    const Platform::SceneObject* ChooseTemplate(bool headShoot) const;
    void Display(const Platform::SceneObject& original);

    Platform::Ref<LevelHandler> _levelHandler;

    int32_t _currentAmount = 0;
    Platform::RoutineHandle _routineHandle;
    Platform::Ref<Platform::SceneObject> _currentMessage;
};

} // namespace Norvane::Game
