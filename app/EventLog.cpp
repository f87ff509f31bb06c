/*
 * Writes events as JSON lines, both from direct calls to Write and from channel raises, which
 * arrive through a static watch that Open sets and the destructor clears.
 */
#include "EventLog.h"

#include "core/Channel.h"
#include "platform/log/EngineLog.h"
#include "platform/time/Time.h"

using namespace Platform;

std::unique_ptr<EventLog> EventLog::Open(const std::string& path, std::string& error) {
    std::unique_ptr<EventLog> log(new EventLog());
    log->_out.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!log->_out) {
        error = "cannot create the events file " + path;
        return nullptr;
    }
    log->_path = path;
    EventLog* self = log.get();
    Norvane::Systems::Core::Events::ChannelWatch::Set([self](const Asset& channel) {
        self->Write("channel", {{"name", channel.name()}});
    });
    return log;
}

EventLog::~EventLog() {
    // The watch holds a raw pointer to this log, so it is cleared before the members go.
    Norvane::Systems::Core::Events::ChannelWatch::Set(nullptr);
    if (!Flush()) EngineLog::Error("Events file " + _path + " could not be written completely");
}

bool EventLog::Flush() {
    _out.flush();
    // A stream's failure state sticks, so one failed write keeps this false from then on.
    return static_cast<bool>(_out);
}

void EventLog::Write(const std::string& kind, nlohmann::json fields) {
    nlohmann::json line = nlohmann::json::object();
    line["event"] = kind;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        line[it.key()] = it.value();
    const TimeState& t = Time::State();
    // Set after the caller's fields, so these three replace fields of the same name.
    line["frame"] = t.frameCount;
    line["time"] = t.time;
    line["unscaledTime"] = t.unscaledTime;
    // One write per line, flushed, so a crash keeps everything before it.
    _out << line.dump() << '\n';
    _out.flush();
    ++_lines;
}
