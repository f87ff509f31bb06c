/*
 * Gives each value type a concrete channel class that can be described and registered as content.
 * Raising and subscribing come unchanged from Channel.
 */
#pragma once
// Channels that carry one value.
#include "core/Channel.h"
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

#include <cstdint>
#include <string>

namespace Norvane::Systems::Core::Events {

// Adds nothing to Channel, so the listener of an Event<bool> is an Action<bool>.
template <class T> class Event : public Channel<T> {};

class BoolEvent : public Event<bool> {
    BOWMAN_CONTENT(BoolEvent);
};
class IntEvent : public Event<int32_t> {
    BOWMAN_CONTENT(IntEvent);
};
class FloatEvent : public Event<float> {
    BOWMAN_CONTENT(FloatEvent);
};
class StringEvent : public Event<std::string> {
    BOWMAN_CONTENT(StringEvent);
};
class Vector2Event : public Event<Platform::Vector2> {
    BOWMAN_CONTENT(Vector2Event);
};
class Vector3Event : public Event<Platform::Vector3> {
    BOWMAN_CONTENT(Vector3Event);
};
// The value is a Ref, which can be empty, so a listener has to test it before use.
class SceneObjectEvent : public Event<Platform::Ref<Platform::SceneObject>> {
    BOWMAN_CONTENT(SceneObjectEvent);
};

} // namespace Norvane::Systems::Core::Events
