#pragma once
// Holds a list of assets so that code can reach them through the scene.
#include "platform/content/ContentType.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

namespace Norvane {

class SharedObjectReferencer : public Platform::Component {
    BOWMAN_CONTENT(SharedObjectReferencer);

public:
    std::vector<Platform::Ref<Platform::Asset>> sharedObjects;

private:
    std::string _folder;
};

} // namespace Norvane
