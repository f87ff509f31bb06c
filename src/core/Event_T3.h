#pragma once
// A channel that carries three values.
#include "core/Channel.h"

namespace Norvane {

template <class T, class U, class V> class Event_T3 : public Systems::Core::Events::Channel<T, U, V> {};

} // namespace Norvane
