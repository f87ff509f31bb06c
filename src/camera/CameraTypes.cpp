/*
 * Ties the camera code's content types to names in the type registry. The headers are included
 * because each registration needs the full class.
 */
#include "camera/CameraTypes.h"

#include "camera/CameraLockTriggers.h"
#include "camera/CameraMovement.h"
#include "camera/CameraSpeedHandler.h"
#include "camera/CameraSpeedTrigger.h"
#include "camera/CameraStartMovement.h"
#include "camera/CameraStop.h"
#include "camera/CameraTransitionSpeedHandler.h"
#include "camera/CameraZoomController.h"
#include "camera/ChangeCameraPOV.h"
#include "camera/ChangeCameraPriority.h"
#include "camera/LensController.h"
#include "platform/content/TypeRegistry.h"

namespace Bowman {

// A new content type in this folder needs its own line here. The strings are written out
// separately from the class names: renaming a class leaves its registered name alone, while
// editing a string changes the name that content has to use.
void RegisterCameraTypes() {
    using namespace Norvane::Game;
    using Platform::TypeRegistry;
    TypeRegistry::Register<CameraMovement>("CameraMovement");
    TypeRegistry::Register<CameraSpeedHandler>("CameraSpeedHandler");
    TypeRegistry::Register<CameraSpeedTrigger>("CameraSpeedTrigger");
    TypeRegistry::Register<CameraStartMovement>("CameraStartMovement");
    TypeRegistry::Register<CameraZoomController>("CameraZoomController");
    TypeRegistry::Register<CameraLockPosition>("CameraLockPosition");
    TypeRegistry::Register<CameraLockRotation>("CameraLockRotation");
    TypeRegistry::Register<CameraUnlockPosition>("CameraUnlockPosition");
    TypeRegistry::Register<CameraUnlockRotation>("CameraUnlockRotation");
    TypeRegistry::Register<ChangeCameraPriority>("ChangeCameraPriority");
    TypeRegistry::Register<CameraStopOnEvent>("CameraStopOnEvent");
    TypeRegistry::Register<CameraStopTrigger>("CameraStopTrigger");
    // This one is an asset and not a component on a scene object, but it is registered in the same
    // way.
    TypeRegistry::Register<CameraTransitionSpeedHandler>("CameraTransitionSpeedHandler");
    TypeRegistry::Register<ChangeCameraPOV>("ChangeCameraPOV");
    TypeRegistry::Register<LensController>("LensController");
}

} // namespace Bowman
