#pragma once
// `bowman-tools road`: markers along a path, written as a content node tree.
//
// The input file:
//   { "name": "Road",               the output node's name (default "Road")
//     "position": [x, y, z],        where the node sits (default the origin)
//     "rotation": [x, y, z],        Euler degrees; the first marker faces the node's forward
//     "mode": "bezier",             "bezier" samples the curve, "polyline" steps along its polyline
//     "spacing": 1,                 metres between markers (default 0.1)
//     "resolution": 1,              how finely the bezier mode walks a segment (default 1)
//     "subdivisions": 20,           polyline pieces per segment (default 20)
//     "markerName": "Point",        markers are named "<markerName> <index>" (default "Point")
//     "path": PATH,                 one row of markers, or instead
//     "lanes": { "leftLaneCurve": PATH, "middleLaneCurve": PATH, "rightLaneCurve": PATH },
//                                   a road: three rows and a CurvedRoad component listing them
//     "walk": "Waypoints",          the walked row (the middle lane) publishes itself into this
//                                   shared reference, so a walker follows the markers
//     "piece": "RoadPiece",         a "Surface" of instances of this template, one at each
//                                   marker of the walked row
//     "keepCurve": true }           a "Curve" child keeps the bezier curve and its placer
// PATH is {"anchors": [[x, z], ...], "autoSetControlPoints": true, "isClosed": false,
// "height": 0}, edited as a bezier road path in the ground plane, or {"points": [...],
// "isClosed": false} with every anchor and control given ([x, z] or [x, y, z]), anchors at every
// third point. Positions are relative to the node.
#include "ToolInput.h"

#include <string>

namespace BowmanTools {

struct RoadOptions {
    // Where the node will be pasted: the path of its parent below the template root ("" for
    // directly under it), so the references of a road resolve there.
    std::string under;
};

// The node tree for the description in `input`; ToolError on bad input.
OrderedJson GenerateRoad(const Input& input, const RoadOptions& options = {});

} // namespace BowmanTools
