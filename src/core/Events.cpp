/*
 * Defines the content descriptions of the channel types. They are empty because a channel offers
 * no fields as content; its subscriptions are made at run time by the listeners.
 */
#include "core/Event.h"
#include "core/PopupEvent.h"
#include "core/SimpleEvent.h"
#include "platform/content/FieldCodecs.h"

namespace Norvane::Systems::Core::Events {

void SimpleEvent::DescribeContent(Platform::TypeBuilder<SimpleEvent>&) {}
void BoolEvent::DescribeContent(Platform::TypeBuilder<BoolEvent>&) {}
void IntEvent::DescribeContent(Platform::TypeBuilder<IntEvent>&) {}
void FloatEvent::DescribeContent(Platform::TypeBuilder<FloatEvent>&) {}
void StringEvent::DescribeContent(Platform::TypeBuilder<StringEvent>&) {}
void Vector2Event::DescribeContent(Platform::TypeBuilder<Vector2Event>&) {}
void Vector3Event::DescribeContent(Platform::TypeBuilder<Vector3Event>&) {}
void SceneObjectEvent::DescribeContent(Platform::TypeBuilder<SceneObjectEvent>&) {}

} // namespace Norvane::Systems::Core::Events

namespace Norvane::Systems::Core {

// Stands in a block of its own because PopupEvent belongs to Core, one level above Core::Events.
void PopupEvent::DescribeContent(Platform::TypeBuilder<PopupEvent>&) {}

} // namespace Norvane::Systems::Core
