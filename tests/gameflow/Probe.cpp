#include "GameFlowFixture.h"

namespace GameFlowTest {
BOWMAN_REGISTER(LevelProbe, "LevelProbe");
void LevelProbe::DescribeContent(Platform::TypeBuilder<LevelProbe>& t) {
    t.Field("_onLevelSpawned", &LevelProbe::_onLevelSpawned);
}
} // namespace GameFlowTest
