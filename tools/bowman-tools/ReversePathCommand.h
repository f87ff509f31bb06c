#pragma once
// `bowman-tools reverse-path`: reverses the order of a waypoint group's children in a content
// file, so the path is walked the other way.
#include "ToolInput.h"

#include <string>

namespace BowmanTools {

struct ReverseResult {
    // JSON pointer of the group in the document.
    std::string pointer;
    size_t children = 0;
};

// `node` names the group by a path of object names from a template or a scene root
// ("Level01/Waypoints"), or is a JSON pointer ("/assets/2/children/0"). ToolError when it names
// no node, or more than one.
ReverseResult ReverseWaypoints(OrderedJson& document, const std::string& file, const std::string& node);

} // namespace BowmanTools
