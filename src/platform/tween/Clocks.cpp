/*
 * Advances packed tween clocks and delivers their eased values to the tweens' slots. Advance runs
 * two passes: a stepper compiled for the set's ease fills _eased, then Scatter copies that to the
 * slots and lists the ended clocks. The parallel arrays share one index per clock, so Add and
 * Remove must keep them the same length.
 */
#include "platform/tween/Clocks.h"

#include <array>
#include <utility>

namespace Platform::TweenDetail {

namespace {

// One ease's pass with the curve known at compile time. The arrays never overlap; saying so
// lets the loop run four clocks to a vector.
template <Ease E>
void StepAndEase(size_t n, float scaled, float unscaled, float* __restrict position,
                 const float* __restrict origin, const float* __restrict slope,
                 const float* __restrict scaledRate, const float* __restrict unscaledRate,
                 float* __restrict eased) {
    for (size_t k = 0; k < n; ++k) {
        // At scaledRate 2 and unscaledRate 0, a scaled step of 0.1 moves the clock 0.2 s. With
        // origin 1 and slope -0.5, position 0.5 then gives t = 0.75. t is not clamped.
        const float p = position[k] + (scaled * scaledRate[k] + unscaled * unscaledRate[k]);
        position[k] = p;
        eased[k] = EaseDetail::EvaluateInline(E, origin[k] + p * slope[k]);
    }
}

// Hands each clock's value to its slot and lists the clocks past the end of their cycle.
void Scatter(size_t n, const uint32_t* __restrict slots, const float* __restrict values,
             const float* __restrict position, const float* __restrict finishAt, float* __restrict eased,
             uint8_t* __restrict gates, uint8_t due, std::vector<uint32_t>& ended) {
    for (size_t k = 0; k < n; ++k) {
        const uint32_t slot = slots[k];
        eased[slot] = values[k];
        // Nothing here rewinds or removes an ended clock, so each later pass lists it again until
        // the caller changes it.
        if (position[k] >= finishAt[k]) [[unlikely]] {
            gates[slot] |= due;
            ended.push_back(slot);
        }
    }
}

using Stepper = void (*)(size_t, float, float, float*, const float*, const float*, const float*, const float*,
                         float*);
// Indexed by the Ease value: one indirect call per set replaces a switch per clock, and EaseCount
// must cover every enumerator.
constexpr auto Steppers = []<size_t... I>(std::index_sequence<I...>) {
    return std::array<Stepper, sizeof...(I)>{&StepAndEase<static_cast<Ease>(I)>...};
}
(std::make_index_sequence<EaseCount>{});

} // namespace

uint32_t ClockSet::Add(uint32_t slot, const State& state) {
    _position.push_back(state.position);
    _origin.push_back(state.origin);
    _slope.push_back(state.slope);
    // A default State has finishAt 0, which position 0 already reaches, so set finishAt before the
    // next Advance.
    _finishAt.push_back(state.finishAt);
    _scaledRate.push_back(state.scaledRate);
    _unscaledRate.push_back(state.unscaledRate);
    _slot.push_back(slot);
    _eased.push_back(0.0f);
    return static_cast<uint32_t>(_slot.size() - 1);
}

uint32_t ClockSet::Remove(uint32_t index) {
    // Fills the hole with the last clock. With slots {4, 7, 9}, Remove(0) leaves {9, 7} and
    // returns 9, whose stored index must become 0. The index must be in range.
    auto take = [index](auto& values) {
        values[index] = values.back();
        values.pop_back();
    };
    take(_position);
    take(_origin);
    take(_slope);
    take(_finishAt);
    take(_scaledRate);
    take(_unscaledRate);
    // No move needed: Advance rewrites all of _eased before Scatter reads it.
    _eased.pop_back();
    const uint32_t removed = _slot[index];
    take(_slot);
    return index < _slot.size() ? _slot[index] : removed;
}

ClockSet::State ClockSet::Get(uint32_t index) const {
    return {_position[index], _origin[index],     _slope[index],
            _finishAt[index], _scaledRate[index], _unscaledRate[index]};
}

void ClockSet::Advance(Ease ease, float scaled, float unscaled, float* eased, uint8_t* gates, uint8_t due,
                       std::vector<uint32_t>& ended) {
    const size_t n = size();
    Steppers[static_cast<size_t>(ease)](n, scaled, unscaled, _position.data(), _origin.data(), _slope.data(),
                                        _scaledRate.data(), _unscaledRate.data(), _eased.data());
    // `eased` and `gates` are indexed by slot, not by clock, so they must reach the highest slot
    // held; `ended` is appended to, not cleared.
    Scatter(n, _slot.data(), _eased.data(), _position.data(), _finishAt.data(), eased, gates, due, ended);
}

} // namespace Platform::TweenDetail
