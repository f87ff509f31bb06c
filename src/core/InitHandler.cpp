/*
 * Ties a channel to the systems handler: while this asset is enabled, each raise of _onAwake runs
 * HandleSystems, which begins a new handling run. An empty reference makes its step do nothing.
 */
#include "core/InitHandler.h"

#include "platform/content/FieldCodecs.h"

namespace Norvane::Game {

void InitHandler::DescribeContent(Platform::TypeBuilder<InitHandler>& t) {
    t.Field("_onAwake", &InitHandler::_onAwake);
    t.Field("_systemsHandler", &InitHandler::_systemsHandler);
}

void InitHandler::OnEnable() {
    if (_onAwake) _onAwake->Subscribe(Action<>::Of<&InitHandler::HandleSystems>(this));
}
void InitHandler::OnDisable() {
    if (_onAwake) _onAwake->Unsubscribe(Action<>::Of<&InitHandler::HandleSystems>(this));
}

void InitHandler::HandleSystems() {
    if (_systemsHandler) _systemsHandler->Handle();
}

} // namespace Norvane::Game
