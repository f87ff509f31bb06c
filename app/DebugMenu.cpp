/*
 * Subscribes to a channel and, a tenth of a second after each raise, activates a UI state.
 */
#include "DebugMenu.h"

#include "core/SimpleEvent.h"
#include "platform/content/AssetDatabase.h"
#include "platform/log/EngineLog.h"
#include "platform/routines/Routines.h"
#include "ui/UIState.h"

void OpenDebugMenuWhenReady(Platform::Content::AssetDatabase& db) {
    auto* ready = db.Find<Norvane::Systems::Core::Events::SimpleEvent>("OnAllSystemsHandled");
    auto* state = db.Find<Norvane::Systems::UI::UIState>("DebugState");
    if (!ready || !state) {
        Platform::EngineLog::Error(
            "--debug-menu: the content has no OnAllSystemsHandled channel or DebugState");
        return;
    }
    // The state is held through a Ref and tested when the delay is over, because the content may
    // have been unloaded by then.
    ready->Subscribe(Norvane::Action<>::Of([target = Platform::Ref<Norvane::Systems::UI::UIState>(state)] {
        // After the start screen's own state change, which waits for the next frame.
        Platform::Routines::CallDelayed(0.1f, [target] {
            if (target) target->Activate();
        });
    }));
}
