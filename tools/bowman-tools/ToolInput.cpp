/*
 * Reads JSON files into trees whose errors name a file and a place, and writes trees and text back
 * out. A tool gets a parsed tree from ReadJsonFile, wraps its root in an Input and walks down with
 * operator[], each step giving a new Input whose pointer is one token longer. The typed readers
 * check a value's kind before converting it and report through Fail, which throws a ToolError. An
 * Input only points at its JSON value, so the tree must outlive each Input made from it. On the
 * way out, Tidy and VectorJson prepare numbers, ContentText lays out the text and WriteTextFile
 * stores it.
 */
#include "ToolInput.h"

#include "platform/text/Quote.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace BowmanTools {

namespace {

// Line and column of a byte offset, both from 1.
std::string Position(const std::string& text, size_t offset) {
    size_t line = 1, column = 1;
    // The size check matters for errors at the end of the input, where the offset can lie past the
    // last byte.
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

} // namespace

std::string ReadTextFile(const std::string& file) {
    std::error_code ec;
    // The error_code overload returns false for a missing path instead of throwing, so that case
    // falls through to the open error below.
    if (std::filesystem::is_directory(file, ec)) throw ToolError(file + ": a folder, not a file");
    // Binary mode keeps line endings as they are, so text that is read and written back does not
    // change them.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ToolError(file + ": cannot open the file");
    std::stringstream buffer;
    // An empty file inserts nothing, which sets the fail state of the buffer and not of the input;
    // the function then returns an empty string.
    buffer << in.rdbuf();
    if (in.bad()) throw ToolError(file + ": cannot read the file");
    return buffer.str();
}

OrderedJson ReadJsonFile(const std::string& file) {
    return ParseJson(ReadTextFile(file), file);
}

OrderedJson ParseJson(const std::string& text, const std::string& file) {
    try {
        return OrderedJson::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's message repeats the position in bytes; the line reads better.
        std::string what = e.what();
        const size_t colon = what.rfind(": ");
        // The library counts bytes from 1 and Position from 0. The test for zero keeps the
        // unsigned subtraction from wrapping round.
        throw ToolError(file + ": " + Position(text, e.byte > 0 ? e.byte - 1 : 0) + ": not valid JSON (" +
                        (colon == std::string::npos ? what : what.substr(colon + 2)) + ")");
    } catch (const nlohmann::json::exception& e) {
        // A number beyond a double's range, which the library reports without a position.
        throw ToolError(file + ": not valid JSON (" + std::string(e.what()) + ")");
    }
}

void WriteTextFile(const std::string& file, const std::string& text) {
    const std::filesystem::path target(file);
    std::filesystem::path temporary = target;
    // Appended to the full name: "road.json" becomes "road.json.tmp". Staying in the same folder
    // keeps the rename within one file system.
    temporary += ".tmp";
    {
        // The block closes the stream before the rename, since Windows can refuse to rename a file
        // that is still open.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) throw ToolError(file + ": cannot write " + temporary.string());
        out << text;
        // Flushing pushes buffered text out now, so a full disk shows in the check below and the
        // target is not replaced.
        out.flush();
        if (!out) throw ToolError(file + ": writing " + temporary.string() + " failed");
    }
    std::error_code ec;
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        throw ToolError(file + ": cannot replace the file: " + ec.message());
    }
}

Input Input::operator[](const std::string& key) const {
    ExpectObject();
    auto it = _value->find(key);
    // Fail does not return, so the end iterator is never dereferenced.
    if (it == _value->end()) Fail("missing \"" + key + "\"");
    return Input(*it, _file, _pointer + "/" + Platform::JsonPointerToken(key));
}

// The caller must first check that the value is a list longer than the index, as Point does.
// Otherwise at() throws the library's own exception, not a ToolError.
Input Input::operator[](size_t index) const {
    return Input(_value->at(index), _file, _pointer + "/" + std::to_string(index));
}

void Input::Fail(const std::string& reason) const {
    throw ToolError(_file + ": " + (_pointer.empty() ? "" : _pointer + ": ") + reason);
}

void Input::ExpectObject() const {
    if (!_value->is_object()) Fail("expected an object, found " + Found());
}

// Stops at the first unknown key in file order, so a misspelt optional key is an error instead of
// silently leaving its default in force.
void Input::ExpectKeys(std::initializer_list<const char*> known) const {
    ExpectObject();
    for (auto it = _value->begin(); it != _value->end(); ++it) {
        bool ok = false;
        for (const char* k : known)
            ok = ok || it.key() == k;
        if (!ok) {
            std::string list;
            for (const char* k : known)
                list += (list.empty() ? "\"" : ", \"") + std::string(k) + "\"";
            // Builds an Input for the unknown member itself, so the message points at that key and
            // not at the object holding it.
            Input(it.value(), _file, _pointer + "/" + Platform::JsonPointerToken(it.key()))
                .Fail("unknown key; expected one of " + list);
        }
    }
}

std::string Input::Found() const {
    // The dump keeps the quotes, so a string "5" given for a number reads differently from 5.
    if (_value->is_string()) return _value->dump();
    if (_value->is_object()) return "an object";
    if (_value->is_array()) return "a list";
    return _value->dump();
}

float Input::Number() const {
    if (!_value->is_number()) Fail("expected a number, found " + Found());
    const double v = _value->get<double>();
    // The limit lies just below the largest float, about 3.4e38, so the narrowing cast cannot
    // overflow.
    if (!std::isfinite(v) || std::fabs(v) > 3.0e38) Fail("the number " + _value->dump() + " is out of range");
    return static_cast<float>(v);
}

int Input::Integer() const {
    // A number written as 20.0 is a float to the library and is refused here.
    if (!_value->is_number_integer()) Fail("expected an integer, found " + Found());
    const long long v = _value->get<long long>();
    if (v < -1000000000LL || v > 1000000000LL) Fail("the integer " + _value->dump() + " is out of range");
    return static_cast<int>(v);
}

bool Input::Boolean() const {
    if (!_value->is_boolean()) Fail("expected true or false, found " + Found());
    return _value->get<bool>();
}

std::string Input::String() const {
    if (!_value->is_string()) Fail("expected a string, found " + Found());
    return _value->get<std::string>();
}

Platform::Vector3 Input::Point(float heightFor2D, bool allow2D) const {
    const bool shape = _value->is_array() && (_value->size() == 3 || (allow2D && _value->size() == 2));
    if (!shape)
        Fail(std::string(allow2D ? "expected [x, z] or [x, y, z]" : "expected [x, y, z]") + ", found " +
             Found());
    // Two values are x and z, with the height supplied by the caller: [3, 7] at height 0 gives (3,
    // 0, 7).
    if (_value->size() == 2) return {(*this)[0].Number(), heightFor2D, (*this)[1].Number()};
    return {(*this)[0].Number(), (*this)[1].Number(), (*this)[2].Number()};
}

namespace {

// Appends the value starting at the current end of the line; the caller has already written any
// padding and key. The indent is that of the line the value starts on, used again for its closing
// bracket.
void WriteContent(const OrderedJson& json, int indent, std::string& out) {
    const std::string pad(static_cast<size_t>(indent + 2), ' ');
    if (json.is_object() && !json.empty()) {
        out += "{\n";
        bool first = true;
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (!first) out += ",\n";
            first = false;
            // Dumping the key as a JSON string adds the quotes and escapes.
            out += pad + OrderedJson(it.key()).dump() + ": ";
            WriteContent(it.value(), indent + 2, out);
        }
        out += "\n" + std::string(static_cast<size_t>(indent), ' ') + "}";
    } else if (json.is_array() && !json.empty()) {
        // One nested object or list is enough to give every element its own line; [1, 2, 3] stays
        // on one.
        const bool flat =
            std::none_of(json.begin(), json.end(), [](const OrderedJson& v) { return v.is_structured(); });
        if (flat) {
            out += "[";
            for (size_t i = 0; i < json.size(); ++i)
                out += (i ? ", " : "") + json[i].dump();
            out += "]";
            return;
        }
        out += "[\n";
        for (size_t i = 0; i < json.size(); ++i) {
            if (i) out += ",\n";
            out += pad;
            WriteContent(json[i], indent + 2, out);
        }
        out += "\n" + std::string(static_cast<size_t>(indent), ' ') + "]";
    } else {
        // Empty objects and lists end up here too and print as {} and [].
        out += json.dump();
    }
}

} // namespace

std::string ContentText(const OrderedJson& json) {
    std::string out;
    WriteContent(json, 0, out);
    return out + "\n";
}

double Tidy(float value) {
    const double v = value;
    // The result stays a double because a float would bring the noise back: 0.1f is about
    // 0.1000000015, scales to 10000.00015, rounds to 10000 and returns as 0.1.
    const double rounded = std::round(v * 1e5) / 1e5;
    // Negative zero compares equal to zero, so -0.000001, which rounds to -0.0, is written as 0.0.
    return rounded == 0.0 ? 0.0 : rounded;
}

OrderedJson VectorJson(const Platform::Vector3& v) {
    return OrderedJson::array({Tidy(v.x), Tidy(v.y), Tidy(v.z)});
}

} // namespace BowmanTools
