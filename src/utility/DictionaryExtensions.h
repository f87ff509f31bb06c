#pragma once
// Adding collections together and writing dictionaries as text.
#include "utility/TextForm.h"

#include <ranges>
#include <stdexcept>
#include <string>
#include <utility>

namespace Norvane::Systems::Utility {

// Adds every element of `source` to `target` in order. A dictionary target refuses a key it
// already holds (std::invalid_argument, the elements before it stay added).
template <class Target, std::ranges::input_range Source> void AddRange(Target& target, const Source& source) {
    for (const auto& element : source) {
        if constexpr (requires { target.push_back(element); }) {
            target.push_back(element);
        } else if constexpr (requires { typename Target::mapped_type; }) {
            if (!target.insert(element).second)
                throw std::invalid_argument("AddRange: an item with the key " + ToText(element.first) +
                                            " is already in the target");
        } else {
            target.insert(element);
        }
    }
}

// The same with missing collections refused by name.
template <class Target, std::ranges::input_range Source> void AddRange(Target* target, const Source* source) {
    if (target == nullptr) throw std::invalid_argument("AddRange: target is missing");
    if (source == nullptr) throw std::invalid_argument("AddRange: source is missing");
    AddRange(*target, *source);
}

// "{" + one `"key": [value]` per entry, joined by line feeds, + "}".
template <std::ranges::input_range D> std::string Jsonize(const D& dictionary) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : dictionary) {
        if (!first) out += '\n';
        first = false;
        out += "\"" + ToText(key) + "\": [" + ToText(value) + "]";
    }
    return out + "}";
}

// One "key: value" per entry, joined by the platform's line separator.
template <std::ranges::input_range D> std::string Print(const D& dictionary) {
    std::string out;
    bool first = true;
    for (const auto& [key, value] : dictionary) {
        if (!first) out += '\n';
        first = false;
        out += ToText(key) + ": " + ToText(value);
    }
    return out;
}

} // namespace Norvane::Systems::Utility
