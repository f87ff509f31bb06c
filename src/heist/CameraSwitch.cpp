/*
 * The live camera is lowered before the new one is raised, so a camera that is already live ends
 * at `priority`, not at 0.
 */
#include "heist/CameraSwitch.h"

#include "platform/cameras/LensBrain.h"
#include "platform/cameras/VirtualCamera.h"

namespace Norvane::Game {

void SwitchCamera(const LensBrainReference* brain, const VirtualCameraReference* camera, int priority) {
    if (brain && brain->brain)
        if (Platform::VirtualCamera* active = brain->brain->ActiveVirtualCamera()) active->SetPriority(0);
    if (camera && camera->camera) camera->camera->SetPriority(priority);
}

} // namespace Norvane::Game
