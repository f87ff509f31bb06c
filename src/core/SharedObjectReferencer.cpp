#include "core/SharedObjectReferencer.h"

namespace Norvane {

BOWMAN_REGISTER(SharedObjectReferencer, "SharedObjectReferencer");
void SharedObjectReferencer::DescribeContent(Platform::TypeBuilder<SharedObjectReferencer>& t) {
    t.Field("_folder", &SharedObjectReferencer::_folder);
    t.Field("sharedObjects", &SharedObjectReferencer::sharedObjects);
}

} // namespace Norvane
