/*
 * Describes the road's lane lists to content and derives guide lines from them. The lines are
 * computed afresh from the markers' current positions on each call, so nothing has to be kept in
 * step when a marker moves.
 */
#include "roadtools/CurvedRoad.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/Transform.h"

void CurvedRoadData::DescribeContent(Platform::TypeBuilder<CurvedRoadData>& t) {
    t.Field("leftLaneCurve", &CurvedRoadData::leftLaneCurve);
    t.Field("middleLaneCurve", &CurvedRoadData::middleLaneCurve);
    t.Field("rightLaneCurve", &CurvedRoadData::rightLaneCurve);
}

void CurvedRoad::DescribeContent(Platform::TypeBuilder<CurvedRoad>& t) {
    t.Field("roadData", &CurvedRoad::roadData);
}

std::vector<CurvedRoad::GuideLine> CurvedRoad::GuideLines() const {
    const Platform::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    std::vector<GuideLine> lines;
    for (const auto* lane : {&roadData.leftLaneCurve, &roadData.middleLaneCurve, &roadData.rightLaneCurve}) {
        // Starts empty for each lane, so no line joins the end of one lane to the start of the
        // next.
        const Platform::SceneObject* previous = nullptr;
        for (const auto& marker : *lane) {
            // A marker deleted while editing leaves a gap, not a line to nowhere.
            if (!marker) {
                previous = nullptr;
                continue;
            }
            // Markers A, B, a deleted one, C, D give the lines A-B and C-D; a lone marker gives
            // none.
            if (previous)
                lines.push_back({previous->transform().position(), marker->transform().position(), red});
            previous = marker.Get();
        }
    }
    return lines;
}
