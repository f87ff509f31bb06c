#pragma once
// The marker lists of a road's three lanes, in driving order, shown as guide lines while
// the road is edited.
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

#include <vector>

class CurvedRoadData {
public:
    BOWMAN_CONTENT(CurvedRoadData);

    std::vector<Platform::Ref<Platform::SceneObject>> leftLaneCurve;
    std::vector<Platform::Ref<Platform::SceneObject>> middleLaneCurve;
    std::vector<Platform::Ref<Platform::SceneObject>> rightLaneCurve;
};

class CurvedRoad : public Platform::Component {
public:
    BOWMAN_CONTENT(CurvedRoad);

    struct GuideLine {
        Platform::Vector3 from;
        Platform::Vector3 to;
        Platform::Color color;
    };

    CurvedRoadData roadData;

    // Red lines between consecutive live markers of the left, then the middle, then the right
    // lane, for an editing view to draw. Nothing of this runs in play.
    std::vector<GuideLine> GuideLines() const;
};
