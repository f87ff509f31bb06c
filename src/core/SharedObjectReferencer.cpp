/*
 * Registers the component's asset list and its folder string as content fields, with no further
 * logic.
 */
#include "core/SharedObjectReferencer.h"

#include "platform/content/FieldCodecs.h"

namespace Norvane {

void SharedObjectReferencer::DescribeContent(Platform::TypeBuilder<SharedObjectReferencer>& t) {
    t.Field("_folder", &SharedObjectReferencer::_folder);
    t.Field("sharedObjects", &SharedObjectReferencer::sharedObjects);
}

} // namespace Norvane
