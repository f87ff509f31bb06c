/*
 * Tests of two JSON tools and of the program that offers both as commands. The road tests hand
 * JSON text to Road(), which parses it and returns the node tree that GenerateRoad builds; they
 * then check names, positions, rotations and references, and one test loads the tree into an
 * engine. The waypoint tests let ReverseWaypoints edit a document in place and read the order back
 * through ChildNames. Bad input has to throw ToolError, whose message is compared by its start.
 * The last test runs the built program on files in a temporary directory.
 */
#include "ReversePathCommand.h"
#include "RoadCommand.h"
#include "platform/content/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "roadtools/CurvedRoad.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

using namespace BowmanTools;

namespace {

// Input is given the label "road.json" though no such file is read; the error tests rely on that
// prefix. The text must be valid JSON, because OrderedJson parses it here, outside the tool's own
// error handling.
OrderedJson Road(const std::string& text, const RoadOptions& options = {}) {
    const OrderedJson input = OrderedJson::parse(text);
    return GenerateRoad(Input(input, "road.json"), options);
}

// Turns the outcome into a string so that a table can drive it. Only ToolError is caught; another
// exception type escapes and fails the test that called it.
std::string RoadError(const std::string& text) {
    try {
        Road(text);
    } catch (const ToolError& e) {
        return e.what();
    }
    // Begins like none of the expected messages, so input accepted by mistake fails the comparison
    // and prints this text.
    return "no error";
}

// Lists the children in order, by name where there is one, else by template, else as an empty
// string. The node must have a "children" key, since a const node can't create it on lookup.
std::vector<std::string> ChildNames(const OrderedJson& node) {
    std::vector<std::string> out;
    for (const auto& c : node["children"])
        out.push_back(c.value("name", c.value("template", "")));
    return out;
}

TEST(RoadTool, PolylineMarkersAsANodeTree) {
    // The path is 3.5 units long and the spacing is 1, so markers stand at 0, 1, 2 and 3, and the
    // last half unit gets none. Path points are [x, z] pairs: the second number turns up as the
    // third of a marker's position.
    const OrderedJson node =
        Road(R"({"name": "Waypoints", "position": [5, 0, 0], "mode": "polyline", "spacing": 1,
        "subdivisions": 1, "path": {"points": [[0, 0], [0, 1], [0, 2], [0, 3.5]]}})");
    EXPECT_EQ(node["name"], "Waypoints");
    EXPECT_EQ(node["position"], OrderedJson::parse("[5.0, 0.0, 0.0]"));
    ASSERT_EQ(node["children"].size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const OrderedJson& marker = node["children"][i];
        EXPECT_EQ(marker["name"], "Point " + std::to_string(i));
        const OrderedJson expected = OrderedJson::array({0.0, 0.0, static_cast<double>(i)});
        // Marker 0 lies on the node's origin, and a literal takes the place of its position; the
        // key is looked up from marker 1 on.
        EXPECT_EQ(i == 0 ? OrderedJson::array({0.0, 0.0, 0.0}) : marker["position"], expected)
            << marker.dump();
        EXPECT_FALSE(marker.contains("scale"));
        EXPECT_FALSE(marker.contains("components"));
    }
    // Each marker after the first looks back at the one before it: 180 degrees of yaw.
    EXPECT_EQ(node["children"][1]["rotation"], OrderedJson::parse("[0.0, 180.0, 0.0]"));
}

// Positions and rotations are compared as exact JSON numbers, without a tolerance. Turning the
// path by 30 degrees and back could leave an x such as 1e-8 instead of 0.0, and that would fail
// here.
TEST(RoadTool, TheNodesRotationTurnsThePathAndLeavesNoFloatNoise) {
    const OrderedJson node = Road(R"({"rotation": [0, 30, 0], "mode": "polyline", "spacing": 1,
        "subdivisions": 1, "path": {"points": [[0, 0], [0, 1], [0, 2], [0, 3]]}})");
    EXPECT_EQ(node["rotation"], OrderedJson::parse("[0.0, 30.0, 0.0]"));
    ASSERT_EQ(node["children"].size(), 4u);
    // Relative to the node, the markers lie along the path as written, so loaded under the
    // node they turn with it.
    for (size_t i = 1; i < 4; ++i) {
        const OrderedJson& marker = node["children"][i];
        EXPECT_EQ(marker["position"], OrderedJson::array({0.0, 0.0, static_cast<double>(i)}))
            << marker.dump();
        EXPECT_EQ(marker["rotation"], OrderedJson::parse("[0.0, 180.0, 0.0]")) << marker.dump();
    }
    // With no marker before it to look back at, the first one gets no rotation key at all, rather
    // than one of zeros.
    EXPECT_FALSE(node["children"][0].contains("rotation")) << "the first marker faces the node's forward";
}

// Neither a name nor a mode is given, so this also covers the defaults: the node is called "Road".
// The height becomes y for the markers, and markerName replaces "Point" in their names.
TEST(RoadTool, AnchorsMakeAnEditedPathInTheGroundPlane) {
    const OrderedJson node = Road(
        R"({"spacing": 0.5, "path": {"anchors": [[0, 0], [4, 0], [4, 4]], "height": 1.5}, "markerName": "Cone"})");
    EXPECT_EQ(node["name"], "Road");
    const auto& markers = node["children"];
    // The straight legs between the anchors come to 4 + 4 = 8 units, which is sixteen gaps of 0.5,
    // so ten is a loose lower bound that doesn't depend on the exact shape of the curve.
    ASSERT_GT(markers.size(), 10u);
    EXPECT_EQ(markers[0]["position"], OrderedJson::parse("[0.0, 1.5, 0.0]"));
    EXPECT_EQ(markers[1]["position"][1], 1.5);
    EXPECT_EQ(markers.back()["name"], "Cone " + std::to_string(markers.size() - 1));
    // The row ends near the last anchor without passing it.
    const auto& last = markers.back()["position"];
    // The last marker can fall short of the final anchor by up to about one spacing, 0.5; the
    // tolerance is slightly wider.
    EXPECT_NEAR(last[0].get<double>(), 4.0, 0.6);
    EXPECT_NEAR(last[2].get<double>(), 4.0, 0.6);
}

// Each lane is divided up on its own. At spacing 2 the left lane, 4 units long, gets markers at 0,
// 2 and 4, while the right lane, 6 units long, gets a fourth at 6, so the lists in roadData may
// differ in length.
TEST(RoadTool, LanesMakeACurvedRoadWithReferencesToItsMarkers) {
    const OrderedJson node = Road(R"({"spacing": 2, "mode": "polyline", "subdivisions": 1, "lanes": {
        "leftLaneCurve": {"points": [[-2, 0], [-2, 1], [-2, 2], [-2, 4]]},
        "middleLaneCurve": {"points": [[0, 0], [0, 1], [0, 2], [0, 4]]},
        "rightLaneCurve": {"points": [[2, 0], [2, 1], [2, 2], [2, 6]]}}})",
                                  RoadOptions{"Level/Roads"});
    EXPECT_EQ(ChildNames(node), (std::vector<std::string>{"Left lane", "Middle lane", "Right lane"}));
    ASSERT_EQ(node["components"].size(), 1u);
    const OrderedJson& road = node["components"][0];
    EXPECT_EQ(road["type"], "CurvedRoad");
    // A reference is "#", the parent path from RoadOptions, the node's name, the lane and the
    // marker. The parent path has to match the place where the node is later put, or the
    // references point nowhere.
    EXPECT_EQ(
        road["roadData"]["leftLaneCurve"],
        OrderedJson::parse(R"(["#Level/Roads/Road/Left lane/Point 0", "#Level/Roads/Road/Left lane/Point 1",
                                     "#Level/Roads/Road/Left lane/Point 2"])"));
    EXPECT_EQ(road["roadData"]["rightLaneCurve"].size(), 4u);
    // The third marker of the third lane: the lane's offset of x = 2 is in the marker's own
    // position, and z = 4 is two steps of 2.
    EXPECT_EQ(node["children"][2]["children"][2]["position"], OrderedJson::parse("[2.0, 0.0, 4.0]"));
}

// Covers the three optional extras together: "walk" puts a component on the middle lane,
// "keepCurve" adds the child "Curve" and "piece" adds the child "Surface", in that order after the
// lanes.
TEST(RoadTool, TheMiddleLaneIsWalkedSurfacedMarkerByMarkerAndKeepsTheCurveItWasLaidAlong) {
    const OrderedJson node =
        Road(R"({"spacing": 2, "walk": "@Waypoints", "piece": "RoadPiece", "keepCurve": true,
        "lanes": {"leftLaneCurve": {"anchors": [[-2, 0], [-2, 6]]},
                  "middleLaneCurve": {"points": [[0, 0], [0, 3], [2, 5], [5, 6]]},
                  "rightLaneCurve": {"anchors": [[2, 0], [2, 6]]}}})",
             RoadOptions{"Level"});
    EXPECT_EQ(ChildNames(node),
              (std::vector<std::string>{"Left lane", "Middle lane", "Right lane", "Curve", "Surface"}));
    const OrderedJson& middle = node["children"][1];
    // The input already says "@Waypoints" and comes out with a single "@". The piece below is
    // written without one and gains it, so both spellings are accepted.
    EXPECT_EQ(middle["components"],
              OrderedJson::parse(R"([{"type": "ReferenceSetter", "_reference": "@Waypoints"}])"));
    const OrderedJson& pieces = node["children"][4]["children"];
    // One piece for each marker of the middle lane. The next check keeps the loop from passing on
    // a list too short to mean anything.
    ASSERT_EQ(pieces.size(), middle["children"].size());
    ASSERT_GT(pieces.size(), 3u);
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i]["template"], "@RoadPiece");
        EXPECT_EQ(pieces[i]["name"], "Piece " + std::to_string(i));
        // A missing key is read as null on both sides, so a marker without a position or rotation
        // needs a piece that lacks it too.
        EXPECT_EQ(pieces[i].value("position", OrderedJson()),
                  middle["children"][i].value("position", OrderedJson()));
        EXPECT_EQ(pieces[i].value("rotation", OrderedJson()),
                  middle["children"][i].value("rotation", OrderedJson()));
    }
    const OrderedJson& curve = node["children"][3]["components"];
    ASSERT_EQ(curve.size(), 2u);
    EXPECT_EQ(curve[0]["type"], "BezierCurve");
    // The four points given for the middle lane, kept as the single cubic segment they describe
    // and not as the sampled markers.
    EXPECT_EQ(curve[0]["path"]["points"].size(), 4u);
    EXPECT_EQ(curve[1]["type"], "PathPlacerCurvedRoad");
    // The part after the colon picks a component on the object; without a colon, as in the next
    // check, the reference means the object itself.
    EXPECT_EQ(curve[1]["_bezierCurve"], "#Level/Road/Curve:BezierCurve");
    EXPECT_EQ(curve[1]["_curveGO"], "#Level/Road/Middle lane");
    EXPECT_EQ(curve[1]["spacing"], 2.0);
}

// Goes the whole way from tool output to live objects. The option "Props" is the path below the
// template's root, so it leaves out "Level", and the node must be pushed into that same child for
// its references to resolve.
TEST(RoadTool, TheNodeLoadsAsContentWithItsReferencesResolved) {
    const OrderedJson node = Road(R"({"name": "Road", "spacing": 1.5, "rotation": [0, 30, 0], "lanes": {
        "leftLaneCurve": {"anchors": [[-2, 0], [-2, 6.5]]},
        "middleLaneCurve": {"anchors": [[0, 0], [0, 6]]},
        "rightLaneCurve": {"anchors": [[2, 0], [3, 6], [2, 9]]}}})",
                                  RoadOptions{"Props"});
    OrderedJson level = OrderedJson::parse(R"({"type": "Template", "name": "Level", "children": [
        {"name": "Props", "children": []}]})");
    level["children"][0]["children"].push_back(node);

    Platform::Engine engine;
    Platform::Content::AssetDatabase db;
    ASSERT_TRUE(db.LoadText("level.json", level.dump()))
        << (db.errors().empty() ? "" : db.errors()[0].ToString());
    const Platform::SceneObject* root = db.FindTemplate("Level")->root();
    const Platform::Transform* road = root->transform().Find("Props/Road");
    ASSERT_NE(road, nullptr);
    const auto* curved = road->sceneObject().GetComponent<CurvedRoad>();
    ASSERT_NE(curved, nullptr);
    const Platform::Transform& right = *road->Find("Right lane");
    // The sizes are compared first because the loop below indexes the reference list by the lane's
    // child count.
    ASSERT_EQ(curved->roadData.rightLaneCurve.size(), static_cast<size_t>(right.childCount()));
    // Compares addresses: each reference has to be the very object loaded as that child, in the
    // same order, not merely one with an equal name.
    for (int i = 0; i < right.childCount(); ++i)
        EXPECT_EQ(curved->roadData.rightLaneCurve[static_cast<size_t>(i)].Get(),
                  &right.GetChild(i)->sceneObject());
    // 6.5 units at a spacing of 1.5 hold four whole steps, up to 6.0, and the start makes five.
    EXPECT_EQ(curved->roadData.leftLaneCurve.size(), 5u);
}

TEST(RoadTool, BadInputNamesFileAndPlace) {
    // Pairs of input and the start of the message expected for it. Where a single value is at
    // fault the message carries its JSON pointer, as in /path/anchors/1/1 for the second number of
    // the second anchor. An open path takes 4, 7, 10 points, so five are refused; a closed one
    // takes 6, 9, 12, so four are.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"spacing": 0, "path": {"anchors": [[0, 0], [1, 0]]}})",
         "road.json: /spacing: expected a number above 0"},
        {R"({"path": {"anchors": [[0, 0]]}})",
         "road.json: /path/anchors: expected a list of at least 2 anchors"},
        {R"({"path": {"anchors": [[0, 0], [1, "x"]]}})",
         "road.json: /path/anchors/1/1: expected a number, found \"x\""},
        {R"({"path": {"points": [[0, 0], [1, 0], [2, 0], [3, 0], [4, 0]]}})",
         "road.json: /path/points: expected 3n + 1 points (n >= 1) for an open path"},
        {R"({"path": {"points": [[0, 0], [1, 0], [2, 0], [3, 0]], "isClosed": true}})",
         "road.json: /path/points: expected 3n points (n >= 2) for a closed path"},
        {R"({"mode": "spline", "path": {"anchors": [[0, 0], [1, 0]]}})",
         "road.json: /mode: expected \"bezier\""},
        {R"({"spacing": 1})", "road.json: expected either \"path\" or \"lanes\""},
        {R"({"path": {"anchors": [[0, 0], [1, 0]]}, "spaceing": 1})", "road.json: /spaceing: unknown key"},
        {R"({"lanes": {"leftLaneCurve": {"anchors": [[0, 0], [1, 0]]}}})",
         "road.json: /lanes: missing \"middleLaneCurve\""},
        {R"({"walk": "Waypoints", "piece": "RoadPiece", "path": {"anchors": [[0, 0], [1, 0]]}})",
         "road.json: \"walk\" with \"piece\" or \"keepCurve\" needs \"lanes\""},
        {R"({"piece": "@", "path": {"anchors": [[0, 0], [1, 0]]}})",
         "road.json: /piece: expected an asset name"},
        {R"({"position": [1, 2], "path": {"anchors": [[0, 0], [1, 0]]}})",
         "road.json: /position: expected [x, y, z], found a list"},
        // Settings that once hung the tool.
        {R"({"resolution": 1e7, "path": {"anchors": [[0, 0], [0, 10]]}})", "road.json: PathPlacerCurvedRoad"},
        {R"({"spacing": 1e-30, "path": {"anchors": [[0, 0], [0, 10]]}})", "road.json: PathPlacerCurvedRoad"},
        {R"({"mode": "polyline", "subdivisions": 1000000000, "path": {"anchors": [[0, 0], [0, 10]]}})",
         "road.json: PathPlacerCurvedRoad"},
    };
    // rfind with position 0 can match only at the very start, which makes it a prefix test; what
    // follows in a message may change freely.
    for (const auto& [text, message] : cases)
        EXPECT_EQ(RoadError(text).rfind(message, 0), 0u) << RoadError(text);
    // A number beyond a double's range is bad JSON like any other, not a crash.
    try {
        // 1e400 is past the largest double, about 1.8e308. This calls ParseJson and not Road(),
        // because Road() parses with OrderedJson directly and would not give a ToolError for it.
        ParseJson(R"({"spacing": 1e400})", "road.json");
        // Without this line the test would pass when nothing is thrown.
        ADD_FAILURE() << "no error";
    } catch (const ToolError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("road.json: not valid JSON", 0), 0u) << e.what();
    }
}

// A group can be found by names or by JSON pointer. The variable also called "Level01" comes first
// in the list but holds no "Waypoints", so the expected pointer leads to the second asset.
TEST(ReversePathTool, ReversesAGroupFoundByNames) {
    OrderedJson doc = OrderedJson::parse(R"({"assets": [
        {"type": "IntVariable", "name": "Level01", "val": 0},
        {"type": "Template", "name": "Level01", "children": [
            {"name": "Waypoints", "position": [1, 2, 3], "children": [
                {"name": "A"}, {"name": "B"}, {"template": "@Turn", "name": "C"}, {"template": "@Turn"}]},
            {"name": "Other"}]}]})");
    const ReverseResult result = ReverseWaypoints(doc, "level.json", "Level01/Waypoints");
    EXPECT_EQ(result.pointer, "/assets/1/children/0");
    EXPECT_EQ(result.children, 4u);
    // A reference into doc, so it also shows the result of the second reversal further down.
    const OrderedJson& group = doc["assets"][1]["children"][0];
    EXPECT_EQ(ChildNames(group), (std::vector<std::string>{"@Turn", "C", "B", "A"}));
    // Everything else stays as it was, keys in their order.
    EXPECT_EQ(group.begin().key(), "name");
    EXPECT_EQ(doc["assets"][1]["children"][1]["name"], "Other");

    // A path that starts with a slash is taken as a pointer. Reversing the same group twice
    // restores the first order.
    ReverseWaypoints(doc, "level.json", "/assets/1/children/0");
    EXPECT_EQ(ChildNames(group), (std::vector<std::string>{"A", "B", "C", "@Turn"}));

    // A scene keeps its nodes under "objects" rather than "assets", and a group with one child is
    // accepted and left as it was.
    OrderedJson scene =
        OrderedJson::parse(R"({"objects": [{"name": "Path", "children": [{"name": "Only"}]}]})");
    EXPECT_EQ(ReverseWaypoints(scene, "scene.json", "Path").children, 1u);
    EXPECT_EQ(ChildNames(scene["objects"][0]), std::vector<std::string>{"Only"});
}

// A name has to lead to exactly one node: two siblings called "Path" are an error, not a choice of
// the first. For an unknown name the message lists what is there, duplicates included.
TEST(ReversePathTool, NamesThatDoNotLeadToOneGroup) {
    OrderedJson doc = OrderedJson::parse(R"({"objects": [
        {"name": "Level", "children": [{"name": "Path"}, {"name": "Path"}, {"name": "Props"}]}]})");
    const std::pair<const char*, const char*> cases[] = {
        {"Level/Waypoints",
         "scene.json: no node \"Waypoints\" under \"Level\" (there: \"Path\", \"Path\", \"Props\")"},
        {"Nowhere", "scene.json: no node \"Nowhere\" at the top of the file (there: \"Level\")"},
        {"Level/Path", "scene.json: 2 nodes named \"Path\" under \"Level\""},
        {"/objects/7", "scene.json: /objects/7: no such place in the file"},
        {"", "scene.json: no node named"},
    };
    for (const auto& [path, message] : cases) {
        try {
            ReverseWaypoints(doc, "scene.json", path);
            // Needed for the same reason as in the road tests: a call that returns normally would
            // otherwise count as a pass.
            ADD_FAILURE() << "no error for " << path;
        } catch (const ToolError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
        }
    }
}

// The program itself: reads files, writes the result, and fails with a message and status 1.
TEST(ToolsProgram, RunsBothCommands) {
    // A directory of its own, so runs side by side never share files.
    std::string pattern = (std::filesystem::temp_directory_path() / "bowman-tools-XXXXXX").string();
    // mkdtemp writes the directory's real name over the X's in the string it is given, so the path
    // may be copied from the pattern only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    // BOWMAN_BIN_DIR comes from the build as a string, and the program must already be built
    // there.
    const std::string program = std::string(BOWMAN_BIN_DIR) + "/bowman-tools";
    // The stream is a temporary, closed at the end of its statement, so the text is on disk before
    // the path goes to a command.
    auto write = [&](const char* name, const char* text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    // Gives the whole file, or an empty string when it can't be opened.
    auto read = [&](const std::filesystem::path& file) {
        std::stringstream s;
        s << std::ifstream(file).rdbuf();
        return s.str();
    };
    const std::string road = write("road.json", R"({"spacing": 1, "path": {"anchors": [[0, 0], [0, 3]]}})");
    const std::string out = (dir / "node.json").string();
    // The shell splits this line at spaces and nothing in it is quoted, so neither directory may
    // have a space in its path.
    ASSERT_EQ(std::system((program + " road " + road + " -o " + out).c_str()), 0);
    // Three units at a spacing of 1: three gaps, four markers.
    EXPECT_EQ(OrderedJson::parse(read(out))["children"].size(), 4u);

    const std::string level =
        write("level.json", R"({"objects": [{"name": "P", "children": [{"name": "A"}, {"name": "B"}]}]})");
    // No output file is named, so the command rewrites its input, which is read back on the next
    // line.
    ASSERT_EQ(std::system((program + " reverse-path " + level + " --node P 2>/dev/null").c_str()), 0);
    EXPECT_EQ(OrderedJson::parse(read(level))["objects"][0]["children"][0]["name"], "B");

    // Only the group's children change places; the rest of the text keeps its layout.
    const std::string laidOut = write("laid-out.json", R"({ "objects": [ { "name": "P",  "position": [1,2,3],
  "children": [ {"name": "A"},
      {"name": "B", "tag": "x"} ,{"name": "C"} ] } ],
  "extra":   [1, 2] }
)");
    ASSERT_EQ(std::system((program + " reverse-path " + laidOut + " --node P 2>/dev/null").c_str()), 0);
    // Compared character by character. A and C swap while B, the middle one, stays with its tag;
    // the odd space before a comma belongs to the place in the list and does not move with a
    // child.
    EXPECT_EQ(read(laidOut), R"({ "objects": [ { "name": "P",  "position": [1,2,3],
  "children": [ {"name": "C"},
      {"name": "B", "tag": "x"} ,{"name": "A"} ] } ],
  "extra":   [1, 2] }
)");

    // Both failing runs use this file; the shell empties it at each "2>", so the second check
    // can't find the first message.
    const std::string errors = (dir / "errors.txt").string();
    EXPECT_NE(std::system((program + " road " + dir.string() + " 2> " + errors).c_str()), 0);
    EXPECT_NE(read(errors).find(dir.string() + ": a folder, not a file"), std::string::npos) << read(errors);

    const std::string broken = write("broken.json", "{\n  \"spacing\": 1,\n  \"path\": \n}");
    EXPECT_NE(std::system((program + " road " + broken + " 2> " + errors).c_str()), 0);
    EXPECT_NE(read(errors).find("broken.json: line 4, column 1: not valid JSON"), std::string::npos)
        << read(errors);
    std::filesystem::remove_all(dir);
}

} // namespace
