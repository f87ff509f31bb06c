#pragma once
// The heist reward on the result screen: shown only on heist levels, it pops in after a delay
// when its screen opens.
#include "core/SimpleEvent.h"
#include "gameflow/LevelHandler.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "ui/UIBehaviour_Component.h"

namespace Norvane::Game::UI {

class UI_BonusText : public Systems::UI::UIBehaviour_Component {
    BOWMAN_CONTENT(UI_BonusText);

public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void Activated() override;
    void Deactivated() override;

private:
    void CheckLevel();

    // Seconds of game time before the pop, then its length in real time.
    float _delay = 0.0f;
    float _duration = 0.3f;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onLevelSpawned;
    Platform::Ref<LevelHandler> _levelHandler;

    Platform::Ref<Platform::Text> _thisText;
    Platform::Tween _scaleTween;
};

} // namespace Norvane::Game::UI
