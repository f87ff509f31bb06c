/*
 * Initialises the systems of a sequence in dependency order, over as many passes as that takes.
 * Handle resets the bookkeeping and starts the Handling routine, which repeats Pass with a delay
 * between until it returns true. A pass initialises the unhandled entries whose dependencies are
 * all initialised, so a system that completes later holds back only its dependents. When every
 * system reports completion, the closing channel is raised and the routine ends.
 */
#include "core/SystemsHandler.h"

#include "core/Log.h"
#include "platform/content/FieldCodecs.h"

#include <algorithm>
#include <string>

namespace Norvane::Systems::Core::Handler {

using Utility::Log;

void SystemsHandler::DescribeContent(Platform::TypeBuilder<SystemsHandler>& t) {
    t.Field("_sequence", &SystemsHandler::_sequence);
    t.Field("_onAllSystemsHandled", &SystemsHandler::_onAllSystemsHandled);
}

namespace {
std::string NameOf(const Platform::Ref<NorvaneSystem>& system) {
    return system ? system->name() : std::string("null");
}
} // namespace

void SystemsHandler::Handle() {
    // A second loop beside the first would initialise systems twice and raise the channel twice.
    _routine.Kill();
    if (_sequence) _sequence->Reset();
    _systemsHandled.clear();
    _systemsLeftToHandle.clear();
    if (_sequence)
        for (const auto& entry : _sequence->systemsToHandle)
            if (entry.system) _systemsLeftToHandle.push_back(entry.system);
    _routine =
        Platform::Routines::Run(Handling(Platform::Ref<SystemsHandler>(this)), Platform::Segment::SlowUpdate);
}

bool SystemsHandler::AllSystemsHandled() const {
    // Without a sequence the answer is false, so the routine keeps polling; a sequence with no
    // entries counts as done at once.
    if (!_sequence) return false;
    // Asks the systems themselves, not the handled flags, because a system may complete some time
    // after Initialize returns.
    return std::all_of(_sequence->systemsToHandle.begin(), _sequence->systemsToHandle.end(),
                       [](const auto& entry) { return !entry.system || entry.system->IsInitialized(); });
}

Platform::Routine SystemsHandler::Handling(Platform::Ref<SystemsHandler> self) {
    // The reference is tested again after each wait, so the loop ends once the handler is gone.
    while (self && !self->Pass())
        co_await Platform::Wait(INITIALIZER_DELAY);
}

bool SystemsHandler::Pass() {
    int initialized = 0;
    if (_sequence) {
        auto& entries = _sequence->systemsToHandle;
        // Indexed: Initialize may reach back into this handler.
        for (size_t i = 0; i < entries.size(); ++i) {
            // The flag keeps a system that is still working from being initialised again by a
            // later pass.
            if (entries[i].handled || !entries[i].system) continue;
            bool ready = true;
            // Entry order matters only for speed. If B depends on A and A completes inside
            // Initialize, the order A, B takes one pass, while B, A skips B at first and needs a
            // second.
            for (const auto& dependency : entries[i].dependentSystems)
                if (dependency && !dependency->IsInitialized()) {
                    Log::Message("System not initialized: " + dependency->name());
                    ready = false;
                    break;
                }
            if (!ready) continue;
            Platform::Ref<NorvaneSystem> system = entries[i].system;
            system->Initialize();
            entries[i].handled = true;
            _systemsHandled.push_back(system);
            // Removes one occurrence only, as the list holds one item per entry.
            auto left = std::find(_systemsLeftToHandle.begin(), _systemsLeftToHandle.end(), system);
            if (left != _systemsLeftToHandle.end()) _systemsLeftToHandle.erase(left);
            ++initialized;
        }
    }

    // Passes that started nothing skip this summary, so waiting does not repeat it.
    if (initialized > 0) {
        std::string names;
        for (const auto& system : _systemsLeftToHandle)
            names += (names.empty() ? "" : ", ") + NameOf(system);
        Log::Message("<color=#00FF00>Norvane.Systems.Core.Handler.SystemsHandler: " +
                     std::to_string(_systemsHandled.size()) +
                     " systems.</color>\n<color=#FF0000>Left to handle: (" +
                     std::to_string(_systemsLeftToHandle.size()) + ")=[" + names + "]</color>");
    }

    if (AllSystemsHandled()) {
        Log::Message("<color=#FFFF00>ALL systems handled!</color>");
        if (_onAllSystemsHandled) _onAllSystemsHandled->Invoke();
        return true;
    }

    Log::Message("Rerun loop because systems uninitialized");
    if (_sequence)
        for (const auto& entry : _sequence->systemsToHandle) {
            if (!entry.system || entry.system->IsInitialized()) continue;
            Log::Message(entry.system->name() + " - is NOT Initialized");
            for (const auto& dependency : entry.dependentSystems)
                if (dependency)
                    Log::Message(" Dependency{0} - {1}", "", 0, dependency->name(),
                                 dependency->IsInitialized());
        }
    return false;
}

} // namespace Norvane::Systems::Core::Handler
