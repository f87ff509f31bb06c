#pragma once
// Publishes one virtual camera (set by the VirtualCameraSetter on it).
#include "platform/content/ContentType.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Ref.h"

namespace Platform {
class VirtualCamera;
}

namespace Norvane::Game {

class VirtualCameraReference : public Platform::Asset {
    BOWMAN_CONTENT(VirtualCameraReference);

public:
    Platform::Ref<Platform::VirtualCamera> camera;
};

} // namespace Norvane::Game
