/*
 * Cuts a text's source at the start indices of its laid-out lines, then rebuilds it with each
 * line's words reversed and hands it back through SetText.
 */
#include "utility/UITextExtensions.h"

#include "utility/StringExtensions.h"

#include <algorithm>

namespace Norvane::Systems::Utility {

std::vector<std::string> GetLinesData(const Platform::Text& text) {
    const std::string& source = text.text();
    const auto& lines = text.layout().lines;
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t start = std::min(static_cast<size_t>(std::max(lines[i].startIndex, 0)), source.size());
        // Clamping the end to at least `start` keeps `end - start` from wrapping below zero.
        // Starts 0 and 4 in a 9-character source give [0, 4) and [4, 9).
        const size_t end =
            i + 1 < lines.size()
                ? std::clamp(static_cast<size_t>(std::max(lines[i + 1].startIndex, 0)), start, source.size())
                : source.size();
        out.push_back(source.substr(start, end - start));
    }
    return out;
}

void Arabicize(Platform::Text& text) {
    std::string result;
    bool first = true;
    for (const std::string& line : GetLinesData(text)) {
        if (!first) result += '\n';
        first = false;
        result += ReversedWords(line);
    }
    text.SetText(std::move(result));
}

} // namespace Norvane::Systems::Utility
