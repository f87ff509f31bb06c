#pragma once
// The device's conventions for writing numbers and dates, taken from the user's C++ locale.
namespace Norvane::Systems::Utility {

enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

struct Culture {
    char decimalPoint = '.';
    // '\0' when the format has none.
    char groupSeparator = ',';
    DateOrder dateOrder = DateOrder::MonthDayYear;

    // Read once from the environment's locale; the invariant culture when it names none we know.
    static const Culture& Device();
    static const Culture& Invariant();
};

} // namespace Norvane::Systems::Utility
