#pragma once
// A trigger volume that hands the view to another virtual camera the first time the player
// enters it: the brain's active camera goes down to 0 and the wanted one up to HandOverPriority.
#include "core/LensBrainReference.h"
#include "core/VirtualCameraReference.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

namespace Norvane::Game {

class ChangeCameraPriority : public Platform::Component {
    BOWMAN_CONTENT(ChangeCameraPriority);

public:
    static constexpr int HandOverPriority = 10;

    Platform::VirtualCamera* GetCamera() const;
    void OnTriggerEnter(Platform::Collider& other) override;

private:
    Platform::Ref<LensBrainReference> _lensBrain;
    Platform::Ref<VirtualCameraReference> _camera;
    bool _triggered = false;
};

} // namespace Norvane::Game
