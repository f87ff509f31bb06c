#pragma once
// Operations on lists (std::vector) and other sequences. Picking from an empty collection is a
// caller's mistake and raises std::out_of_range.
#include "utility/ObjectLock.h"
#include "utility/RandomDraw.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <mutex>
#include <ranges>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Norvane::Systems::Utility {

template <class R> using ElementOf = std::ranges::range_value_t<R>;

namespace ListDetail {
// The warning of a swap whose indices lie outside the collection.
void WarnSwap(long long x, long long y, size_t count);
[[noreturn]] void ThrowEmpty(const char* operation);
} // namespace ListDetail

// A uniformly random element.
template <std::ranges::forward_range R>
requires std::ranges::sized_range<R>
decltype(auto) Random(R&& collection) {
    const size_t count = std::ranges::size(collection);
    if (count == 0) ListDetail::ThrowEmpty("Random");
    return *std::ranges::next(std::ranges::begin(collection),
                              static_cast<std::ranges::range_difference_t<R>>(DrawIndex(count)));
}

// A uniformly random element among those that satisfy `pred`.
template <std::ranges::forward_range R, class Pred>
requires std::predicate < Pred&, const ElementOf<R>
& > decltype(auto) Random(R&& collection, Pred pred) {
    std::vector<std::ranges::iterator_t<R>> matches;
    for (auto it = std::ranges::begin(collection); it != std::ranges::end(collection); ++it)
        if (pred(std::as_const(*it))) matches.push_back(it);
    if (matches.empty()) ListDetail::ThrowEmpty("Random with a condition");
    return *matches[DrawIndex(matches.size())];
}

// `objects` distinct elements drawn at random, in the order drawn. std::invalid_argument when
// the source holds fewer than `objects` distinct elements (drawing could never finish).
template <std::ranges::forward_range R, std::integral N>
requires std::equality_comparable<ElementOf<R>> std::vector<ElementOf<R>> Random(const R& source, N objects) {
    const size_t count = static_cast<size_t>(std::ranges::distance(source));
    if (count == 0 || (objects > 0 && count < static_cast<size_t>(objects)))
        throw std::invalid_argument("Random: cannot choose " + std::to_string(objects) + " elements from " +
                                    std::to_string(count));
    std::vector<ElementOf<R>> chosen;
    if (objects <= 0) return chosen;
    const size_t wanted = static_cast<size_t>(objects);
    {
        std::vector<const ElementOf<R>*> distinct;
        for (const auto& e : source) {
            if (std::ranges::none_of(distinct, [&](const auto* d) { return *d == e; }))
                distinct.push_back(&e);
            if (distinct.size() == wanted) break;
        }
        if (distinct.size() < wanted)
            throw std::invalid_argument("Random: cannot choose " + std::to_string(objects) +
                                        " distinct elements from " + std::to_string(distinct.size()));
    }
    chosen.reserve(wanted);
    while (chosen.size() < wanted) {
        const auto& candidate = *std::ranges::next(
            std::ranges::begin(source), static_cast<std::ranges::range_difference_t<R>>(DrawIndex(count)));
        if (std::ranges::find(chosen, candidate) == chosen.end()) chosen.push_back(candidate);
    }
    return chosen;
}

// Appends every one of `items`; returns the same list.
template <class T, std::ranges::input_range Items>
std::vector<T>& WithItems(std::vector<T>& list, const Items& items) {
    list.insert(list.end(), std::ranges::begin(items), std::ranges::end(items));
    return list;
}
template <class T> std::vector<T>& WithItems(std::vector<T>& list, std::initializer_list<T> items) {
    list.insert(list.end(), items.begin(), items.end());
    return list;
}

template <class T> void AddUnique(std::vector<T>& list, const T& item) {
    if (std::ranges::find(list, item) == list.end()) list.push_back(item);
}

// Removes the first element equal to `item`, if any.
template <class T> void RemoveExisting(std::vector<T>& list, const T& item) {
    auto it = std::ranges::find(list, item);
    if (it != list.end()) list.erase(it);
}
template <class T, std::ranges::input_range Items>
void RemoveExistings(std::vector<T>& list, const Items& items) {
    for (const auto& item : items)
        RemoveExisting(list, static_cast<const T&>(item));
}
template <class T> void RemoveExistings(std::vector<T>& list, std::initializer_list<T> items) {
    for (const auto& item : items)
        RemoveExisting(list, item);
}

template <std::ranges::input_range L, std::ranges::input_range Items>
bool HasAny(const L& list, const Items& items) {
    for (const auto& item : items)
        if (std::ranges::find(list, item) != std::ranges::end(list)) return true;
    return false;
}
template <std::ranges::input_range L, class T> bool HasAny(const L& list, std::initializer_list<T> items) {
    return HasAny(list, std::vector<T>(items));
}

// True for no items.
template <std::ranges::input_range L, std::ranges::input_range Items>
bool HasAll(const L& list, const Items& items) {
    for (const auto& item : items)
        if (std::ranges::find(list, item) == std::ranges::end(list)) return false;
    return true;
}
template <std::ranges::input_range L, class T> bool HasAll(const L& list, std::initializer_list<T> items) {
    return HasAll(list, std::vector<T>(items));
}

// True for a list that exists and is not empty.
template <std::ranges::sized_range L> bool HasItems(const L* list) {
    return list != nullptr && std::ranges::size(*list) > 0;
}
template <std::ranges::sized_range L> bool HasItems(const L& list) {
    return std::ranges::size(list) > 0;
}

// Removes and returns the first element under the list's lock (LockOf(&list)), so two threads
// never receive the same one.
template <class T> T GetAndRemoveFirst(std::vector<T>& list) {
    std::lock_guard lock(LockOf(&list));
    if (list.empty()) ListDetail::ThrowEmpty("GetAndRemoveFirst");
    T first = std::move(list.front());
    list.erase(list.begin());
    return first;
}

// Swaps the elements at x and y; when either index lies outside, swaps nothing and warns.
template <std::ranges::random_access_range L>
requires std::ranges::sized_range<L> L& SwapObjectsAtIndexes(L& list, long long x, long long y) {
    const size_t count = std::ranges::size(list);
    if (std::max(x, y) >= static_cast<long long>(count) || std::min(x, y) < 0) {
        ListDetail::WarnSwap(x, y, count);
        return list;
    }
    auto begin = std::ranges::begin(list);
    std::ranges::iter_swap(begin + x, begin + y);
    return list;
}

} // namespace Norvane::Systems::Utility
