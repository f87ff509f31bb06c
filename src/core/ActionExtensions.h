/*
 * Puts the presence test and the call into one Fire for three kinds of callback: a multicast list,
 * a single action and a std::function. It passes on at most four values.
 */
#pragma once
// Raising an optional callback: nothing happens when it is absent.
#include "core/MulticastAction.h"

#include <functional>

namespace Norvane::Systems::Utility {

class ActionExtensions {
public:
    template <class... Args, class... Values>
    requires(sizeof...(Values) <= 4) static void Fire(MulticastAction<Args...>& action,
                                                      const Values&... values) {
        if (action) action.Invoke(values...);
    }
    template <class... Args, class... Values>
    requires(sizeof...(Values) <= 4) static void Fire(const Action<Args...>& action,
                                                      const Values&... values) {
        // Tests presence only; an action whose owner is destroyed passes, and its own call then
        // does nothing.
        if (action) action(values...);
    }
    template <class... Args, class... Values>
    requires(sizeof...(Values) <= 4) static void Fire(const std::function<void(Args...)>& action,
                                                      const Values&... values) {
        // Calling an empty std::function throws std::bad_function_call, so this test is required.
        if (action) action(values...);
    }
};

} // namespace Norvane::Systems::Utility
