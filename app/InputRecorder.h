#pragma once
// --record FILE: every pointer and key event of a run, as the bot or a person in the window
// queued it, written as a --script file that the same --seed replays. A fixed-frame run is
// written by frame, a run at the display's pace by seconds of play.
#include "platform/math/Math.h"
#include "platform/window/Input.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

class InputRecorder {
public:
    // Null (with `error` saying why) when the file cannot be created. `header` goes first as
    // comment lines.
    static std::unique_ptr<InputRecorder> Open(const std::string& path, bool byFrame,
                                               const std::string& header, std::string& error);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Where the next events land: the frame loop's pass they are applied in, and the play clock.
    void SetTime(int64_t pass, double playClock) {
        _pass = pass;
        _clock = playClock;
    }
    // What InputModule's queue observer hears.
    void Queued(const Platform::PointerEvent* pointer, Platform::KeyCode key, bool keyDown, int delayFrames);
    // False once a line could not be written.
    bool Flush();

private:
    InputRecorder() = default;
    std::string When(int delayFrames) const;
    void WritePending();

    std::ofstream _out;
    std::string _path;
    bool _byFrame = true;
    int64_t _pass = 0;
    double _clock = 0.0;
    // A press held back until it is known whether the next event is its tap's release.
    std::optional<Platform::PointerEvent> _press;
    std::string _pressWhen;
};
