/*
 * Connects sub-states with the panels they switch. A panel adds itself to its listed sub-states
 * when enabled and leaves them when disabled. When the system announces a new sub-state, the
 * subscribed sub-states compare it with themselves and open or close their registered panels,
 * which switch their content object and then update their open flag.
 */
#include "ui/UISubState.h"

#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "ui/UISubBehaviour.h"
#include "ui/UISystem.h"

#include <algorithm>
#include <limits>

namespace Norvane::Systems::UI {

void UISubState::DescribeContent(Platform::TypeBuilder<UISubState>& t) {
    t.Field("_system", &UISubState::_system);
}

void UISubState::SetSystem(UISystem* system) {
    _system = Platform::Ref<UISystem>(system);
}

bool UISubState::Active() const {
    return !subBehaviours.empty();
}

int32_t UISubState::FirstActiveIndex() const {
    // Starting from the largest value lets any registered index replace it: indices 4, 1 and 3
    // give 1.
    int32_t first = std::numeric_limits<int32_t>::max();
    for (const auto& [behaviour, index] : subBehaviours)
        first = std::min(first, index);
    return first;
}

void UISubState::Register(UISubBehaviour& behaviour) {
    for (const auto& entry : subBehaviours)
        if (entry.first.Get() == &behaviour) return;
    // The sibling index is read once, here; moving the panel later does not update the stored
    // number.
    subBehaviours.emplace_back(Platform::Ref<UISubBehaviour>(&behaviour),
                               behaviour.transform().GetSiblingIndex());
}

void UISubState::UnRegister(UISubBehaviour& behaviour) {
    std::erase_if(subBehaviours, [&](const auto& entry) { return entry.first.Get() == &behaviour; });
}

void UISubState::Reset() {
    // UISystem::Initialize calls this on the shared sub-states it finds; panels dropped here are
    // not switched until they register again.
    subBehaviours.clear();
}

void UISubState::OnEnable() {
    if (UISystem* system = _system.Get())
        system->onSubStateChanged += Action<UISubState*>::Of(this, &UISubState::OnSubStateChanged);
    else
        Utility::Log::Warning("UISubState \"" + name() + "\" has no _system");
}

void UISubState::OnDisable() {
    if (UISystem* system = _system.Get())
        system->onSubStateChanged -= Action<UISubState*>::Of(this, &UISubState::OnSubStateChanged);
}

void UISubState::OnSubStateChanged(UISubState* const& subState) {
    // A copy: opening a panel may enable another that registers here.
    const auto registered = subBehaviours;
    for (const auto& [behaviour, index] : registered) {
        // The copy may still list a panel that was destroyed while an earlier one was being
        // switched.
        if (!behaviour) continue;
        // Nothing checks the panel's present condition, so OnOpened can run on an open panel and
        // OnClosed on a closed one; overrides must cope with repeats.
        if (subState == this)
            behaviour->ActivateContent();
        else
            behaviour->DeactivateContent();
    }
}

// ---------------------------------------------------------------------------------------------

void UISubBehaviour::DescribeContent(Platform::TypeBuilder<UISubBehaviour>& t) {
    t.Field("content", &UISubBehaviour::content);
    t.Field("activeSubStates", &UISubBehaviour::activeSubStates);
}

void UISubBehaviour::OnEnable() {
    for (const auto& s : activeSubStates)
        if (s) s->Register(*this);
}

void UISubBehaviour::OnDisable() {
    for (const auto& s : activeSubStates)
        if (s) s->UnRegister(*this);
}

void UISubBehaviour::ActivateContent() {
    if (content) content->SetActive(true);
    // Runs after the content is switched on, so an override finds it already active.
    OnOpened();
}

void UISubBehaviour::DeactivateContent() {
    if (content) content->SetActive(false);
    OnClosed();
}

// An override should call this version, or isOpen keeps its old value.
void UISubBehaviour::OnOpened() {
    isOpen = true;
}

void UISubBehaviour::OnClosed() {
    isOpen = false;
}

} // namespace Norvane::Systems::UI
