#include "FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

void FrameStats::EndFrame(double total, double render) {
    const double physics = std::min(_physicsFrame, total);
    render = std::min(render, total - physics);
    _total.push_back(total * 1000.0);
    _physics.push_back(physics * 1000.0);
    _render.push_back(render * 1000.0);
    _logic.push_back((total - physics - render) * 1000.0);
}

FrameStats::Summary FrameStats::Summarise(std::vector<double> ms) {
    Summary s;
    if (ms.empty()) return s;
    s.mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    // Nearest rank: the smallest value at or above 99 % of the frames.
    const size_t rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(ms.size())));
    const size_t index = std::clamp<size_t>(rank, 1, ms.size()) - 1;
    std::nth_element(ms.begin(), ms.begin() + static_cast<std::ptrdiff_t>(index), ms.end());
    s.p99 = ms[index];
    return s;
}

std::string FrameStats::Report(double wallSeconds) const {
    char buffer[512];
    std::string out;
    std::snprintf(buffer, sizeof buffer, "frames %zu in %.2f s (%.1f frames per second)\n", frames(),
                  wallSeconds, wallSeconds > 0 ? static_cast<double>(frames()) / wallSeconds : 0.0);
    out += buffer;
    const std::pair<const char*, Summary> rows[] = {
        {"frame", total()}, {"logic", logic()}, {"physics", physics()}, {"render", render()}};
    for (const auto& [name, s] : rows) {
        std::snprintf(buffer, sizeof buffer, "%-8s mean %7.3f ms   p99 %7.3f ms\n", name, s.mean, s.p99);
        out += buffer;
    }
    return out;
}
