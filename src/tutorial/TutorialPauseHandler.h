#pragma once
// Freezes and releases the pausable components of its own object on the tutorial's channels.
#include "core/IPauseable.h"
#include "core/SimpleEvent.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <utility>
#include <vector>

namespace Norvane::Game::Tutorial {

class TutorialPauseHandler : public Platform::Component {
    BOWMAN_CONTENT(TutorialPauseHandler);

public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void PauseComponents();
    void ResumeComponents();

private:
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onTutorialPause;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onTutorialResume;
    // In the object's component order; the Ref skips one removed since.
    std::vector<std::pair<Platform::Ref<Platform::Component>, IPauseable*>> _pauseComponents;
};

} // namespace Norvane::Game::Tutorial
