#pragma once
// `bowman-tools reverse-path`: reverses the order of a waypoint group's children in a content
// file, so the path is walked the other way.
#include "ToolInput.h"

#include <string>
#include <vector>

namespace BowmanTools {

struct ReverseResult {
    // JSON pointer of the group in the document.
    std::string pointer;
    size_t children = 0;
    // For each new place, the old index of the child that now stands there.
    std::vector<size_t> order;
};

// `node` names the group by a path of object names from a template or a scene root
// ("Level01/Waypoints"), or is a JSON pointer ("/assets/2/children/0"). ToolError when it names
// no node, or more than one.
ReverseResult ReverseWaypoints(OrderedJson& document, const std::string& file, const std::string& node);

// The same on a file's text: only the group's children change places; everything else in the
// text, the children's own text and the layout between them, stays byte for byte.
std::string ReverseWaypointsText(const std::string& text, const std::string& file, const std::string& node,
                                 ReverseResult& result);

} // namespace BowmanTools
