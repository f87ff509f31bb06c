/*
 * Binds the probe's content field and registers the type under the name the fixture's templates
 * use.
 */
#include "GameFlowFixture.h"
#include "platform/content/FieldCodecs.h"

namespace GameFlowTest {
void LevelProbe::DescribeContent(Platform::TypeBuilder<LevelProbe>& t) {
    t.Field("_onLevelSpawned", &LevelProbe::_onLevelSpawned);
}
void RegisterTypes() {
    Platform::TypeRegistry::Register<LevelProbe>("LevelProbe");
}

} // namespace GameFlowTest
