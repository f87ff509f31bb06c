/*
 * Keeps the window's size and fullscreen flag in a small JSON file. Load returns the defaults when
 * the file is missing, and also when it is damaged, but then with the reason in `problem`. Save
 * writes the same three keys that Load looks for.
 */
#include "WindowPlacement.h"

#include "platform/storage/Storage.h"

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {
// Bigger than this is no placement file.
constexpr size_t MaxBytes = 4096;
} // namespace

WindowPlacement WindowPlacement::Load(const fs::path& file, std::string& problem) {
    problem.clear();
    WindowPlacement defaults;
    if (!Platform::Storage::Exists(file)) return defaults;
    const auto damaged = [&](const std::string& why) {
        problem = file.generic_string() + ": " + why + "; the window opens at its default size";
        return defaults;
    };
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(Platform::Storage::ReadText(file, MaxBytes));
    } catch (const Platform::FileError& e) {
        return damaged(e.what());
    } catch (const nlohmann::json::parse_error& e) {
        return damaged(std::string("not JSON (") + e.what() + ")");
    }
    if (!j.is_object()) return damaged("not a JSON object");
    // Filled apart from `defaults`, so a good width followed by a bad height does not leave a
    // half-read placement. Absent keys keep their default.
    WindowPlacement p;
    for (auto [key, side] : {std::pair{"width", &p.width}, std::pair{"height", &p.height}}) {
        const auto it = j.find(key);
        if (it == j.end()) continue;
        // Compared as JSON numbers before the conversion, so a value too large for an int is
        // refused instead of wrapping.
        if (!it->is_number_integer() || *it < MinSide || *it > MaxSide)
            return damaged(std::string("/") + key + " is not a whole number from " + std::to_string(MinSide) +
                           " to " + std::to_string(MaxSide));
        *side = it->get<int>();
    }
    if (const auto it = j.find("fullscreen"); it != j.end()) {
        if (!it->is_boolean()) return damaged("/fullscreen is not true or false");
        p.fullscreen = it->get<bool>();
    }
    return p;
}

// Sides are written unchecked; one outside MinSide to MaxSide makes the next Load fall back to the
// defaults.
void WindowPlacement::Save(const fs::path& file) const {
    const nlohmann::json j = {{"width", width}, {"height", height}, {"fullscreen", fullscreen}};
    Platform::Storage::WriteTextAtomic(file, j.dump() + "\n");
}
