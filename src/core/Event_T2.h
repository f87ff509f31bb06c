#pragma once
// A channel that carries two values.
#include "core/Channel.h"

namespace Norvane {

template <class T, class U> class Event_T2 : public Systems::Core::Events::Channel<T, U> {};

} // namespace Norvane
