/*
 * Registers the core content types, each as a pair of C++ type and name string. The types come
 * from several namespaces, but the names form one flat list without them.
 */
#include "core/CoreTypes.h"

#include "core/BoolVariableActivator.h"
#include "core/Dispatcher.h"
#include "core/Event.h"
#include "core/InitHandler.h"
#include "core/LensBrainReference.h"
#include "core/LensBrainSetter.h"
#include "core/LifecycleEvents.h"
#include "core/NorvaneSystem.h"
#include "core/PopupEvent.h"
#include "core/ReactiveVariable.h"
#include "core/ReferenceSetter.h"
#include "core/SharedObjectReferencer.h"
#include "core/SharedReference.h"
#include "core/SimpleEvent.h"
#include "core/SystemsHandler.h"
#include "core/SystemsHandlingSequence.h"
#include "core/VirtualCameraReference.h"
#include "core/VirtualCameraSetter.h"
#include "platform/content/TypeRegistry.h"

namespace Bowman {

// The string is written by hand and not derived from the type, so renaming a class leaves its
// registered name as it was. A new content type in core needs its own line here.
void RegisterCoreTypes() {
    using Platform::TypeRegistry;
    // The names drop the namespace: a second BoolVariableActivator in another namespace would
    // compile, yet come out with this same string.
    TypeRegistry::Register<Norvane::Systems::Utility::BoolVariableActivator>("BoolVariableActivator");
    TypeRegistry::Register<Norvane::Game::VirtualCameraSetter>("VirtualCameraSetter");
    TypeRegistry::Register<Norvane::Game::LensBrainSetter>("LensBrainSetter");
    TypeRegistry::Register<Norvane::Systems::Utility::Dispatcher>("Dispatcher");
    // Only the concrete channels are listed. The Event template behind them has no content
    // description of its own, so a new value type needs a named class before it can be registered.
    TypeRegistry::Register<Norvane::Systems::Core::Events::SimpleEvent>("SimpleEvent");
    TypeRegistry::Register<Norvane::Systems::Core::Events::BoolEvent>("BoolEvent");
    TypeRegistry::Register<Norvane::Systems::Core::Events::IntEvent>("IntEvent");
    TypeRegistry::Register<Norvane::Systems::Core::Events::FloatEvent>("FloatEvent");
    TypeRegistry::Register<Norvane::Systems::Core::Events::StringEvent>("StringEvent");
    TypeRegistry::Register<Norvane::Systems::Core::Events::Vector2Event>("Vector2Event");
    TypeRegistry::Register<Norvane::Systems::Core::Events::Vector3Event>("Vector3Event");
    TypeRegistry::Register<Norvane::Systems::Core::Events::SceneObjectEvent>("SceneObjectEvent");
    TypeRegistry::Register<Norvane::Systems::Core::PopupEvent>("PopupEvent");
    TypeRegistry::Register<Norvane::Game::InitHandler>("InitHandler");
    TypeRegistry::Register<Norvane::Systems::Core::Events::LifecycleEvents>("LifecycleEvents");
    TypeRegistry::Register<Norvane::Systems::Core::NorvaneSystem>("NorvaneSystem");
    // The variables cover the same value types as the events above, from bool to Vector3, except
    // that there is none for a scene object.
    TypeRegistry::Register<Norvane::Systems::Core::ReactiveVariables::BoolVariable>("BoolVariable");
    TypeRegistry::Register<Norvane::Systems::Core::ReactiveVariables::IntVariable>("IntVariable");
    TypeRegistry::Register<Norvane::Systems::Core::ReactiveVariables::FloatVariable>("FloatVariable");
    TypeRegistry::Register<Norvane::Systems::Core::ReactiveVariables::StringVariable>("StringVariable");
    TypeRegistry::Register<Norvane::Systems::Core::ReactiveVariables::Vector2Variable>("Vector2Variable");
    TypeRegistry::Register<Norvane::Systems::Core::ReactiveVariables::Vector3Variable>("Vector3Variable");
    TypeRegistry::Register<Norvane::Game::SharedReference>("SharedReference");
    // This asset and the next are the ones the two camera setters above publish into and
    // ChangeCameraPriority reads from.
    TypeRegistry::Register<Norvane::Game::VirtualCameraReference>("VirtualCameraReference");
    TypeRegistry::Register<Norvane::Game::LensBrainReference>("LensBrainReference");
    TypeRegistry::Register<Norvane::Game::ReferenceSetter>("ReferenceSetter");
    TypeRegistry::Register<Norvane::SharedObjectReferencer>("SharedObjectReferencer");
    TypeRegistry::Register<Norvane::Systems::Core::Handler::SystemsHandler>("SystemsHandler");
    TypeRegistry::Register<Norvane::Systems::Core::Handler::SystemsHandlingSequence>(
        "SystemsHandlingSequence");
    // The nested type gets a line of its own, because registering the outer class names only that
    // class. Its string joins the two names with a dot where C++ writes a double colon.
    TypeRegistry::Register<Norvane::Systems::Core::Handler::SystemsHandlingSequence::SystemData>(
        "SystemsHandlingSequence.SystemData");
}

} // namespace Bowman
