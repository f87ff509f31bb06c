/*
 * Turns a channel into a spawn request: while the component is enabled, raising _event runs Spawn,
 * which calls the level handler.
 */
#include "gameflow/LevelSpawnOnEvent.h"

#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game {

using Systems::Core::Events::SimpleEvent;

void LevelSpawnOnEvent::DescribeContent(Platform::TypeBuilder<LevelSpawnOnEvent>& t) {
    t.Field("_event", &LevelSpawnOnEvent::_event);
    t.Field("_levelHandler", &LevelSpawnOnEvent::_levelHandler);
}

void LevelSpawnOnEvent::OnEnable() {
    if (SimpleEvent* c = _event.Get()) c->Subscribe(Action<>::Of(this, &LevelSpawnOnEvent::Spawn));
}

void LevelSpawnOnEvent::OnDisable() {
    if (SimpleEvent* c = _event.Get()) c->Unsubscribe(Action<>::Of(this, &LevelSpawnOnEvent::Spawn));
}

void LevelSpawnOnEvent::Spawn() {
    // -1 leaves the level number alone, so after a completion has advanced it the next level
    // appears, and after a failure the same one.
    if (LevelHandler* handler = _levelHandler.Get())
        handler->SpawnLevel(-1);
    else
        Systems::Utility::Log::Error("no level handler", sceneObject().name());
}

} // namespace Norvane::Game
