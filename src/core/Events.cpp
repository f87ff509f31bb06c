#include "core/Event.h"
#include "core/PopupEvent.h"
#include "core/SimpleEvent.h"

namespace Norvane::Systems::Core::Events {

BOWMAN_REGISTER(SimpleEvent, "SimpleEvent");
void SimpleEvent::DescribeContent(Platform::TypeBuilder<SimpleEvent>&) {}
BOWMAN_REGISTER(BoolEvent, "BoolEvent");
void BoolEvent::DescribeContent(Platform::TypeBuilder<BoolEvent>&) {}
BOWMAN_REGISTER(IntEvent, "IntEvent");
void IntEvent::DescribeContent(Platform::TypeBuilder<IntEvent>&) {}
BOWMAN_REGISTER(FloatEvent, "FloatEvent");
void FloatEvent::DescribeContent(Platform::TypeBuilder<FloatEvent>&) {}
BOWMAN_REGISTER(StringEvent, "StringEvent");
void StringEvent::DescribeContent(Platform::TypeBuilder<StringEvent>&) {}
BOWMAN_REGISTER(Vector2Event, "Vector2Event");
void Vector2Event::DescribeContent(Platform::TypeBuilder<Vector2Event>&) {}
BOWMAN_REGISTER(Vector3Event, "Vector3Event");
void Vector3Event::DescribeContent(Platform::TypeBuilder<Vector3Event>&) {}
BOWMAN_REGISTER(SceneObjectEvent, "SceneObjectEvent");
void SceneObjectEvent::DescribeContent(Platform::TypeBuilder<SceneObjectEvent>&) {}

} // namespace Norvane::Systems::Core::Events

namespace Norvane::Systems::Core {

BOWMAN_REGISTER(PopupEvent, "PopupEvent");
void PopupEvent::DescribeContent(Platform::TypeBuilder<PopupEvent>&) {}

} // namespace Norvane::Systems::Core
