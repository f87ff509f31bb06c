#pragma once
// The game's log: each line is the prefix, ": " and the message, written to the engine log.
#include "platform/text/Format.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Norvane::Systems::Utility {

class Log {
public:
    static void Message(std::string_view message, std::string_view prefix = "", int32_t level = 0);
    // The line (prefix, ": ", message) is a composite format string: "{0}", "{1:N2}"...
    template <class... A>
    requires(sizeof...(A) > 0) static void Message(std::string_view message, std::string_view prefix,
                                                   int32_t level, const A&... args) {
        if (level < _logLevel) return;
        std::string line(prefix);
        line.append(": ").append(message);
        WriteFormatted(Platform::Format(line, args...));
    }
    static void Warning(std::string_view message, std::string_view prefix = "", int32_t level = 0);
    static void Error(std::string_view message, std::string_view prefix = "", int32_t level = 0);
    // Marks a feature that is not finished yet.
    static void TemporaryCode(int32_t level = 0);

private:
    static void WriteFormatted(const std::string& line);

    // Lines below this level are not written.
    static inline int32_t _logLevel = 0;
};

} // namespace Norvane::Systems::Utility
