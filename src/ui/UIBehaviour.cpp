/*
 * Moves a screen between open and closed in step with its UI system. OnEnable subscribes to
 * onStateChanged; UISystem_OnStateChanged compares the new state with the listed ones and, when
 * the screen has to switch, runs OpeningSequence or ClosingSequence and then OnOpened or OnClosed,
 * which set _isOpen and notify listeners. Both sequences call Prepare first, which finds the
 * content and fixes the two points it travels between. Closing moves, scales or fades the content
 * away; nothing here deactivates it.
 */
#include "ui/UIBehaviour.h"

#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UITweens.h"
#include "ui/UIBehaviour_Component.h"
#include "ui/UIState.h"
#include "ui/UISystem.h"
#include "utility/ListExtensions.h"

#include <algorithm>

using Norvane::Action;
using Norvane::Systems::UI::UIBehaviour_Component;
using Norvane::Systems::UI::UIState;
using Norvane::Systems::UI::UISystem;
using Norvane::Systems::Utility::Log;
using Platform::Ease;
using Platform::Ref;
using Platform::Vector3;

void UIAnimateable::DescribeContent(Platform::TypeBuilder<UIAnimateable>&) {}

void UIBehaviour::DescribeContent(Platform::TypeBuilder<UIBehaviour>& t) {
    t.Field("uiSystem", &UIBehaviour::uiSystem);
    t.Field("activeStates", &UIBehaviour::activeStates);
    t.Field("transition", &UIBehaviour::transition);
    t.Field("time", &UIBehaviour::time);
    // currentActiveState is not a content field, so a screen that starts open has none: a null
    // state does not close it and ReactivateCurrentState does nothing.
    t.Field("_isOpen", &UIBehaviour::_isOpen);
    t.Method("TestActivate", &UIBehaviour::TestActivate);
}

// Call this before OnEnable and the first Prepare: the subscription goes to the system held at
// enabling, and the transition is turned into an inactive point only once.
void UIBehaviour::Setup(UISystem* system, const std::vector<UIState*>& states,
                        ScreenTransition transitionKind, float seconds, bool open) {
    uiSystem = Ref<UISystem>(system);
    activeStates.clear();
    for (UIState* s : states)
        activeStates.emplace_back(s);
    transition = transitionKind;
    time = seconds;
    _isOpen = open;
}

UIState* UIBehaviour::currentState() const {
    return currentActiveState.Get();
}

Platform::RectTransform* UIBehaviour::Canvas() {
    if (!_canvas) _canvas = Ref<Platform::RectTransform>(GetComponent<Platform::RectTransform>());
    return _canvas.Get();
}

// Searches once, even if nothing is found, so elements added later do not pop in.
const std::vector<Ref<UIAnimateable>>& UIBehaviour::Animateables() {
    if (!_animateablesFound) {
        _animateablesFound = true;
        for (UIAnimateable* a : GetComponentsInChildren<UIAnimateable>())
            _animateables.emplace_back(a);
    }
    return _animateables;
}

// A state change can arrive before Start, so both sequences call this too, and the flag keeps the
// work to one run. A canvas resized afterwards keeps the old distance.
void UIBehaviour::Prepare() {
    if (_prepared) return;
    _prepared = true;
    for (Platform::Transform* child : transform().children())
        if (child->sceneObject().name() == "Content") {
            _content = Ref<Platform::SceneObject>(&child->sceneObject());
            break;
        }
    if (!_content) Log::Error("The screen \"" + sceneObject().name() + "\" has no \"Content\" child to move");
    _canvasGroup = Ref<Platform::CanvasGroup>(GetComponent<Platform::CanvasGroup>());

    _activePoint = Vector3(0.0f);
    const Platform::RectTransform* rect = Canvas();
    // The extra unit puts the content just past the edge: a canvas 1080 wide gives -1081 for
    // FromLeft.
    const float w = (rect ? rect->width() : 0.0f) + 1.0f;
    const float h = (rect ? rect->height() : 0.0f) + 1.0f;
    switch (transition) {
    case ScreenTransition::FromLeft:
        _inactivePoint = {-w, 0.0f, 0.0f};
        break;
    case ScreenTransition::FromRight:
        _inactivePoint = {w, 0.0f, 0.0f};
        break;
    case ScreenTransition::FromBottom:
        _inactivePoint = {0.0f, -h, 0.0f};
        break;
    case ScreenTransition::FromTop:
        _inactivePoint = {0.0f, h, 0.0f};
        break;
    // Takes whichever is further left: a width of 1080 gives -2048, a width of 2400 gives -2401.
    case ScreenTransition::Dissolve:
    case ScreenTransition::Scale:
    case ScreenTransition::Fade:
        // A landscape canvas can be wider than the usual distance.
        _inactivePoint = {std::min(OffscreenX, -w), 0.0f, 0.0f};
        break;
    default:
        _inactivePoint = _activePoint;
        break;
    }
}

void UIBehaviour::Start() {
    Prepare();
    // Skipped when a state change has already opened the screen, or its content would be thrown
    // back off screen.
    if (!_isOpen && _content) _content->transform().SetLocalPosition(_inactivePoint);
}

void UIBehaviour::OnEnable() {
    // Rebuilt at each enabling; components added after that are not notified until the next one.
    comps.clear();
    for (UIBehaviour_Component* c : GetComponentsInChildren<UIBehaviour_Component>(true))
        comps.emplace_back(c);
    if (uiSystem)
        uiSystem->onStateChanged += Action<UIState*>::Of(this, &UIBehaviour::UISystem_OnStateChanged);
}

void UIBehaviour::OnDisable() {
    if (uiSystem)
        uiSystem->onStateChanged -= Action<UIState*>::Of(this, &UIBehaviour::UISystem_OnStateChanged);
}

bool UIBehaviour::Lists(const UIState* state) const {
    return std::any_of(activeStates.begin(), activeStates.end(),
                       [&](const Ref<UIState>& s) { return s == state; });
}

void UIBehaviour::UISystem_OnStateChanged(UIState* const& state) {
    if (!state) {
        // A pop-up closed onto no state: what it opened closes, the rest stays.
        if (_isOpen && currentActiveState && currentActiveState->isPopUp) {
            ClosingSequence();
            OnClosed();
            currentActiveState.Reset();
        }
        return;
    }
    const bool listed = Lists(state);
    // A pop-up this screen does not list leaves it as it is, open or closed.
    if (state->isPopUp && !listed) return;
    if (listed) {
        // Going from one listed state to another keeps the screen open without a new animation,
        // and currentActiveState stays the one that opened it.
        if (_isOpen) return;
        OpeningSequence();
        OnOpened();
        // Set after OnOpened, so onOpen listeners do not see it yet. On closing the reset also
        // comes last, so onClose listeners can still read the state that had opened the screen.
        currentActiveState = Ref<UIState>(state);
    } else {
        if (!_isOpen) return;
        ClosingSequence();
        OnClosed();
        currentActiveState.Reset();
    }
}

void UIBehaviour::OpeningSequence() {
    Prepare();
    if (Platform::SceneObject* content = _content.Get()) {
        Platform::Transform& t = content->transform();
        // Starting from the inactive point makes each opening travel the full way, wherever the
        // content was left. Fade then jumps into place with no move.
        t.SetLocalPosition(_inactivePoint);
        if (transition == ScreenTransition::Fade) {
            t.SetLocalPosition(_activePoint);
        } else {
            Platform::Tweens::LocalMove(t, _activePoint, time)
                .SetEase(Ease::Linear)
                .OnComplete([target = Ref<Platform::SceneObject>(content), end = _activePoint] {
                    if (target) target->transform().SetLocalPosition(end);
                });
        }
        if (transition == ScreenTransition::Scale)
            Platform::Tweens::Scale(t, 1.0f, time).SetEase(Ease::Linear);
    }
    if (transition == ScreenTransition::Dissolve) {
        if (Platform::CanvasGroup* group = _canvasGroup.Get())
            Platform::UITweens::Fade(*group, 1.0f, time).SetEase(Ease::Linear);
        else
            Log::Error("The Dissolve screen \"" + sceneObject().name() + "\" has no canvas group to fade");
    }
    const auto& animateables = Animateables();
    for (size_t i = 0; i < animateables.size(); ++i) {
        UIAnimateable* a = animateables[i].Get();
        if (!a) continue;
        // Zero scale hides the element until its delayed turn: index 4 starts after 4 * 0.025 =
        // 0.1 seconds. The tween ends at scale 1, whatever size the element had before.
        a->transform().SetLocalScale(Vector3(0.0f));
        Platform::Tweens::Scale(a->transform(), 1.0f, time)
            .SetEase(Ease::OutBack)
            .SetDelay(static_cast<float>(i) * PopInStep);
    }
    // Loops over a copy because a callback may re-enable this screen, and OnEnable rebuilds comps,
    // which would invalidate the iteration.
    const auto notified = comps;
    for (const auto& c : notified)
        if (c) c->Activated();
}

// Mirrors the opening, except that the pop-in elements are left alone; the next opening sets them
// to zero itself.
void UIBehaviour::ClosingSequence() {
    Prepare();
    if (Platform::SceneObject* content = _content.Get()) {
        Platform::Transform& t = content->transform();
        t.SetLocalPosition(_activePoint);
        if (transition == ScreenTransition::Fade) {
            t.SetLocalPosition(_inactivePoint);
        } else {
            Platform::Tweens::LocalMove(t, _inactivePoint, time)
                .SetEase(Ease::Linear)
                .OnComplete([target = Ref<Platform::SceneObject>(content), end = _inactivePoint] {
                    if (target) target->transform().SetLocalPosition(end);
                });
        }
        if (transition == ScreenTransition::Scale)
            Platform::Tweens::Scale(t, 0.0f, time).SetEase(Ease::Linear);
    }
    if (transition == ScreenTransition::Dissolve) {
        if (Platform::CanvasGroup* group = _canvasGroup.Get())
            Platform::UITweens::Fade(*group, 0.0f, time);
        else
            Log::Error("The Dissolve screen \"" + sceneObject().name() + "\" has no canvas group to fade");
    }
    const auto notified = comps;
    for (const auto& c : notified)
        if (c) c->Deactivated();
}

void UIBehaviour::OnOpened() {
    // Set before the event, so listeners already read the new isOpen. An override must keep the
    // flag up to date, since the next state change is judged by it.
    _isOpen = true;
    onOpen.Invoke();
}

void UIBehaviour::OnClosed() {
    _isOpen = false;
    onClose.Invoke();
}

void UIBehaviour::TestActivate() {
    if (activeStates.empty()) return;
    const Ref<UIState>& state = Norvane::Systems::Utility::Random(activeStates);
    if (state) state->Activate();
}

void UIBehaviour::ReactivateCurrentState() {
    if (UIState* state = currentActiveState.Get()) state->Activate();
}
