#include "utility/ObjectLock.h"

#include <array>
#include <cstdint>

namespace Norvane::Systems::Utility {

std::mutex& LockOf(const void* object) {
    static std::array<std::mutex, 64> pool;
    // Drop the low bits, which alignment keeps equal for most objects.
    const auto address = reinterpret_cast<uintptr_t>(object);
    return pool[(address >> 4 ^ address >> 10) % pool.size()];
}

} // namespace Norvane::Systems::Utility
