/*
 * Lists a sequence's content fields and puts the sequence back to where a start-up can begin.
 * Reset goes through the entries once in their stored order, resetting each system and logging
 * empty references by index, so that the log names the spot in the content.
 */
#include "core/SystemsHandlingSequence.h"

#include "core/Log.h"
#include "platform/content/FieldCodecs.h"

#include <string>

namespace Norvane::Systems::Core::Handler {

void SystemsHandlingSequence::DescribeContent(Platform::TypeBuilder<SystemsHandlingSequence>& t) {
    t.Field("systemsToHandle", &SystemsHandlingSequence::systemsToHandle);
}
// handled is left out, as it is the state of one run and not content.
void SystemsHandlingSequence::SystemData::DescribeContent(Platform::TypeBuilder<SystemData>& t) {
    t.Field("system", &SystemData::system);
    t.Field("dependentSystems", &SystemData::dependentSystems);
}

void SystemsHandlingSequence::Reset() {
    for (size_t i = 0; i < systemsToHandle.size(); ++i) {
        SystemData& entry = systemsToHandle[i];
        entry.handled = false;
        const std::string where = "Sequence " + name() + ", systemsToHandle[" + std::to_string(i) + "]";
        // Empty references are left out of the start-up rather than holding it up for ever.
        if (!entry.system)
            Utility::Log::Error(where + " has no system; the entry is skipped");
        else
            entry.system->Reset();
        // Checked even when the entry has no system, so one pass reports every gap.
        for (size_t d = 0; d < entry.dependentSystems.size(); ++d)
            if (!entry.dependentSystems[d])
                Utility::Log::Error(where + ".dependentSystems[" + std::to_string(d) +
                                    "] has no system; the dependency is ignored");
    }
}

} // namespace Norvane::Systems::Core::Handler
