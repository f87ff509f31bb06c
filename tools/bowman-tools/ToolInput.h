#pragma once
// Reading the tools' JSON input with errors that say which file, where and why.
#include "platform/math/Math.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace BowmanTools {

using OrderedJson = nlohmann::ordered_json;

// "file: /json/pointer: reason", or "file: reason".
class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads and parses a whole JSON file; a syntax error names its line and column.
OrderedJson ReadJsonFile(const std::string& file);
// The whole file; ToolError for a folder or a file that cannot be read.
std::string ReadTextFile(const std::string& file);
// As ReadJsonFile, for text already read from `file`.
OrderedJson ParseJson(const std::string& text, const std::string& file);
// Replaces the file through a temporary in the same folder, so a failed write loses nothing.
void WriteTextFile(const std::string& file, const std::string& text);

// A JSON value with its place in a file, for reading fields with located errors.
class Input {
public:
    Input(const OrderedJson& value, std::string file, std::string pointer = "")
        : _value(&value), _file(std::move(file)), _pointer(std::move(pointer)) {}

    const OrderedJson& value() const { return *_value; }
    const std::string& file() const { return _file; }
    const std::string& pointer() const { return _pointer; }
    bool Has(const std::string& key) const { return _value->is_object() && _value->contains(key); }
    Input operator[](const std::string& key) const;
    Input operator[](size_t index) const;

    [[noreturn]] void Fail(const std::string& reason) const;
    // Every key must be one of `known`.
    void ExpectKeys(std::initializer_list<const char*> known) const;
    void ExpectObject() const;

    float Number() const;
    int Integer() const;
    bool Boolean() const;
    std::string String() const;
    // [x, y] or [x, y, z].
    Platform::Vector3 Point(float heightFor2D, bool allow2D = true) const;

    float Number(const std::string& key, float fallback) const {
        return Has(key) ? (*this)[key].Number() : fallback;
    }
    int Integer(const std::string& key, int fallback) const {
        return Has(key) ? (*this)[key].Integer() : fallback;
    }
    bool Boolean(const std::string& key, bool fallback) const {
        return Has(key) ? (*this)[key].Boolean() : fallback;
    }
    std::string String(const std::string& key, const std::string& fallback) const {
        return Has(key) ? (*this)[key].String() : fallback;
    }

private:
    std::string Found() const;

    const OrderedJson* _value;
    std::string _file;
    std::string _pointer;
};

// JSON text as content files are written: two-space indents, lists of plain values on one line.
std::string ContentText(const OrderedJson& json);

// A float as it reads best in a content file: noise below 1e-5 rounded away.
double Tidy(float value);
OrderedJson VectorJson(const Platform::Vector3& v);

} // namespace BowmanTools
