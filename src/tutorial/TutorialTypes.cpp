/*
 * Ties each tutorial class to the string name the type registry holds it under, one call per type.
 */
#include "tutorial/TutorialTypes.h"

#include "platform/content/TypeRegistry.h"
#include "tutorial/TutorialPauseHandler.h"
#include "tutorial/TutorialStepInvoker.h"
#include "tutorial/TutorialSystem.h"
#include "tutorial/TutorialTargetGroup.h"

namespace Bowman {

void RegisterTutorialTypes() {
    using Platform::TypeRegistry;
    using namespace Norvane::Game::Tutorial;
    // The names are typed out by hand, so renaming a class does not change its registered name.
    TypeRegistry::Register<TutorialStep>("TutorialStep");
    TypeRegistry::Register<TutorialSystem>("TutorialSystem");
    TypeRegistry::Register<TutorialStepInvoker>("TutorialStepInvoker");
    TypeRegistry::Register<TutorialPauseHandler>("TutorialPauseHandler");
    TypeRegistry::Register<TutorialTargetGroup>("TutorialTargetGroup");
}

} // namespace Bowman
