#pragma once
// Where the audio module hears from: the pose of this object (normally the main camera).
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

namespace Platform {

class AudioListener : public Component {
    BOWMAN_CONTENT(AudioListener);

public:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Platform
