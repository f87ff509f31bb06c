#pragma once
// The current screen state and sub-state, and the rules by which they change: a pop-up state
// remembers the state below it and the next ordinary request returns there (a request for no
// state closes a pop-up that covered none, and listeners hear none); a lock lets only one
// state through.
#include "core/MulticastAction.h"
#include "core/NorvaneSystem.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Ref.h"

namespace Norvane::Systems::UI {

class UIState;
class UISubState;

class UISystem : public Core::NorvaneSystem {
    BOWMAN_CONTENT(UISystem);

public:
    // The state last applied; none until the first change and after Reset.
    Platform::Ref<UIState> CurrentState;
    MulticastAction<UIState*> onStateChanged;
    MulticastAction<UISubState*> onSubStateChanged;
    Platform::Ref<UISubState> CurrentSubState;

    void ChangeState(UIState* newState);
    void ChangeSubstate(UISubState* newSubState);
    // Only `state` may be applied from now on; none removes the lock.
    void LockStateFor(UIState* state);

    void Initialize() override;
    // Forgets the current and the remembered state; the lock and the sub-state stay.
    void Reset() override;

    UIState* lockedState() const { return lockState.Get(); }
    UIState* rememberedState() const { return memorizedState.Get(); }

private:
    Platform::Ref<UIState> lockState;
    Platform::Ref<UIState> memorizedState;
};

} // namespace Norvane::Systems::UI
