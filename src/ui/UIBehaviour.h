#pragma once
// A screen: opens when its UI system's state is one it lists and closes otherwise, moving,
// fading or scaling its "Content" child, and popping in its UIAnimateable elements.
#include "core/BoolVariableActivator.h"
#include "core/MulticastAction.h"
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

#include <cstdint>
#include <vector>

namespace Norvane::Systems::UI {
class UISystem;
class UIState;
class UIBehaviour_Component;
} // namespace Norvane::Systems::UI

enum class ScreenTransition : int32_t {
    FromLeft = 0,
    FromRight = 1,
    FromBottom = 2,
    FromTop = 3,
    Dissolve = 4,
    Scale = 5,
    Fade = 6,
};
BOWMAN_ENUM(ScreenTransition, {{"FromLeft", ScreenTransition::FromLeft},
                               {"FromRight", ScreenTransition::FromRight},
                               {"FromBottom", ScreenTransition::FromBottom},
                               {"FromTop", ScreenTransition::FromTop},
                               {"Dissolve", ScreenTransition::Dissolve},
                               {"Scale", ScreenTransition::Scale},
                               {"Fade", ScreenTransition::Fade}});

// Marks an element that pops in when its screen opens.
class UIAnimateable : public Platform::Component {
    BOWMAN_CONTENT(UIAnimateable);
};

class UIBehaviour : public Platform::Component, public Norvane::Systems::Utility::IReactivatableScreen {
    BOWMAN_CONTENT(UIBehaviour);

public:
    // Seconds between the starts of two pop-in elements.
    static constexpr float PopInStep = 0.025f;
    // Where Dissolve, Scale and Fade screens keep their content while closed.
    static constexpr float OffscreenX = -2048.0f;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    virtual void UISystem_OnStateChanged(Norvane::Systems::UI::UIState* const& state);
    virtual void OnOpened();
    virtual void OnClosed();

    // Applies one of the listed states, drawn at random.
    void TestActivate();
    // Applies the state that opened the screen again (nothing while closed).
    void ReactivateCurrentState() override;

    bool isOpen() const { return _isOpen; }
    Norvane::Systems::UI::UIState* currentState() const;
    const Platform::Vector3& inactivePoint() const { return _inactivePoint; }
    const Platform::Vector3& activePoint() const { return _activePoint; }
    Platform::SceneObject* content() const { return _content.Get(); }

    // Content-editor fields, for screens built in code.
    void Setup(Norvane::Systems::UI::UISystem* system,
               const std::vector<Norvane::Systems::UI::UIState*>& states, ScreenTransition transition,
               float time, bool open = false);

    Platform::Ref<Norvane::Systems::UI::UIState> currentActiveState;
    Norvane::MulticastAction<> onOpen;
    Norvane::MulticastAction<> onClose;

protected:
    Platform::Ref<Norvane::Systems::UI::UISystem> uiSystem;
    std::vector<Platform::Ref<Norvane::Systems::UI::UIState>> activeStates;
    ScreenTransition transition = ScreenTransition::FromLeft;
    // Seconds, for every opening and closing tween.
    float time = 0.3f;
    bool _isOpen = false;

    bool Lists(const Norvane::Systems::UI::UIState* state) const;

private:
    // Finds the content and the canvas group and works out the inactive point (once).
    void Prepare();
    void OpeningSequence();
    void ClosingSequence();
    Platform::RectTransform* Canvas();
    const std::vector<Platform::Ref<UIAnimateable>>& Animateables();

    std::vector<Platform::Ref<Norvane::Systems::UI::UIBehaviour_Component>> comps;
    Platform::Ref<Platform::CanvasGroup> _canvasGroup;
    Platform::Ref<Platform::SceneObject> _content;
    Platform::Vector3 _activePoint{0.0f};
    Platform::Vector3 _inactivePoint{0.0f};
    Platform::Ref<Platform::RectTransform> _canvas;
    std::vector<Platform::Ref<UIAnimateable>> _animateables;
    bool _animateablesFound = false;
    bool _prepared = false;
};
