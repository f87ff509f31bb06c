/*
 * Makes the private `_label` settable from content and registers the probe under the type name the
 * JSON assets use.
 */
#include "TutorialFixture.h"
#include "platform/content/FieldCodecs.h"
#include "platform/content/TypeRegistry.h"

namespace TutorialTest {
void PauseProbe::DescribeContent(Platform::TypeBuilder<PauseProbe>& t) {
    t.Field("_label", &PauseProbe::_label);
}
void RegisterTypes() {
    Platform::TypeRegistry::Register<PauseProbe>("PauseProbe");
}
} // namespace TutorialTest
