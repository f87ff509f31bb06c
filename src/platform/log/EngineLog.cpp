/*
 * Sends log messages through one shared spdlog logger to the stderr console, to files opened on
 * request and to in-memory captures. The logger and its first sinks are built on the first use of
 * state(). A LogCapture registers itself when constructed and unregisters when destroyed, so it
 * collects the lines written during its lifetime, each copied into it under its own lock.
 */
#include "platform/log/EngineLog.h"

#include <algorithm>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace Platform {
namespace {

// Holds raw pointers, so a capture must be removed before it dies. Add and Remove take mutex_, the
// lock base_sink holds around sink_it_, so the list cannot change while a line is being handed
// out.
class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    void Add(LogCapture* c) {
        std::lock_guard lock(mutex_);
        _captures.push_back(c);
    }
    void Remove(LogCapture* c) {
        std::lock_guard lock(mutex_);
        std::erase(_captures, c);
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // Critical messages count as Error, and levels below warn count as Information.
        LogLevel level = msg.level >= spdlog::level::err    ? LogLevel::Error
                         : msg.level == spdlog::level::warn ? LogLevel::Warning
                                                            : LogLevel::Information;
        std::string_view text(msg.payload.data(), msg.payload.size());
        for (LogCapture* c : _captures)
            c->Append(level, text);
    }
    void flush_() override {}

private:
    std::vector<LogCapture*> _captures;
};

struct State {
    std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console =
        std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
    std::shared_ptr<spdlog::logger> logger;

    State() {
        console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        logger = std::make_shared<spdlog::logger>("engine", spdlog::sinks_init_list{console, capture});
        logger->set_level(spdlog::level::info);
        // Warnings and errors are flushed at once, so they are not left in a buffer if the program
        // then dies.
        logger->flush_on(spdlog::level::warn);
    }
};

State& state() {
    static State s;
    return s;
}

} // namespace

void EngineLog::Write(LogLevel level, std::string_view message) {
    auto& logger = *state().logger;
    switch (level) {
    case LogLevel::Information:
        // The message is an argument and not the format string, so braces in it are printed as
        // they are.
        logger.info("{}", message);
        break;
    case LogLevel::Warning:
        logger.warn("{}", message);
        break;
    case LogLevel::Error:
        logger.error("{}", message);
        break;
    }
}

void EngineLog::Info(std::string_view message) {
    Write(LogLevel::Information, message);
}
void EngineLog::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void EngineLog::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

bool EngineLog::OpenFile(const std::string& path) {
    try {
        // The second argument truncates, so an existing file at this path is overwritten.
        auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
        file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        state().logger->sinks().push_back(file);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        Error(std::string("Cannot open log file ") + path + ": " + e.what());
        return false;
    }
}

void EngineLog::SetConsoleEnabled(bool enabled) {
    // Changes only the console sink's own level; files and captures keep receiving lines.
    state().console->set_level(enabled ? spdlog::level::trace : spdlog::level::off);
}

LogCapture::LogCapture() {
    state().capture->Add(this);
}
LogCapture::~LogCapture() {
    state().capture->Remove(this);
}

void LogCapture::Append(LogLevel level, std::string_view text) {
    std::lock_guard lock(_mutex);
    _lines.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(_mutex);
    return _lines;
}

std::vector<std::string> LogCapture::Texts() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> out;
    out.reserve(_lines.size());
    for (const auto& l : _lines)
        out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

// Counts matching lines, not occurrences: a fragment found twice in one line counts once. An empty
// fragment matches every line.
size_t LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    return std::count_if(_lines.begin(), _lines.end(),
                         [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
}

} // namespace Platform
