// bowman-tools: level-building commands.
//   bowman-tools road ROAD.json [--under PATH] [-o NODE.json]
//   bowman-tools reverse-path CONTENT.json --node Level01/Waypoints [-o OUT.json]
#include "ReversePathCommand.h"
#include "RoadCommand.h"
#include "platform/content/ContentTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UITypes.h"
#include "roadtools/RoadtoolsTypes.h"

#include <CLI/CLI.hpp>
#include <iostream>

using namespace BowmanTools;

// Each command builds its whole text in memory before any output is opened, so a ToolError while
// reading or generating leaves an existing file as it was. The exit code is 0 on success, 1 for a
// ToolError, and CLI11's own code when the command line is wrong.
int main(int argc, char** argv) {
    Platform::RegisterContentTypes();
    Platform::RegisterPhysicsTypes();
    Platform::RegisterRenderTypes();
    Platform::RegisterUITypes();
    Bowman::RegisterRoadtoolsTypes();
    CLI::App app{"Bowman level-building tools"};
    // Exactly one subcommand must be given; a run with none ends in the parse step with an error.
    app.require_subcommand(1);

    // The options below bind to these variables by reference and fill them during parsing, so they
    // must stay in scope until then. One left empty means its option was not given.
    std::string roadFile, roadOutput, under;
    CLI::App* road =
        app.add_subcommand("road", "Lay markers along a path and print them as a content node tree");
    // The raw string ends at the first closing parenthesis followed by a double quote, so the help
    // text must not contain that pair. The same format is described in RoadCommand.h, and a
    // changed key or default has to be updated in both.
    road->footer(R"(The input file:
  { "name": "Road",           the output node's name
    "position": [x, y, z],    where the node sits (default the origin)
    "rotation": [x, y, z],    Euler degrees; the first marker faces the node's forward
    "mode": "bezier",         "bezier" samples the curve, "polyline" steps along its polyline
    "spacing": 0.1,           metres between markers
    "resolution": 1,          how finely the bezier mode walks a segment
    "subdivisions": 20,       polyline pieces per segment
    "markerName": "Point",    markers are named "<markerName> <index>"
    "path": PATH,             one row of markers, or instead
    "lanes": { "leftLaneCurve": PATH, "middleLaneCurve": PATH, "rightLaneCurve": PATH },
                              three rows and a CurvedRoad component listing them
    "walk": "Waypoints",      the walked row (the middle lane) publishes itself there
    "piece": "RoadPiece",     a "Surface" of this template's instances, one at each marker
    "keepCurve": true }       a "Curve" child keeps the curve and its placer
  PATH: {"anchors": [[x, z], ...], "autoSetControlPoints": true, "isClosed": false, "height": 0}
        or {"points": [[x, z] or [x, y, z], ...], "isClosed": false} with every control given.
  Positions are relative to the node.)");
    road->add_option("input", roadFile, "JSON description of the path")->required();
    road->add_option("--under", under, "Path below the template root where the node will be pasted");
    road->add_option("-o,--output", roadOutput,
                     "Write the node tree to this file instead of the standard output");

    std::string contentFile, node, reverseOutput;
    CLI::App* reverse =
        app.add_subcommand("reverse-path", "Reverse the order of a waypoint group's children");
    reverse->add_option("file", contentFile, "Content file holding the group")->required();
    reverse->add_option("--node", node, "The group: a path of names (Level01/Waypoints) or a JSON pointer")
        ->required();
    reverse->add_option("-o,--output", reverseOutput,
                        "Write the result here instead of replacing the file; only the group's "
                        "children change places, the rest of the text is kept as it is");

    // The macro returns from main by itself on a parse error, and also for --help, which prints
    // the help and exits with 0.
    CLI11_PARSE(app, argc, argv);

    try {
        // A subcommand converts to true when it was named on the command line.
        if (*road) {
            // Input keeps a pointer to this tree, so it has to live until GenerateRoad is done.
            const OrderedJson input = ReadJsonFile(roadFile);
            const std::string text = ContentText(GenerateRoad(Input(input, roadFile), RoadOptions{under}));
            if (roadOutput.empty())
                std::cout << text;
            else
                WriteTextFile(roadOutput, text);
        } else if (*reverse) {
            ReverseResult result;
            // The content file is read completely and closed before anything is written, which
            // lets the target below be the same file.
            const std::string text =
                ReverseWaypointsText(ReadTextFile(contentFile), contentFile, node, result);
            const std::string target = reverseOutput.empty() ? contentFile : reverseOutput;
            WriteTextFile(target, text);
            // The report goes to the error stream, as the result itself is in the file. An empty
            // pointer means the document's root and is shown as "/".
            std::cerr << target << ": reversed " << result.children << " children of "
                      << (result.pointer.empty() ? "/" : result.pointer) << "\n";
        }
    } catch (const ToolError& e) {
        // The message already carries the file and place, as in: bowman-tools: road.json:
        // /spacing: expected a number, found "wide".
        std::cerr << "bowman-tools: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
