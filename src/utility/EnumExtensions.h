#pragma once
// Names and values of enumerations. An enumeration is known by name once its members are
// declared next to it with BOWMAN_ENUM (platform/content/TypeRegistry.h), the same declaration
// content files read it by.
#include <optional>
#include <string_view>
#include <type_traits>

namespace Norvane::Systems::Utility {

template <class E>
concept EnumWithNames = std::is_enum_v<E> && requires(E* e) {
    BowmanEnumNames(e);
};

template <EnumWithNames E> bool IsDefined(E value) {
    for (const auto& [name, member] : BowmanEnumNames(static_cast<E*>(nullptr)))
        if (member == value) return true;
    return false;
}

// The integer value of a defined member; none for a value outside the enumeration.
template <EnumWithNames E> std::optional<std::underlying_type_t<E>> EnumToInt(E value) {
    if (!IsDefined(value)) return std::nullopt;
    return static_cast<std::underlying_type_t<E>>(value);
}

// The member whose name is exactly `name`.
template <EnumWithNames E> std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [memberName, member] : BowmanEnumNames(static_cast<E*>(nullptr)))
        if (memberName == name) return member;
    return std::nullopt;
}

} // namespace Norvane::Systems::Utility
