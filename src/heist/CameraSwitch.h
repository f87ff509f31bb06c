#pragma once
// The brain's hand-over: the live virtual camera drops to priority 0 and `camera` rises to
// `priority`, so the brain blends to it.
#include "core/LensBrainReference.h"
#include "core/VirtualCameraReference.h"

namespace Norvane::Game {

// Missing references change nothing that is missing: without a brain no camera is lowered,
// without a camera none is raised.
void SwitchCamera(const LensBrainReference* brain, const VirtualCameraReference* camera, int priority);

} // namespace Norvane::Game
