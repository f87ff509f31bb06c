#pragma once
// The --events file: one JSON object a line, each with its kind ("event"), the frame and the
// scaled and unscaled time, e.g.
//   {"event":"channel","name":"OnStart","frame":42,"time":0.683,"unscaledTime":0.683}
// Channel raises are recorded from the moment the log is opened until it is closed. The game
// adds a line per shot ({"event":"shot","aim":[x,y,z],"target":"Enemy A" or null}), per enemy
// death ({"event":"death","name":..,"headShot":..,"timeScale":..}), per hit on the bowman
// ({"event":"playerHit","by":"bullet" or "blow","health":left}) and per level result
// ({"event":"level","result":"complete" or "failed","level":n}).
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

class EventLog {
public:
    // Null (with `error` saying why) when the file cannot be created.
    static std::unique_ptr<EventLog> Open(const std::string& path, std::string& error);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Adds "event", "frame", "time" and "unscaledTime" to `fields` and writes the line.
    void Write(const std::string& kind, nlohmann::json fields = nlohmann::json::object());
    int64_t linesWritten() const { return _lines; }
    // False once a line could not be written (the log says so when it closes).
    bool Flush();

private:
    EventLog() = default;
    std::ofstream _out;
    std::string _path;
    int64_t _lines = 0;
};
