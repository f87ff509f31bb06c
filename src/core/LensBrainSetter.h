#pragma once
// On the camera that carries the brain: publishes the brain into a LensBrainReference when
// enabled.
#include "core/EditorReference.h"
#include "core/LensBrainReference.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Norvane::Game {

class LensBrainSetter : public Platform::Component, public EditorReference {
    BOWMAN_CONTENT(LensBrainSetter);

public:
    void OnEnable() override;
    void GetReference() override;

private:
    Platform::Ref<LensBrainReference> _lensBrainReference;
};

} // namespace Norvane::Game
