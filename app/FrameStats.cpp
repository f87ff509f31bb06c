/*
 * Splits each frame's time into parts and keeps every part in a logarithmic histogram. BeginFrame
 * zeroes the physics time, the two modules add to it at each fixed step, and EndFrame files the
 * split.
 */
#include "FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void FrameStats::EndFrame(double total, double render) {
    // Capping physics at the total and render at what is left keeps logic from going negative: 16
    // ms with 3 of physics and 5 of rendering leaves 8.
    const double physics = std::min(_physicsFrame, total);
    render = std::min(render, total - physics);
    _total.Add(total * 1000.0);
    _physics.Add(physics * 1000.0);
    _render.Add(render * 1000.0);
    _logic.Add((total - physics - render) * 1000.0);
}

void FrameStats::Histogram::Add(double ms) {
    ms = std::max(ms, 0.0);
    _min = _count == 0 ? ms : std::min(_min, ms);
    _max = _count == 0 ? ms : std::max(_max, ms);
    ++_count;
    _sum += ms;
    const double octaves = ms > Lowest ? std::log2(ms / Lowest) : 0.0;
    // 1 ms lies 19.93 octaves above Lowest and falls in bin 1275; times longer than the table
    // covers share the last bin.
    const auto bin = static_cast<size_t>(octaves * BinsPerOctave);
    ++_bins[std::min(bin, _bins.size() - 1)];
}

FrameStats::Summary FrameStats::Histogram::Summarise() const {
    Summary s;
    if (_count == 0) return s;
    s.mean = _sum / static_cast<double>(_count);
    // Nearest rank: the bin of the smallest value at or above 99 % of the frames, read at its
    // geometric middle and kept inside what was seen.
    const auto rank =
        std::max<uint64_t>(1, static_cast<uint64_t>(std::ceil(0.99 * static_cast<double>(_count))));
    // With 50 frames the rank is ceil(49.5) = 50, the slowest frame's bin.
    uint64_t seen = 0;
    size_t bin = 0;
    for (; bin < _bins.size(); ++bin) {
        seen += _bins[bin];
        if (seen >= rank) break;
    }
    // Bin 1275 reads as 0.9987 ms; if all frames took exactly 1 ms, the clamp brings that back to
    // 1.
    const double middle = Lowest * std::exp2((static_cast<double>(bin) + 0.5) / BinsPerOctave);
    s.p99 = std::clamp(middle, _min, _max);
    return s;
}

FrameStats::Summary FrameStats::Summarise(std::span<const double> ms) {
    Histogram h;
    for (double v : ms)
        h.Add(v);
    return h.Summarise();
}

std::string FrameStats::Report(double wallSeconds) const {
    char buffer[512];
    std::string out;
    std::snprintf(buffer, sizeof buffer, "frames %llu in %.2f s (%.1f frames per second)\n",
                  static_cast<unsigned long long>(frames()), wallSeconds,
                  wallSeconds > 0 ? static_cast<double>(frames()) / wallSeconds : 0.0);
    out += buffer;
    const std::pair<const char*, Summary> rows[] = {
        {"frame", total()}, {"logic", logic()}, {"physics", physics()}, {"render", render()}};
    for (const auto& [name, s] : rows) {
        std::snprintf(buffer, sizeof buffer, "%-8s mean %7.3f ms   p99 %7.3f ms\n", name, s.mean, s.p99);
        out += buffer;
    }
    return out;
}
