/*
 * Enters the road tool types in the type registry, each under a fixed string, through a single
 * call.
 */
#include "roadtools/RoadtoolsTypes.h"

#include "platform/content/TypeRegistry.h"
#include "roadtools/BezierCurve.h"
#include "roadtools/CurvedRoad.h"
#include "roadtools/CurvedRoadPath.h"
#include "roadtools/PathPlacerCurvedRoad.h"
#include "roadtools/ReversePath.h"

namespace Bowman {

void RegisterRoadtoolsTypes() {
    using Platform::TypeRegistry;
    // The string is given apart from the C++ type and leaves the namespace out, so these names
    // share one flat set with those of the global types below.
    TypeRegistry::Register<BezierCurvedRoad::BezierPath>("BezierPath");
    TypeRegistry::Register<BezierCurvedRoad::BezierCurve>("BezierCurve");
    TypeRegistry::Register<CurvedRoadData>("CurvedRoadData");
    TypeRegistry::Register<CurvedRoad>("CurvedRoad");
    TypeRegistry::Register<BezierCurvedRoad::CurvedRoadPath>("CurvedRoadPath");
    TypeRegistry::Register<BezierCurvedRoad::PathPlacerCurvedRoad>("PathPlacerCurvedRoad");
    TypeRegistry::Register<ReversePath>("ReversePath");
}

} // namespace Bowman
