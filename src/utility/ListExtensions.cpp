#include "utility/ListExtensions.h"

#include "platform/log/EngineLog.h"

namespace Norvane::Systems::Utility::ListDetail {

void WarnSwap(long long x, long long y, size_t count) {
    // The game's log line form: an empty prefix, ": ", the message.
    Platform::EngineLog::Warning(": Could not swap indexes: [" + std::to_string(x) + ", " +
                                 std::to_string(y) + "]. List count too low: [" + std::to_string(count) +
                                 "].");
}

void ThrowEmpty(const char* operation) {
    throw std::out_of_range(std::string(operation) + ": the collection is empty");
}

} // namespace Norvane::Systems::Utility::ListDetail
