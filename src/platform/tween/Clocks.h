#pragma once
// The clocks of the started tweens of one ease, in parallel arrays: the per-frame pass over
// them is straight arithmetic on packed floats, which the compiler turns into vector code.
#include "platform/tween/Ease.h"

#include <cstdint>
#include <vector>

namespace Platform::TweenDetail {

class ClockSet {
public:
    // What a clock holds, for moving it to the set of another ease.
    struct State {
        float position = 0.0f;
        float origin = 0.0f;
        float slope = 0.0f;
        float finishAt = 0.0f;
        float scaledRate = 0.0f;
        float unscaledRate = 0.0f;
    };

    size_t size() const { return _slot.size(); }
    bool empty() const { return _slot.empty(); }

    // A stopped clock for `slot`; returns its index.
    uint32_t Add(uint32_t slot, const State& state);
    uint32_t Add(uint32_t slot) { return Add(slot, State{}); }
    // Moves the last clock into `index`, and returns the slot whose clock now sits there
    // (`slot` of the removed one if it was the last).
    uint32_t Remove(uint32_t index);
    State Get(uint32_t index) const;

    // Seconds into the current cycle.
    float& position(uint32_t index) { return _position[index]; }
    // The duration, less what float sums of frame times lose.
    float& finishAt(uint32_t index) { return _finishAt[index]; }
    // t = origin + position * slope: from 1 down on the way back of a yoyo.
    void SetCurve(uint32_t index, float origin, float slope) {
        _origin[index] = origin;
        _slope[index] = slope;
    }
    // The tween's time scale on the clock it runs on and 0 on the other (0 on both while
    // paused): a step is scaled * scaledRate + unscaled * unscaledRate, with no branch.
    void SetRates(uint32_t index, float scaledRate, float unscaledRate) {
        _scaledRate[index] = scaledRate;
        _unscaledRate[index] = unscaledRate;
    }

    // Steps every clock and evaluates `ease` at its t into eased[slot]. Clocks past the end of
    // their cycle get `due` in gates[slot] and their slot appended to `ended`.
    void Advance(Ease ease, float scaled, float unscaled, float* eased, uint8_t* gates, uint8_t due,
                 std::vector<uint32_t>& ended);

private:
    std::vector<float> _position;
    std::vector<float> _origin;
    std::vector<float> _slope;
    std::vector<float> _finishAt;
    std::vector<float> _scaledRate;
    std::vector<float> _unscaledRate;
    std::vector<uint32_t> _slot;
    std::vector<float> _eased; // the pass's own output, then scattered to the slots
};

} // namespace Platform::TweenDetail
