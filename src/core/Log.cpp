/*
 * Writes log lines to the engine log and drops those whose level is below _logLevel. The plain
 * calls differ only in the engine level they pass on, while the header's formatting Message joins
 * its own line and ends in WriteFormatted.
 */
#include "core/Log.h"

#include "platform/log/EngineLog.h"

#include <string>

namespace Norvane::Systems::Utility {
namespace {
void Write(Platform::LogLevel kind, std::string_view message, std::string_view prefix) {
    std::string line;
    line.reserve(prefix.size() + 2 + message.size());
    // The separator stays even with an empty prefix, so the message "Hi" alone becomes ": Hi".
    line.append(prefix).append(": ").append(message);
    Platform::EngineLog::Write(kind, line);
}
} // namespace

void Log::Message(std::string_view message, std::string_view prefix, int32_t level) {
    if (level >= _logLevel) Write(Platform::LogLevel::Information, message, prefix);
}
void Log::Warning(std::string_view message, std::string_view prefix, int32_t level) {
    if (level >= _logLevel) Write(Platform::LogLevel::Warning, message, prefix);
}
void Log::Error(std::string_view message, std::string_view prefix, int32_t level) {
    if (level >= _logLevel) Write(Platform::LogLevel::Error, message, prefix);
}
void Log::WriteFormatted(const std::string& line) {
    // No level test here, because the formatting Message makes it before it builds the line.
    Platform::EngineLog::Write(Platform::LogLevel::Information, line);
}
void Log::TemporaryCode(int32_t level) {
    if (level >= _logLevel) Message("This feature is still Work in Progress!", "", 0);
}

} // namespace Norvane::Systems::Utility
