#include "RoadCommand.h"

#include "NodeJson.h"
#include "platform/engine/Engine.h"
#include "platform/log/EngineLog.h"
#include "roadtools/BezierCurve.h"
#include "roadtools/CurvedRoad.h"
#include "roadtools/CurvedRoadPath.h"
#include "roadtools/PathPlacerCurvedRoad.h"

#include <cmath>

namespace BowmanTools {

using BezierCurvedRoad::BezierPath;
using BezierCurvedRoad::CurvedRoadPath;
using Platform::SceneObject;
using Platform::Vector2;
using Platform::Vector3;

namespace {

// Defaults for the options the input leaves out. The numeric ones are range-checked in
// GenerateRoad before use.
struct Settings {
    bool useBezier = true;
    float spacing = 0.1f;
    float resolution = 1.0f;
    int subdivisions = 20;
    std::string markerName = "Point";
};

// An editable road path through the anchors, lifted from the ground plane to `height`.
BezierPath FromAnchors(const Input& path) {
    const Input anchors = path["anchors"];
    if (!anchors.value().is_array() || anchors.value().size() < 2)
        anchors.Fail("expected a list of at least 2 anchors");
    std::vector<Vector2> flat;
    for (size_t i = 0; i < anchors.value().size(); ++i) {
        const Input a = anchors[i];
        if (!a.value().is_array() || a.value().size() != 2) a.Fail("expected an anchor [x, z]");
        // The anchor's z is kept in the y of the 2D vector; it returns to z when the points are
        // lifted below.
        flat.emplace_back(a[0].Number(), a[1].Number());
    }
    const bool closed = path.Boolean("isClosed", false);
    if (closed && flat.size() < 3) anchors.Fail("a closed path needs at least 3 anchors");
    CurvedRoadPath road((flat[0] + flat[1]) * 0.5f);
    // Replaces the points the constructor made with a straight first segment whose control points
    // lie at its thirds. Anchors (0, 0) and (3, 0) get controls at (1, 0) and (2, 0).
    road.points = {flat[0], glm::mix(flat[0], flat[1], 1.0f / 3.0f), glm::mix(flat[0], flat[1], 2.0f / 3.0f),
                   flat[1]};
    for (size_t i = 2; i < flat.size(); ++i)
        road.AddSegment(flat[i]);
    // Applied after all anchors are in, so the automatic control points and the closing work on
    // the complete path.
    road.SetAutoSetControlPoints(path.Boolean("autoSetControlPoints", true));
    road.SetIsClosed(closed);

    const float height = path.Number("height", 0.0f);
    BezierPath out;
    out.isClosed = closed;
    // The points are counted after closing, so whatever closing adds to the path is copied too.
    for (int i = 0; i < road.NumPoints(); ++i)
        out.points.emplace_back(road[i].x, height, road[i].y);
    return out;
}

BezierPath FromPoints(const Input& path) {
    const Input points = path["points"];
    if (!points.value().is_array()) points.Fail("expected a list of points");
    BezierPath out;
    out.isClosed = path.Boolean("isClosed", false);
    for (size_t i = 0; i < points.value().size(); ++i)
        out.points.push_back(points[i].Point(0.0f));
    const size_t n = out.points.size();
    // Each segment takes three points, and an open path needs one more for its last anchor: 4, 7
    // or 10 points are valid. A closed path returns to its first anchor, so 6 or 9 are valid and 7
    // is not.
    if (out.isClosed ? (n < 6 || n % 3 != 0) : (n < 4 || n % 3 != 1))
        points.Fail(std::string("expected ") +
                    (out.isClosed ? "3n points (n >= 2) for a closed path"
                                  : "3n + 1 points (n >= 1) for an open path") +
                    ", anchors at every third point; found " + std::to_string(n));
    return out;
}

BezierPath ReadPath(const Input& path) {
    path.ExpectObject();
    // The two flags are equal when both keys are present or both are missing, and either case is
    // refused.
    if (path.Has("anchors") == path.Has("points")) path.Fail("expected either \"anchors\" or \"points\"");
    if (path.Has("anchors")) {
        path.ExpectKeys({"anchors", "autoSetControlPoints", "isClosed", "height"});
        return FromAnchors(path);
    }
    path.ExpectKeys({"points", "isClosed"});
    return FromPoints(path);
}

// The curve and its placer on `on`, laying markers under `markers`.
BezierCurvedRoad::PathPlacerCurvedRoad& AddPlacer(SceneObject& on, const SceneObject& node,
                                                  const BezierPath& path, const Settings& settings,
                                                  SceneObject& markers) {
    auto& bezier = on.AddComponent<BezierCurvedRoad::BezierCurve>();
    // The path is given relative to the node, so it turns with it.
    bezier.path = path;
    // Only the rotation is applied here, with no offset added. LayRow puts its placer object at
    // the node's position before calling this.
    for (Vector3& p : bezier.path.points)
        p = node.transform().rotation() * p;
    bezier.subdivisions = settings.subdivisions;
    auto& placer = on.AddComponent<BezierCurvedRoad::PathPlacerCurvedRoad>();
    placer._bezierCurve = bezier;
    placer._useBezier = settings.useBezier;
    placer.spacing = settings.spacing;
    placer.resolution = settings.resolution;
    placer._curveGO = markers;
    return placer;
}

// Lays one row of markers with the road tools and keeps them under `curve`.
void LayRow(Platform::Scene& scene, const SceneObject& node, const BezierPath& path, const Settings& settings,
            SceneObject& curve) {
    // Created at the top of the scene rather than under the node, so it doesn't become part of the
    // node's tree.
    SceneObject& placerObject = scene.CreateObject("Placer");
    // Copies the node's world pose, so the node must already have its final position and rotation.
    placerObject.transform().SetPositionAndRotation(node.transform().position(), node.transform().rotation());
    auto& placer = AddPlacer(placerObject, node, path, settings, curve);
    // The points must exist before SaveData, and the loop below reads the list of markers that
    // these two calls leave behind.
    placer.GenPointsOnCurve();
    placer.SaveData();
    for (size_t i = 0; i < placer._templatesMid.size(); ++i) {
        // Numbered along the row, as in "Point 0" and "Point 1". Surface recognises markers by
        // this prefix and reuses the number.
        placer._templatesMid[i]->SetName(settings.markerName + " " + std::to_string(i));
        // A bare marker has no size of its own.
        placer._templatesMid[i]->transform().SetLocalScale(Vector3(1.0f));
    }
    // Its work is done once the row is laid; the markers stay because they hang under `curve`.
    scene.DestroyImmediate(placerObject);
}

std::vector<Platform::Ref<SceneObject>> Markers(const SceneObject& lane) {
    std::vector<Platform::Ref<SceneObject>> out;
    for (Platform::Transform* t : lane.transform().children())
        out.emplace_back(t->sceneObject());
    return out;
}

// "Waypoints" or "@Waypoints": the name of an asset the node will refer to.
std::string AssetName(const Input& value) {
    std::string name = value.String();
    // The "@" is optional in the input and removed here, because the places that write the name
    // put it back. A lone "@" leaves nothing and is refused.
    if (!name.empty() && name[0] == '@') name.erase(0, 1);
    if (name.empty()) value.Fail("expected an asset name");
    return name;
}

// The curve the markers were laid along and its placer, kept under the node so the road can
// be laid again where it was drawn.
void KeepCurve(Platform::Scene& scene, SceneObject& node, const BezierPath& path, const Settings& settings,
               SceneObject& markers) {
    // Adds the components without generating again, so the markers already laid aren't doubled.
    SceneObject& curve = scene.CreateObject("Curve", &node.transform());
    AddPlacer(curve, node, path, settings, markers);
}

// An instance of `piece` at every marker of `row`, so the road's surface follows its curve.
OrderedJson Surface(const OrderedJson& row, const std::string& markerName, const std::string& piece) {
    OrderedJson surface = {{"name", "Surface"}, {"children", OrderedJson::array()}};
    for (const OrderedJson& marker : row["children"]) {
        const std::string name = marker["name"].get<std::string>();
        // A single row is the node itself and may also hold the kept "Curve" object, so children
        // without the marker prefix are passed over.
        if (name.rfind(markerName + " ", 0) != 0) continue;
        // Takes over the marker's number, so "Point 12" gets "Piece 12".
        OrderedJson instance = {{"template", "@" + piece},
                                {"name", "Piece " + name.substr(markerName.size() + 1)}};
        // Absent keys mean default values and are left absent here as well. "Surface" has no
        // position or rotation of its own, so the copied values keep their meaning.
        for (const char* key : {"position", "rotation"})
            if (marker.contains(key)) instance[key] = marker[key];
        surface["children"].push_back(std::move(instance));
    }
    return surface;
}

} // namespace

OrderedJson GenerateRoad(const Input& input, const RoadOptions& options) {
    input.ExpectKeys({"name", "position", "rotation", "mode", "spacing", "resolution", "subdivisions",
                      "markerName", "path", "lanes", "walk", "piece", "keepCurve"});
    Settings settings;
    if (input.Has("mode")) {
        const std::string mode = input["mode"].String();
        if (mode != "bezier" && mode != "polyline") input["mode"].Fail("expected \"bezier\" or \"polyline\"");
        settings.useBezier = mode == "bezier";
    }
    settings.spacing = input.Number("spacing", settings.spacing);
    // Written as a negated comparison so that NaN is refused along with zero and negative numbers.
    if (!(settings.spacing > 0.0f)) input["spacing"].Fail("expected a number above 0");
    settings.resolution = input.Number("resolution", settings.resolution);
    if (!(settings.resolution > 0.0f)) input["resolution"].Fail("expected a number above 0");
    settings.subdivisions = input.Integer("subdivisions", settings.subdivisions);
    if (settings.subdivisions < 1) input["subdivisions"].Fail("expected an integer of at least 1");
    settings.markerName = input.String("markerName", settings.markerName);
    if (input.Has("path") == input.Has("lanes")) input.Fail("expected either \"path\" or \"lanes\"");
    const std::string walk = input.Has("walk") ? AssetName(input["walk"]) : "";
    const std::string piece = input.Has("piece") ? AssetName(input["piece"]) : "";
    const bool keepCurve = input.Boolean("keepCurve", false);
    // A walk visits every object below its group, so the row it walks must hold markers only.
    if (!walk.empty() && input.Has("path") && (!piece.empty() || keepCurve))
        input.Fail(
            "\"walk\" with \"piece\" or \"keepCurve\" needs \"lanes\": a single row is the node itself");

    // The order left, middle, right is shared by the paths, the lane names and the reference lists
    // below. Index 1 must stay the middle lane, since the walk, the kept curve and the surface all
    // use it.
    const char* laneKeys[] = {"leftLaneCurve", "middleLaneCurve", "rightLaneCurve"};
    std::vector<BezierPath> paths;
    if (input.Has("path")) {
        paths.push_back(ReadPath(input["path"]));
    } else {
        const Input lanes = input["lanes"];
        lanes.ExpectKeys({"leftLaneCurve", "middleLaneCurve", "rightLaneCurve"});
        for (const char* key : laneKeys)
            paths.push_back(ReadPath(lanes[key]));
    }

    Platform::Engine engine;
    Platform::Scene& scene = engine.scene();
    // Stand-ins for the template root and the objects above the node, for "#path" references.
    SceneObject& templateRoot = scene.CreateObject("Template root");
    Platform::Transform* parent = &templateRoot.transform();
    for (size_t start = 0; start < options.under.size();) {
        const size_t slash = std::min(options.under.find('/', start), options.under.size());
        if (slash > start)
            parent = &scene.CreateObject(options.under.substr(start, slash - start), parent).transform();
        start = slash + 1;
    }
    SceneObject& node = scene.CreateObject(input.String("name", "Road"), parent);
    // The pose must be set before any row is laid, because LayRow copies it to the placer.
    if (input.Has("position")) node.transform().SetLocalPosition(input["position"].Point(0.0f, false));
    if (input.Has("rotation"))
        node.transform().SetLocalRotation(Platform::Euler(input["rotation"].Point(0.0f, false)));

    // Starts capturing before the first row is laid, so errors the road tools log can be turned
    // into a failure further down.
    Platform::LogCapture log;
    // The object that holds the markers for the walk: the node itself for a single path, the
    // middle lane otherwise.
    SceneObject* walked = &node;
    if (paths.size() == 1) {
        LayRow(scene, node, paths[0], settings, node);
    } else {
        auto& road = node.AddComponent<CurvedRoad>();
        const char* laneNames[] = {"Left lane", "Middle lane", "Right lane"};
        std::vector<Platform::Ref<SceneObject>>* lists[] = {
            &road.roadData.leftLaneCurve, &road.roadData.middleLaneCurve, &road.roadData.rightLaneCurve};
        for (size_t k = 0; k < 3; ++k) {
            SceneObject& lane = scene.CreateObject(laneNames[k], &node.transform());
            LayRow(scene, node, paths[k], settings, lane);
            *lists[k] = Markers(lane);
            if (k == 1) walked = &lane;
        }
    }
    // Runs after the rows are laid, which makes "Curve" the node's last child and leaves the lanes
    // at indices 0 to 2.
    if (keepCurve) KeepCurve(scene, node, paths.size() == 1 ? paths[0] : paths[1], settings, *walked);
    // An error in the log means the row can't be relied on, so the command fails with that text
    // instead of writing a node. Lines of other levels are ignored.
    for (const auto& line : log.Lines())
        if (line.level == Platform::LogLevel::Error) input.Fail(line.text);
    OrderedJson out = NodeJson(node, templateRoot);
    // Refers into `out`, and with lanes into its list of children, so adding a child to that list
    // may invalidate it.
    OrderedJson& row = paths.size() == 1 ? out : out["children"][1];
    if (!walk.empty()) {
        if (!row.contains("components")) row["components"] = OrderedJson::array();
        row["components"].push_back({{"type", "ReferenceSetter"}, {"_reference", "@" + walk}});
    }
    // Comes last for that reason: Surface finishes reading `row` before its result is appended.
    if (!piece.empty()) out["children"].push_back(Surface(row, settings.markerName, piece));
    return out;
}

} // namespace BowmanTools
