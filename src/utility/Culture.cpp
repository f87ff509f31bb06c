/*
 * Builds the two shared Culture objects. Device() reads the environment's locale through
 * FromLocale on first use and falls back to Invariant(), whose values are the member defaults;
 * later locale changes have no effect.
 */
#include "utility/Culture.h"

#include <locale>
#include <stdexcept>

namespace Norvane::Systems::Utility {

namespace {

Culture FromLocale(const std::locale& locale) {
    Culture c;
    const auto& punct = std::use_facet<std::numpunct<char>>(locale);
    c.decimalPoint = punct.decimal_point();
    c.groupSeparator = punct.thousands_sep();
    // With one character in both roles a number could not be read unambiguously, so grouping is
    // given up.
    if (c.groupSeparator == c.decimalPoint) c.groupSeparator = '\0';
    switch (std::use_facet<std::time_get<char>>(locale).date_order()) {
    case std::time_base::dmy:
        c.dateOrder = DateOrder::DayMonthYear;
        break;
    case std::time_base::ymd:
    // DateOrder has no year-day-month, so that order is folded into the year-first one.
    case std::time_base::ydm:
        c.dateOrder = DateOrder::YearMonthDay;
        break;
    default:
        c.dateOrder = DateOrder::MonthDayYear;
        break;
    }
    return c;
}

} // namespace

const Culture& Culture::Device() {
    // A function-local static is initialised once, even when several threads call first together.
    static const Culture device = [] {
        try {
            return FromLocale(std::locale(""));
        } catch (const std::runtime_error&) {
            // An environment naming a locale that is not installed.
            return Invariant();
        }
    }();
    return device;
}

const Culture& Culture::Invariant() {
    static const Culture invariant{};
    return invariant;
}

} // namespace Norvane::Systems::Utility
