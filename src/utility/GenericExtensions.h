#pragma once
// Comparisons and one-element collections for any value.
#include <array>
#include <optional>
#include <stdexcept>
#include <vector>

namespace Norvane::Systems::Utility {

// lower <= actual, and actual < upper when `excludeMax`, else actual <= upper.
template <class T> bool IsBetween(const T& actual, const T& lower, const T& upper, bool excludeMax = false) {
    if (!(lower <= actual)) return false;
    return excludeMax ? actual < upper : actual <= upper;
}

// `source` equals one of `items`.
template <class T, class... Items> bool Has(const T& source, const Items&... items) {
    return ((source == items) || ...);
}
// A missing source is refused by name.
template <class T, class... Items> bool Has(const std::optional<T>& source, const Items&... items) {
    if (!source) throw std::invalid_argument("Has: source is missing");
    return Has(*source, items...);
}

template <class T> std::vector<T> InList(const T& item) {
    return std::vector<T>{item};
}

template <class T> std::array<T, 1> InArray(const T& item) {
    return {item};
}

} // namespace Norvane::Systems::Utility
