#include "TutorialFixture.h"

namespace TutorialTest {
BOWMAN_REGISTER(PauseProbe, "PauseProbe");
void PauseProbe::DescribeContent(Platform::TypeBuilder<PauseProbe>& t) {
    t.Field("_label", &PauseProbe::_label);
}
} // namespace TutorialTest
