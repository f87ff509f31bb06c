#pragma once
// The clips of a sound for one language key.
#include "audio/ClipData.h"
#include "platform/content/ContentType.h"

#include <string>
#include <vector>

namespace Norvane::Systems::Audio {

class Sounds {
    BOWMAN_CONTENT(Sounds);

public:
    std::string langKey = "default";
    std::vector<ClipData> clips;
};

} // namespace Norvane::Systems::Audio
