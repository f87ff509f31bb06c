#pragma once
// The engine log: console, an optional file, and captures for tests. Thread-safe.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class LogLevel { Information, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class EngineLog {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Adds a file next to the console output; false (and an error on the console) when the
    // file cannot be opened.
    static bool OpenFile(const std::string& path);
    static void SetConsoleEnabled(bool enabled);
};

// Collects every line written while it lives (nested captures each see every line).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts() const;
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;
    void Clear();

    void Append(LogLevel level, std::string_view text);

private:
    mutable std::mutex _mutex;
    std::vector<LogLine> _lines;
};

} // namespace Platform
