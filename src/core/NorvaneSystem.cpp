/*
 * Keeps a system's initialised flag in step with its onSystemInitialized notification and logs
 * both ends of the work. Initialize only announces the beginning; the flag turns true when the
 * subclass raises the notification.
 */
#include "core/NorvaneSystem.h"

#include "core/Dispatcher.h"
#include "core/Log.h"
#include "platform/content/FieldCodecs.h"

namespace Norvane::Systems::Core {

using Utility::Dispatcher;
using Utility::Log;

void NorvaneSystem::DescribeContent(Platform::TypeBuilder<NorvaneSystem>&) {}

// Pure virtual, yet derived destructors call it, so it needs this body.
NorvaneSystem::~NorvaneSystem() = default;

void NorvaneSystem::OnEnable() {
    onSystemInitialized += Action<>::Of<&NorvaneSystem::MarkInitialized>(this);
}
void NorvaneSystem::OnDisable() {
    onSystemInitialized -= Action<>::Of<&NorvaneSystem::MarkInitialized>(this);
}

void NorvaneSystem::Initialize() {
    // The text is captured by value, so the lambda needs nothing from this asset.
    Dispatcher::RunOnMain(
        [line = "<color=#0000FF> " + name() + " </color> Initialization BEGIN!"] { Log::Message(line); });
}

void NorvaneSystem::Reset() {
    _initialized = false;
}

void NorvaneSystem::MarkInitialized() {
    _initialized = true;
    if (Dispatcher::Instance())
        Dispatcher::RunOnMain(
            [line = "<color=#00FF00> " + name() + "</color> Initialization END!"] { Log::Message(line); });
}

} // namespace Norvane::Systems::Core
