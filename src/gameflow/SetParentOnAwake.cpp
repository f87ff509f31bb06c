/*
 * Reparents its object once, in Awake, to whatever parent the level handler holds at that moment.
 */
#include "gameflow/SetParentOnAwake.h"

#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game {

using Systems::Utility::Log;

void SetParentOnAwake::DescribeContent(Platform::TypeBuilder<SetParentOnAwake>& t) {
    t.Field("_levelHandler", &SetParentOnAwake::_levelHandler);
}

void SetParentOnAwake::Awake() {
    Platform::Transform* parent = _levelHandler ? _levelHandler->GetLevelParent() : nullptr;
    // The parent is null without a handler or before the first spawn; the object then stays where
    // it is.
    if (!parent) {
        Log::Warning("no level parent to move under", sceneObject().name());
        return;
    }
    transform().SetParent(parent);
}

} // namespace Norvane::Game
