#pragma once
// A lock for any object, found by its address, for containers that carry no mutex of their own.
// Objects share a small pool of mutexes, so holding two at once can deadlock: take one at a time.
#include <mutex>

namespace Norvane::Systems::Utility {

std::mutex& LockOf(const void* object);

} // namespace Norvane::Systems::Utility
