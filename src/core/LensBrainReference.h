#pragma once
// Publishes the camera brain (set by the LensBrainSetter on the main camera).
#include "platform/content/ContentType.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Ref.h"

namespace Platform {
class LensBrain;
}

namespace Norvane::Game {

class LensBrainReference : public Platform::Asset {
    BOWMAN_CONTENT(LensBrainReference);

public:
    Platform::Ref<Platform::LensBrain> brain;
};

} // namespace Norvane::Game
