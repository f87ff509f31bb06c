#pragma once
// The game's log: each line is the prefix, ": " and the message, written to the engine log.
#include <cstdint>
#include <string_view>

namespace Norvane::Systems::Utility {

class Log {
public:
    static void Message(std::string_view message, std::string_view prefix = "", int32_t level = 0);
    static void Warning(std::string_view message, std::string_view prefix = "", int32_t level = 0);
    static void Error(std::string_view message, std::string_view prefix = "", int32_t level = 0);
    // Marks a feature that is not finished yet.
    static void TemporaryCode(int32_t level = 0);

private:
    // Lines below this level are not written.
    static inline int32_t _logLevel = 0;
};

} // namespace Norvane::Systems::Utility
