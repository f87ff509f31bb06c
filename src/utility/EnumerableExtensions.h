#pragma once
// Sequences in random order.
#include "utility/ListExtensions.h"

#include <algorithm>

namespace Norvane::Systems::Utility {

// Each element gets a key drawn from [0, 1]; the elements are sorted by key with a stable sort,
// so equal keys keep their input order.
template <std::ranges::input_range S> std::vector<ElementOf<S>> Shuffle(const S& sequence) {
    std::vector<std::pair<float, ElementOf<S>>> keyed;
    if constexpr (std::ranges::sized_range<S>) keyed.reserve(std::ranges::size(sequence));
    for (const auto& element : sequence)
        keyed.emplace_back(DrawValue(), element);
    std::ranges::stable_sort(keyed, {}, &std::pair<float, ElementOf<S>>::first);
    std::vector<ElementOf<S>> out;
    out.reserve(keyed.size());
    for (auto& [key, element] : keyed)
        out.push_back(std::move(element));
    return out;
}

} // namespace Norvane::Systems::Utility
