/*
 * Turns queued pointer and key events into script lines, one JSON object to a line, stamped with
 * the pass or play clock last given to SetTime, which therefore has to be set before the events
 * arrive. A press is not written at once: if the next event is its matching release the two become
 * one tap line, otherwise the press goes out first, so lines keep the order of the events. Flush
 * and the destructor write a press that is still held.
 */
#include "InputRecorder.h"

#include "platform/log/EngineLog.h"

#include <cstdio>

using namespace Platform;

namespace {

// Empty for a key without a script name; Queued then writes no line for it.
std::string KeyName(KeyCode key) {
    switch (key) {
    case KeyCode::Escape:
        return "Escape";
    case KeyCode::Return:
        return "Return";
    case KeyCode::Space:
        return "Space";
    case KeyCode::Backspace:
        return "Backspace";
    case KeyCode::Tab:
        return "Tab";
    case KeyCode::LeftArrow:
        return "Left";
    case KeyCode::RightArrow:
        return "Right";
    case KeyCode::UpArrow:
        return "Up";
    case KeyCode::DownArrow:
        return "Down";
    case KeyCode::F1:
        return "F1";
    case KeyCode::F12:
        return "F12";
    default:
        break;
    }
    const int k = static_cast<int>(key);
    // Counting from the first key relies on the digits, and likewise the letters below, having
    // consecutive codes: Alpha0 + 7 gives "7".
    if (k >= static_cast<int>(KeyCode::Alpha0) && k <= static_cast<int>(KeyCode::Alpha9))
        return std::string(1, static_cast<char>('0' + k - static_cast<int>(KeyCode::Alpha0)));
    if (k >= static_cast<int>(KeyCode::A) && k <= static_cast<int>(KeyCode::Z))
        return std::string(1, static_cast<char>('A' + k - static_cast<int>(KeyCode::A)));
    return {};
}

// Nine digits bring a float back exactly: a replayed tap aims where the recorded one did.
std::string PointText(const Vector2& p) {
    char text[64];
    std::snprintf(text, sizeof text, "[%.9g, %.9g]", p.x, p.y);
    return text;
}

} // namespace

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::string& path, bool byFrame,
                                                   const std::string& header, std::string& error) {
    std::unique_ptr<InputRecorder> r(new InputRecorder());
    r->_out.open(path, std::ios::binary | std::ios::trunc);
    if (!r->_out) {
        error = "Cannot write the recording " + path;
        return nullptr;
    }
    r->_path = path;
    r->_byFrame = byFrame;
    // The header is written as it comes, so it has to bring its own comment marks and final line
    // break.
    r->_out << header;
    return r;
}

InputRecorder::~InputRecorder() {
    // The result is dropped here, so a failure at this point shows only in the log. A caller that
    // needs to know calls Flush itself first.
    Flush();
}

// By frame, the delay is added to the pass: pass 120 with a delay of 1 gives "frame": 121. By
// clock the delay is ignored, and 12.5 seconds gives "at": 12.500000.
std::string InputRecorder::When(int delayFrames) const {
    if (_byFrame) return "\"frame\": " + std::to_string(_pass + delayFrames);
    char text[48];
    std::snprintf(text, sizeof text, "\"at\": %.6f", _clock);
    return text;
}

void InputRecorder::WritePending() {
    if (!_press) return;
    _out << "{" << _pressWhen << ", \"down\": " << PointText(_press->position)
         << ", \"pointer\": " << _press->pointerId << "}\n";
    _press.reset();
}

void InputRecorder::Queued(const PointerEvent* pointer, KeyCode key, bool keyDown, int delayFrames) {
    // A tap needs the release to follow its press directly, one frame delayed, with the same
    // pointer at exactly the same position. It carries the press's time, so a press stamped frame
    // 40 becomes a tap at 40. A release elsewhere gives separate down and up lines.
    if (pointer && pointer->kind == PointerEvent::Kind::Up && delayFrames == 1 && _press &&
        _press->pointerId == pointer->pointerId && _press->position == pointer->position) {
        _out << "{" << _pressWhen << ", \"tap\": " << PointText(pointer->position);
        if (pointer->pointerId != 0) _out << ", \"pointer\": " << pointer->pointerId;
        _out << "}\n";
        _press.reset();
        return;
    }
    // Even an event that leaves no line of its own, such as a hover or an unnamed key, ends the
    // wait for a tap.
    WritePending();
    if (!pointer) {
        const std::string name = KeyName(key);
        if (!name.empty())
            _out << "{" << When(delayFrames) << ", \"" << (keyDown ? "keyDown" : "keyUp") << "\": \"" << name
                 << "\"}\n";
        return;
    }
    switch (pointer->kind) {
    case PointerEvent::Kind::Down:
        _press = *pointer;
        // The stamp is fixed now, since the pass and clock may have moved on when the press is
        // written.
        _pressWhen = When(delayFrames);
        return;
    case PointerEvent::Kind::Move:
        // Hovering moves only the pointer; a script's moves are presses dragged.
        if (!pointer->pressed) return;
        _out << "{" << When(delayFrames) << ", \"move\": " << PointText(pointer->position)
             << ", \"pointer\": " << pointer->pointerId << "}\n";
        return;
    case PointerEvent::Kind::Up:
    // A cancelled pointer is recorded as a release, so the replayed press ends too.
    case PointerEvent::Kind::Cancel:
        _out << "{" << When(delayFrames) << ", \"up\": " << PointText(pointer->position)
             << ", \"pointer\": " << pointer->pointerId << "}\n";
        return;
    }
}

bool InputRecorder::Flush() {
    if (!_out.is_open()) return true;
    // A press written here can no longer become a tap; its release gets its own up line.
    WritePending();
    _out.flush();
    // A stream keeps its error state, so a write that failed earlier is also caught here.
    if (_out) return true;
    EngineLog::Error("The recording " + _path + " could not be written whole");
    return false;
}
