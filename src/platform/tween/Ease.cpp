/*
 * Translates between ease values and their names through a single table. EaseName uses the enum
 * value as an index into it, and EaseFromName searches it from the start, so both directions agree
 * as long as the table does.
 */
#include "platform/tween/Ease.h"

namespace Platform {

// The pointer only picks the overload by its type and is not read, so callers pass null. The table
// is built on the first call and shared by reference afterwards.
const std::vector<std::pair<std::string_view, Ease>>& BowmanEnumNames(Ease*) {
    // Rows must follow the enum's order: EaseName(Ease::OutQuad) reads row 2. A new enumerator
    // needs its row at the same place.
    static const std::vector<std::pair<std::string_view, Ease>> names = {
        {"Linear", Ease::Linear},           {"InQuad", Ease::InQuad},
        {"OutQuad", Ease::OutQuad},         {"InOutQuad", Ease::InOutQuad},
        {"InCubic", Ease::InCubic},         {"OutCubic", Ease::OutCubic},
        {"InOutCubic", Ease::InOutCubic},   {"InQuart", Ease::InQuart},
        {"OutQuart", Ease::OutQuart},       {"InOutQuart", Ease::InOutQuart},
        {"InQuint", Ease::InQuint},         {"OutQuint", Ease::OutQuint},
        {"InOutQuint", Ease::InOutQuint},   {"InSine", Ease::InSine},
        {"OutSine", Ease::OutSine},         {"InOutSine", Ease::InOutSine},
        {"InExpo", Ease::InExpo},           {"OutExpo", Ease::OutExpo},
        {"InOutExpo", Ease::InOutExpo},     {"InCirc", Ease::InCirc},
        {"OutCirc", Ease::OutCirc},         {"InOutCirc", Ease::InOutCirc},
        {"InBack", Ease::InBack},           {"OutBack", Ease::OutBack},
        {"InOutBack", Ease::InOutBack},     {"InElastic", Ease::InElastic},
        {"OutElastic", Ease::OutElastic},   {"InOutElastic", Ease::InOutElastic},
        {"InBounce", Ease::InBounce},       {"OutBounce", Ease::OutBounce},
        {"InOutBounce", Ease::InOutBounce},
    };
    return names;
}

std::string_view EaseName(Ease ease) {
    const auto& names = BowmanEnumNames(static_cast<Ease*>(nullptr));
    const auto i = static_cast<size_t>(ease);
    // A value beyond the table, such as one cast from a bad number, gives an empty name.
    return i < names.size() ? names[i].first : std::string_view{};
}

std::optional<Ease> EaseFromName(std::string_view name) {
    // The match is exact, case included: "outQuad" finds nothing.
    for (const auto& [text, value] : BowmanEnumNames(static_cast<Ease*>(nullptr)))
        if (text == name) return value;
    return std::nullopt;
}

} // namespace Platform
