#pragma once
// Operations on arrays. The list operations (Random, SwapObjectsAtIndexes) serve arrays too.
#include "utility/ListExtensions.h"

#include <optional>

namespace Norvane::Systems::Utility {

// A rectangular array, row by row.
template <class T> struct Array2D {
    size_t rows = 0;
    size_t columns = 0;
    std::vector<T> cells;

    Array2D() = default;
    Array2D(size_t r, size_t c, const T& fill = T{}) : rows(r), columns(c), cells(r * c, fill) {}
    T& operator()(size_t row, size_t column) { return cells[row * columns + column]; }
    const T& operator()(size_t row, size_t column) const { return cells[row * columns + column]; }
};

// A uniformly random row, then a uniformly random column.
template <class T> const T& Random(const Array2D<T>& array) {
    if (array.rows == 0 || array.columns == 0) ListDetail::ThrowEmpty("Random of a two-dimensional array");
    const size_t row = DrawIndex(array.rows);
    const size_t column = DrawIndex(array.columns);
    return array(row, column);
}

template <std::ranges::input_range A, class Action> void ForEach(A&& array, Action action) {
    for (auto&& element : array)
        action(element);
}

// The first element equal to `value`, else none.
template <std::ranges::input_range A, class V>
std::optional<ElementOf<A>> Find(const A& array, const V& value) {
    for (const auto& element : array)
        if (element == value) return element;
    return std::nullopt;
}

template <std::ranges::input_range A, class V> bool Contains(const A& array, const V& value) {
    return std::ranges::find(array, value) != std::ranges::end(array);
}

// A new array without the element at `index`, the others in order.
template <std::ranges::forward_range A> std::vector<ElementOf<A>> RemoveAt(const A& array, size_t index) {
    const size_t count = static_cast<size_t>(std::ranges::distance(array));
    if (index >= count)
        throw std::out_of_range("RemoveAt: index " + std::to_string(index) + " outside an array of " +
                                std::to_string(count));
    std::vector<ElementOf<A>> out;
    out.reserve(count - 1);
    size_t i = 0;
    for (const auto& element : array)
        if (i++ != index) out.push_back(element);
    return out;
}

} // namespace Norvane::Systems::Utility
