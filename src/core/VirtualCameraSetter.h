#pragma once
// On a virtual camera: publishes it into a VirtualCameraReference when enabled.
#include "core/EditorReference.h"
#include "core/VirtualCameraReference.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Norvane::Game {

class VirtualCameraSetter : public Platform::Component, public EditorReference {
    BOWMAN_CONTENT(VirtualCameraSetter);

public:
    void OnEnable() override;
    // Stores the virtual camera of this object; the one enabled last wins.
    void GetReference() override;

private:
    Platform::Ref<VirtualCameraReference> _cameraReference;
};

} // namespace Norvane::Game
