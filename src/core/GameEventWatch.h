#pragma once
// Sees the gameplay moments a run's event log lists besides channel raises: shots, deaths and
// level results. One observer at a time, set on the main thread; reporters test active() first
// so that nothing is built while nobody listens.
#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>

namespace Norvane::Systems::Core::Events {

class GameEventWatch {
public:
    using Observer = std::function<void(std::string_view kind, const nlohmann::json& fields)>;
    static void Set(Observer observer) { _observer = std::move(observer); }
    static bool active() { return static_cast<bool>(_observer); }
    static void Report(std::string_view kind, const nlohmann::json& fields) {
        if (_observer) _observer(kind, fields);
    }

private:
    inline static Observer _observer;
};

} // namespace Norvane::Systems::Core::Events
