/*
 * Registers the camera types under the names that content gives as "type", as in {"type":
 * "ImpulseSource"}; a name changed here has to change in the content too.
 */
#include "platform/cameras/CameraTypes.h"

#include "platform/cameras/BlendSettings.h"
#include "platform/cameras/ImpulseSource.h"
#include "platform/cameras/LensBrain.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/content/TypeRegistry.h"

namespace Platform {

void RegisterCameraTypes() {
    TypeRegistry::Register<CameraBlend>("CameraBlend");
    TypeRegistry::Register<CustomCameraBlend>("CustomCameraBlend");
    TypeRegistry::Register<BlendSettings>("BlendSettings");
    TypeRegistry::Register<ImpulseSource>("ImpulseSource");
    TypeRegistry::Register<LensBrain>("LensBrain");
    TypeRegistry::Register<VirtualCamera>("VirtualCamera");
}

} // namespace Platform
