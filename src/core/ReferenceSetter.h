#pragma once
// Publishes its scene object into a SharedReference when enabled.
#include "core/EditorReference.h"
#include "core/SharedReference.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Norvane::Game {

class ReferenceSetter : public Platform::Component, public EditorReference {
    BOWMAN_CONTENT(ReferenceSetter);

public:
    void OnEnable() override;
    // Stores this object without notifying the reference's listeners.
    void GetReference() override;

private:
    Platform::Ref<SharedReference> _reference;
};

} // namespace Norvane::Game
