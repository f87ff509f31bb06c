#include "platform/routines/RoutineScheduler.h"

#include <cassert>

namespace Platform {
namespace {
RoutineScheduler* current = nullptr;
}

RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() {
    if (current == this) current = nullptr;
}

RoutineScheduler& RoutineScheduler::Current() {
    assert(current && "no routine scheduler: create an Engine first");
    return *current;
}
void RoutineScheduler::SetCurrent(RoutineScheduler* scheduler) { current = scheduler; }

void RoutineScheduler::Update(const TimeState&) {}

} // namespace Platform
