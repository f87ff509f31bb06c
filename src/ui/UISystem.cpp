#include "ui/UISystem.h"

#include "core/Log.h"
#include "core/SharedObjectReferencer.h"
#include "platform/content/FieldCodecs.h"
#include "platform/scene/Scene.h"
#include "ui/UIState.h"
#include "ui/UISubState.h"

namespace Norvane::Systems::UI {

using Utility::Log;

void UISystem::DescribeContent(Platform::TypeBuilder<UISystem>& t) {
    t.Base<Core::NorvaneSystem>();
    t.Method("Reset", &UISystem::Reset);
    // For buttons in content: each takes the state or sub-state named by the call's argument.
    t.Method("ChangeState", &UISystem::ChangeState);
    t.Method("ChangeSubstate", &UISystem::ChangeSubstate);
    t.Method("LockStateFor", &UISystem::LockStateFor);
}

void UISystem::ChangeState(UIState* newState) {
    while (true) {
        Log::Message("Activating state: " + UIState::TextOf(newState));
        if (newState && newState->isPopUp) {
            // The pop-up asked for again while it shows still covers what it covered:
            // remembering itself would leave no way back.
            if (CurrentState != newState) memorizedState = CurrentState;
            break;
        }
        if (!memorizedState) break;
        // The request gives way to the state the pop-up covered.
        newState = memorizedState.Get();
        memorizedState.Reset();
    }
    if (!newState) {
        // A pop-up that covered no state closes onto none: its screens close, nothing opens.
        if (CurrentState && CurrentState->isPopUp && !lockState) {
            CurrentState.Reset();
            onStateChanged.Invoke(nullptr);
            return;
        }
        Log::Warning("ChangeState was asked for no state; nothing changes");
        return;
    }
    if (lockState && lockState != newState) return;
    CurrentState = Platform::Ref<UIState>(newState);
    onStateChanged.Invoke(newState);
}

void UISystem::ChangeSubstate(UISubState* newSubState) {
    CurrentSubState = Platform::Ref<UISubState>(newSubState);
    onSubStateChanged.Invoke(newSubState);
}

void UISystem::LockStateFor(UIState* state) {
    lockState = Platform::Ref<UIState>(state);
}

void UISystem::Reset() {
    NorvaneSystem::Reset();
    CurrentState.Reset();
    memorizedState.Reset();
}

void UISystem::Initialize() {
    NorvaneSystem::Initialize();
    if (auto* referencer = Platform::Scene::Current().FindObjectOfType<SharedObjectReferencer>())
        for (const auto& asset : referencer->sharedObjects)
            if (auto* subState = dynamic_cast<UISubState*>(asset.Get())) subState->Reset();
    onSystemInitialized.Invoke();
}

// ---------------------------------------------------------------------------------------------

void UIState::DescribeContent(Platform::TypeBuilder<UIState>& t) {
    t.Field("_system", &UIState::_system);
    t.Field("isPopUp", &UIState::isPopUp);
    t.Field("subStates", &UIState::subStates);
    t.Method("Activate", &UIState::Activate);
}

void UIState::Activate() {
    if (UISystem* system = _system.Get())
        system->ChangeState(this);
    else
        Log::Warning("UIState \"" + name() + "\" has no _system");
}

std::string UIState::TextOf(const UIState* state) {
    return state ? state->name() + " (Norvane.Systems.UI.UIState)" : std::string("null");
}

} // namespace Norvane::Systems::UI

namespace Norvane::Systems::UI {
void UIState::SetSystem(UISystem* system) {
    _system = Platform::Ref<UISystem>(system);
}
} // namespace Norvane::Systems::UI
