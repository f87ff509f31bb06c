#include "ReversePathCommand.h"

#include "platform/app/Engine.h"
#include "roadtools/ReversePath.h"

#include <vector>

namespace BowmanTools {

namespace {

struct Found {
    OrderedJson* node;
    std::string pointer;
};

// A node's name as the loader gives it: its own, else that of the template it places.
std::string NameOf(const OrderedJson& node) {
    if (!node.is_object()) return {};
    if (auto it = node.find("name"); it != node.end() && it->is_string()) return it->get<std::string>();
    if (auto it = node.find("template"); it != node.end() && it->is_string()) {
        std::string t = it->get<std::string>();
        return !t.empty() && t[0] == '@' ? t.substr(1) : t;
    }
    return {};
}

std::vector<Found> Roots(OrderedJson& document) {
    std::vector<Found> roots;
    if (!document.is_object()) return roots;
    for (const char* list : {"assets", "objects"}) {
        auto it = document.find(list);
        if (it == document.end() || !it->is_array()) continue;
        for (size_t i = 0; i < it->size(); ++i) {
            OrderedJson& entry = (*it)[i];
            const bool isTemplate = entry.is_object() && entry.value("type", "") == "Template";
            if (std::string(list) == "objects" || isTemplate)
                roots.push_back({&entry, "/" + std::string(list) + "/" + std::to_string(i)});
        }
    }
    if (document.value("type", "") == "Template") roots.push_back({&document, ""});
    return roots;
}

std::string NameList(const std::vector<Found>& nodes) {
    std::string out;
    for (const Found& f : nodes)
        out += (out.empty() ? "\"" : ", \"") + NameOf(*f.node) + "\"";
    return out.empty() ? "none" : out;
}

Found Locate(OrderedJson& document, const std::string& file, const std::string& path) {
    if (!path.empty() && path[0] == '/') {
        try {
            const OrderedJson::json_pointer pointer(path);
            if (!document.contains(pointer))
                throw ToolError(file + ": " + path + ": no such place in the file");
            return {&document[pointer], path};
        } catch (const nlohmann::json::exception& e) {
            throw ToolError(file + ": " + path + ": not a JSON pointer (" + e.what() + ")");
        }
    }
    std::vector<std::string> names;
    for (size_t start = 0; start <= path.size();) {
        const size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start) names.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    if (names.empty()) throw ToolError(file + ": no node named (give a path such as Level01/Waypoints)");
    std::vector<Found> level = Roots(document);
    std::string walked;
    for (size_t k = 0; k < names.size(); ++k) {
        std::vector<Found> matches;
        for (const Found& f : level)
            if (NameOf(*f.node) == names[k]) matches.push_back(f);
        const std::string where = walked.empty() ? "at the top of the file" : "under \"" + walked + "\"";
        if (matches.empty())
            throw ToolError(file + ": no node \"" + names[k] + "\" " + where + " (there: " + NameList(level) +
                            ")");
        if (matches.size() > 1)
            throw ToolError(file + ": " + std::to_string(matches.size()) + " nodes named \"" + names[k] +
                            "\" " + where + " (" + matches[0].pointer + ", " + matches[1].pointer +
                            "); name the group by its JSON pointer instead");
        walked += (walked.empty() ? "" : "/") + names[k];
        if (k + 1 == names.size()) return matches[0];
        level.clear();
        OrderedJson& node = *matches[0].node;
        if (auto it = node.find("children"); it != node.end() && it->is_array())
            for (size_t i = 0; i < it->size(); ++i)
                level.push_back({&(*it)[i], matches[0].pointer + "/children/" + std::to_string(i)});
    }
    throw ToolError(file + ": no node named");
}

} // namespace

ReverseResult ReverseWaypoints(OrderedJson& document, const std::string& file, const std::string& node) {
    Found group = Locate(document, file, node);
    if (!group.node->is_object())
        throw ToolError(file + ": " + group.pointer + ": expected a node (an object)");
    auto it = group.node->find("children");
    if (it == group.node->end()) return {group.pointer, 0};
    if (!it->is_array()) throw ToolError(file + ": " + group.pointer + "/children: expected a list of nodes");
    OrderedJson& children = *it;

    // The group's own operation decides the order, on stand-ins for the children.
    Platform::Engine engine;
    Platform::SceneObject& stand = engine.scene().CreateObject("Group");
    for (size_t i = 0; i < children.size(); ++i)
        engine.scene().CreateObject(std::to_string(i), &stand.transform());
    stand.AddComponent<ReversePath>().Reverse();
    OrderedJson reordered = OrderedJson::array();
    for (Platform::Transform* t : stand.transform().children())
        reordered.push_back(std::move(children[std::stoul(t->sceneObject().name())]));
    children = std::move(reordered);
    return {group.pointer, children.size()};
}

} // namespace BowmanTools
