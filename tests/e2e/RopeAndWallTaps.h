// Taps that win the rooftop rope-and-wall level (seed 3): the climbers on their ropes, the
// shooters and the enemies the arrows pin, group by group, each after its slow motion begins.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace E2e {

inline std::string RopeAndWallTaps() {
    const std::string level = "Level parent/Level08/";
    const std::string spine = "Model/mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1";
    const std::string head = spine + "/mixamorig:Spine2/mixamorig:Neck/mixamorig:Head";
    const std::vector<std::pair<double, std::string>> taps = {
        {5.0, "Encounter 1/Rope Climber/Enemy/" + spine},
        {8.0, "Encounter 1/Pinned/Enemy/" + spine},
        {17.2, "Encounter 2/Enemy C/" + head},
        {18.8, "Encounter 2/Climber A/Enemy/" + head},
        {20.0, "Encounter 2/Climber B/Enemy/" + head},
        {28.5, "Encounter 3/Enemy A/" + head},
        {29.5, "Encounter 3/Pinned/Enemy/" + spine}};
    std::string script = "{\"at\": 0.5, \"tap\": [540, 960]}\n";
    for (const auto& [at, path] : taps)
        script += "{\"at\": " + std::to_string(at) + ", \"tap\": \"" + level + path + "\"}\n";
    return script;
}

} // namespace E2e
