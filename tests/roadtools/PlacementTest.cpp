/*
 * Tests the components that lay marker objects along a road curve, along with two small helpers
 * for waypoint order and lane guide lines. Generating reads the curve through the placer's
 * reference, steps along it as a polyline or as a true Bezier curve, and fills the marker list,
 * replacing the previous markers. Saving then moves those markers under a separate object, and
 * clearing removes them wherever they are. Bad settings are reported in the log and leave the
 * markers already laid. The final test looks types up by name and relies on the registration done
 * in main before any test runs.
 */
#include "platform/content/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/log/EngineLog.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "roadtools/BezierCurve.h"
#include "roadtools/CurvedRoad.h"
#include "roadtools/PathPlacerCurvedRoad.h"
#include "roadtools/ReversePath.h"

#include <gtest/gtest.h>

using namespace BezierCurvedRoad;
using namespace Platform;

namespace {

class Placement : public ::testing::Test {
protected:
    // The order of these members matters: each reference below is initialised from the ones above
    // it, starting from the engine that owns the scene.
    Engine engine;
    Scene& scene = engine.scene();
    SceneObject& road = scene.CreateObject("Road");
    BezierCurve& curve = road.AddComponent<BezierCurve>();
    PathPlacerCurvedRoad& placer = road.AddComponent<PathPlacerCurvedRoad>();
    SceneObject& saved = scene.CreateObject("Saved");

    void SetUp() override {
        placer._bezierCurve = curve;
        placer._curveGO = saved;
    }
    // A straight single segment from a to b, controls on the line.
    void Straight(Vector3 a, Vector3 b) {
        // Controls at one and two thirds make the point move evenly with the curve parameter.
        // Subdivisions go back to 1 here, so a test that wants another value has to set it after
        // this call.
        curve.path.points = {a, a + (b - a) / 3.0f, a + (b - a) * (2.0f / 3.0f), b};
        curve.subdivisions = 1;
    }
    // Collects world positions. Each marker is dereferenced, so call it only while all markers in
    // the list exist.
    std::vector<Vector3> Positions() const {
        std::vector<Vector3> out;
        for (const auto& m : placer._templatesMid)
            out.push_back(m->transform().position());
        return out;
    }
};

void ExpectNear(const Vector3& a, const Vector3& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST_F(Placement, PolylineModeStepsBySpacingAndSkipsTheLastVertex) {
    road.transform().SetPosition({10, 0, 0});
    Straight({0, 0, 0}, {0, 0, 3.5f});
    placer.spacing = 1.0f;
    placer.GenPointsOnCurve();
    // The curve is relative to its object, so the road's x of 10 is added. A length of 3.5 has
    // room for markers at 0 to 3, and none is placed at the end vertex.
    const std::vector<Vector3> expected{{10, 0, 0}, {10, 0, 1}, {10, 0, 2}, {10, 0, 3}};
    const auto positions = Positions();
    ASSERT_EQ(positions.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        ExpectNear(positions[i], expected[i], "marker " + std::to_string(i));
        EXPECT_EQ(placer._templatesMid[i]->transform().localScale(), Vector3(0.5f));
        EXPECT_EQ(placer._templatesMid[i]->name(), "Sphere");
        // A fresh marker is a complete sphere with collider and mesh, visible while editing;
        // saving strips these components again.
        EXPECT_NE(placer._templatesMid[i]->GetComponent<SphereCollider>(), nullptr);
        ASSERT_NE(placer._templatesMid[i]->GetComponent<MeshFilter>(), nullptr);
        EXPECT_EQ(placer._templatesMid[i]->GetComponent<MeshFilter>()->primitive, PrimitiveType::Sphere);
        EXPECT_NE(placer._templatesMid[i]->GetComponent<MeshRenderer>(), nullptr);
    }
}

TEST_F(Placement, PolylineModeKeepsTheFirstVertexHeight) {
    Straight({0, 0, 0}, {0, 3, 4});
    placer.spacing = 1.0f;
    placer.GenPointsOnCurve();
    const auto positions = Positions();
    // |(0,3,4)| = 5: the first vertex and 5 steps, each advancing only horizontally by 0.8.
    ASSERT_EQ(positions.size(), 6u);
    // The number of steps comes from the full length of 5, while the direction loses its height:
    // each step covers 4 / 5 = 0.8 along z and y stays at 0. The last marker reaches z = 4.
    for (size_t j = 0; j < positions.size(); ++j)
        ExpectNear(positions[j], {0, 0, 0.8f * static_cast<float>(j)}, "marker " + std::to_string(j));
}

TEST_F(Placement, BezierModeStartsAtTheFirstPoint) {
    road.transform().SetPosition({0, 1, 0});
    curve.path.points = {{1, 0, 0}, {2, 0, 3}, {4, 0, -3}, {5, 0, 0}};
    placer._useBezier = true;
    placer.spacing = 0.5f;
    placer.GenPointsOnCurve();
    const auto positions = Positions();
    ASSERT_GT(positions.size(), 5u);
    // The curve's first point (1, 0, 0) plus the road's position (0, 1, 0).
    ExpectNear(positions[0], {1, 1, 0}, "first marker");
    // Spacing is measured along the curve, so the straight distance between neighbours can be
    // shorter but not longer.
    for (size_t i = 1; i < positions.size(); ++i)
        EXPECT_LE(glm::distance(positions[i - 1], positions[i]), 0.5f + 1e-4f) << i;

    // A curve on another object keeps its points relative to that object.
    SceneObject& other = scene.CreateObject("Other");
    other.transform().SetPosition({0, 0, 7});
    BezierCurve& far = other.AddComponent<BezierCurve>();
    far.path = curve.path;
    placer._bezierCurve = far;
    placer.GenPointsOnCurve();
    // Only the offset of the object that holds the curve counts. The road's own height of 1 does
    // not appear in the result.
    ExpectNear(Positions()[0], {1, 0, 7}, "first marker from the other curve");
}

TEST_F(Placement, MarkersFaceAlongTheRow) {
    road.transform().SetRotation(Euler(0, 90, 0));
    Straight({0, 0, 0}, {0, 0, 3.5f});
    placer.spacing = 1.0f;
    placer.GenPointsOnCurve();
    const auto& markers = placer._templatesMid;
    // The first marker has no predecessor to turn to, so it takes the direction of the road
    // object. The later ones face back along the row: -z for a row that runs towards +z. The
    // road's rotation does not turn the row itself.
    ExpectNear(markers[0]->transform().forward(), road.transform().forward(), "first marker");
    for (size_t i = 1; i < markers.size(); ++i)
        ExpectNear(markers[i]->transform().forward(), {0, 0, -1}, "marker " + std::to_string(i));
}

TEST_F(Placement, SavingKeepsMarkersWhereTheyAreAndGeneratingAgainReplacesThem) {
    saved.transform().SetPosition({0, 0, 5});
    Straight({0, 0, 0}, {0, 0, 3.5f});
    placer.spacing = 1.0f;
    placer.GenPointsOnCurve();
    const auto before = Positions();
    // Copies the references so that these objects can still be followed after the placer has
    // replaced its own list.
    std::vector<Ref<SceneObject>> first = placer._templatesMid;
    placer.SaveData();
    ASSERT_EQ(saved.transform().childCount(), 4);
    EXPECT_EQ(Positions().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        // The new parent sits at z = 5, so unchanged world positions show that the move adjusts
        // the local ones.
        EXPECT_EQ(&first[i]->transform().parent()->sceneObject(), &saved);
        EXPECT_TRUE(first[i]->components().empty());
        ExpectNear(Positions()[i], before[i], "saved marker " + std::to_string(i));
    }

    placer.GenPointsOnCurve();
    // A reference to a destroyed object tests false, which shows that generating again removes
    // saved markers as well as loose ones.
    for (const auto& m : first)
        EXPECT_FALSE(m);
    EXPECT_EQ(saved.transform().childCount(), 0);
    EXPECT_EQ(placer._templatesMid.size(), 4u);

    // A marker deleted by hand drops out of the list when saving.
    scene.DestroyImmediate(*placer._templatesMid[1]);
    placer.SaveData();
    EXPECT_EQ(placer._templatesMid.size(), 3u);
    placer.ClearPoints();
    EXPECT_TRUE(placer._templatesMid.empty());
    EXPECT_EQ(saved.transform().childCount(), 0);
}

TEST_F(Placement, BadSettingsReportAndKeepTheMarkers) {
    Straight({0, 0, 0}, {0, 0, 2});
    placer.spacing = 1.0f;
    placer.GenPointsOnCurve();
    // A pair whose length is a whole number of spacings ends on a marker at its far vertex.
    ASSERT_EQ(placer._templatesMid.size(), 3u);
    LogCapture log;
    placer.spacing = 0.0f;
    // The settings are checked before the old markers are removed; in the other order a bad value
    // would cost the user the existing row.
    placer.GenPointsOnCurve();
    EXPECT_TRUE(log.Contains("spacing must be above 0"));
    EXPECT_EQ(placer._templatesMid.size(), 3u);
    placer.spacing = 1.0f;
    placer._bezierCurve.Reset();
    placer.GenPointsOnCurve();
    EXPECT_TRUE(log.Contains("no bezier curve"));
    placer._curveGO.Reset();
    placer.SaveData();
    EXPECT_TRUE(log.Contains("no curve object"));
    // Without a target object the save does nothing, so the marker still has no parent.
    EXPECT_EQ(placer._templatesMid[0]->transform().parent(), nullptr);
}

TEST_F(Placement, APieceEndingOnASpacingLeavesOneMarkerThereFacingBack) {
    // Two pieces of exactly 2 m; a marker every metre.
    Straight({0, 0, 0}, {0, 0, 4});
    // Set after Straight, which resets it to 1. The pieces run from 0 to 2 and from 2 to 4 and
    // share the vertex at z = 2, where both would place a marker; 5 markers and not 6 show that
    // only one remains.
    curve.subdivisions = 2;
    placer.spacing = 1.0f;
    placer.GenPointsOnCurve();
    const auto positions = Positions();
    ASSERT_EQ(positions.size(), 5u);
    for (size_t i = 0; i < positions.size(); ++i)
        ExpectNear(positions[i], {0, 0, static_cast<float>(i)}, "marker " + std::to_string(i));
    for (size_t i = 1; i < positions.size(); ++i)
        ExpectNear(placer._templatesMid[i]->transform().forward(), {0, 0, -1}, "marker " + std::to_string(i));
}

// Settings that would once spin for ever (a float step too small to advance, billions of
// markers or polyline vertices) are refused at once, and the markers already laid stay.
TEST_F(Placement, SettingsBeyondAMillionMarkersAreRefused) {
    struct Case {
        const char* what;
        bool bezier;
        float spacing;
        float resolution;
        int subdivisions;
        const char* logged;
    } cases[] = {
        {"a resolution of 1e7", true, 1.0f, 1e7f, 1, "steps"},
        {"a spacing of 1e-30 along the curve", true, 1e-30f, 1.0f, 1, "would make more than 1000000 points"},
        {"a spacing of 1e-30 along the polyline", false, 1e-30f, 1.0f, 1,
         "would make more than 1000000 markers"},
        {"a billion subdivisions", false, 1.0f, 1.0f, 1000000000, "polyline vertices"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round first lays 4 valid markers, so an unchanged count afterwards shows that the
        // refusal came before anything was removed.
        Straight({0, 0, 0}, {0, 0, 3.5f});
        placer._useBezier = false;
        placer.spacing = 1.0f;
        placer.GenPointsOnCurve();
        ASSERT_EQ(placer._templatesMid.size(), 4u);
        placer._useBezier = c.bezier;
        placer.spacing = c.spacing;
        placer.resolution = c.resolution;
        curve.subdivisions = c.subdivisions;
        // Started after the valid run and renewed for each case, so the message found can only
        // come from the refused call.
        LogCapture log;
        placer.GenPointsOnCurve();
        EXPECT_TRUE(log.Contains(c.logged)) << ::testing::PrintToString(log.Texts());
        EXPECT_EQ(placer._templatesMid.size(), 4u);
        placer.resolution = 1.0f;
    }
}

TEST(ReversePath, ReversesTheChildren) {
    // Covers an even count, a single pair, one child and none; the last two must pass through
    // unchanged.
    for (const std::vector<std::string>& names :
         {std::vector<std::string>{"A", "B", "C", "D"}, {"A", "B"}, {"A"}, {}}) {
        Engine engine;
        SceneObject& group = engine.scene().CreateObject("Waypoints");
        for (const auto& n : names)
            engine.scene().CreateObject(n, &group.transform());
        group.AddComponent<ReversePath>().Reverse();
        std::vector<std::string> order;
        for (Transform* t : group.transform().children())
            order.push_back(t->sceneObject().name());
        EXPECT_EQ(order, std::vector<std::string>(names.rbegin(), names.rend()));
    }
}

TEST(CurvedRoad, GuideLinesJoinEachLaneInOrder) {
    Engine engine;
    auto marker = [&](float x, float z) -> SceneObject& {
        SceneObject& m = engine.scene().CreateObject("m");
        m.transform().SetPosition({x, 0, z});
        return m;
    };
    CurvedRoad& road = engine.scene().CreateObject("Road").AddComponent<CurvedRoad>();
    road.roadData.leftLaneCurve = {marker(-1, 0), marker(-1, 1), marker(-1, 2)};
    road.roadData.middleLaneCurve = {marker(0, 0)};
    SceneObject& gone = marker(1, 1);
    road.roadData.rightLaneCurve = {marker(1, 0), gone, marker(1, 2), marker(1, 3)};
    // Destroyed after it was stored, so the lane keeps a dead entry between two live ones.
    engine.scene().DestroyImmediate(gone);
    const auto lines = road.GuideLines();
    // The left lane gives two lines and the single middle marker none. In the right lane both
    // pairs that touch the destroyed marker are skipped and the gap is not bridged, which leaves
    // the one line from z = 2 to z = 3.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].from, Vector3(-1, 0, 0));
    EXPECT_EQ(lines[1].to, Vector3(-1, 0, 2));
    EXPECT_EQ(lines[2].from, Vector3(1, 0, 2));
    EXPECT_EQ(lines[2].to, Vector3(1, 0, 3));
    EXPECT_EQ(lines[0].color, Color(1, 0, 0, 1));
}

TEST(RoadContent, TypesAreRegisteredUnderTheirNames) {
    // The names are compared letter by letter and the fields in order, so renaming or reordering
    // one in the code has to be matched here, including the spelling of "_updatedWhenModifed".
    const std::pair<const char*, std::vector<std::string>> types[] = {
        {"PathPlacerCurvedRoad",
         {"_bezierCurve", "_useBezier", "_updatedWhenModifed", "spacing", "resolution", "_curveGO",
          "_templatesMid"}},
        {"CurvedRoad", {"roadData"}},
        {"CurvedRoadData", {"leftLaneCurve", "middleLaneCurve", "rightLaneCurve"}},
        {"ReversePath", {}},
        {"CurvedRoadPath", {"points", "isClosed", "autoSetControlPoints", "_length"}},
        {"BezierCurve", {"path", "subdivisions"}},
    };
    for (const auto& [name, fields] : types) {
        const TypeInfo* type = TypeRegistry::Find(name);
        ASSERT_NE(type, nullptr) << name;
        std::vector<std::string> names;
        for (const auto& f : type->fields())
            names.push_back(f.name);
        EXPECT_EQ(names, fields) << name;
    }
    // The method is looked up by its text name, so renaming Reverse in the class alone would not
    // be caught by the compiler here.
    EXPECT_NE(TypeRegistry::Find("ReversePath")->FindMethod("Reverse"), nullptr);
}

} // namespace
