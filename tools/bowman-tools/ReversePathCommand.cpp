/*
 * Finds a waypoint group in a JSON content document, works out the reversed order of its children
 * and applies it either to the parsed document or to the original text. Locate resolves the group
 * to a node and its JSON pointer, and ReverseWaypoints takes the order from the ReversePath
 * component run on a throwaway scene. ReverseWaypointsText does that on a parsed copy, then uses
 * the pointer and the order to find the same children in the text and swap their bytes. The span
 * helpers assume text that the parser has already accepted.
 */
#include "ReversePathCommand.h"

#include "platform/engine/Engine.h"
#include "roadtools/ReversePath.h"

#include <vector>

namespace BowmanTools {

namespace {

// `node` points into the caller's document, so it stays valid only while the arrays and objects
// around it aren't resized or replaced. `pointer` is the JSON pointer of the same place, kept for
// messages and for finding it again in the text.
struct Found {
    OrderedJson* node;
    std::string pointer;
};

// A node's name as the loader gives it: its own, else that of the template it places.
std::string NameOf(const OrderedJson& node) {
    // An empty name can't match a path step, since Locate drops empty steps; entries that aren't
    // objects are thereby never chosen by name.
    if (!node.is_object()) return {};
    if (auto it = node.find("name"); it != node.end() && it->is_string()) return it->get<std::string>();
    if (auto it = node.find("template"); it != node.end() && it->is_string()) {
        std::string t = it->get<std::string>();
        return !t.empty() && t[0] == '@' ? t.substr(1) : t;
    }
    return {};
}

// Collects the nodes a name path may start from: each entry of "objects", the entries of "assets"
// whose type is "Template", and the document itself when it is a template.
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
    // The empty pointer stands for the whole document, so its children are still reached as
    // "/children/0".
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
    // A leading slash makes the whole argument a JSON pointer; anything else is read as a path of
    // names.
    if (!path.empty() && path[0] == '/') {
        try {
            const OrderedJson::json_pointer pointer(path);
            // Checked first because indexing a mutable document with a pointer can create missing
            // members, which would alter the document instead of reporting the mistake.
            if (!document.contains(pointer))
                throw ToolError(file + ": " + path + ": no such place in the file");
            return {&document[pointer], path};
        } catch (const nlohmann::json::exception& e) {
            throw ToolError(file + ": " + path + ": not a JSON pointer (" + e.what() + ")");
        }
    }
    std::vector<std::string> names;
    // Splits at slashes and drops empty pieces, so "Level01//Waypoints/" gives the same two names
    // as "Level01/Waypoints".
    for (size_t start = 0; start <= path.size();) {
        const size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start) names.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    if (names.empty()) throw ToolError(file + ": no node named (give a path such as Level01/Waypoints)");
    std::vector<Found> level = Roots(document);
    std::string walked;
    // `level` holds the candidates for the current name. Exactly one must match at each step,
    // because a guess between equal names could reverse the wrong group.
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
        // `matches` holds copies that point into the document, so clearing `level` doesn't lose
        // the chosen node.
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
    // A group without children is valid: the result has an empty order and the document stays as
    // it was.
    if (it == group.node->end()) return {group.pointer, 0, {}};
    if (!it->is_array()) throw ToolError(file + ": " + group.pointer + "/children: expected a list of nodes");
    OrderedJson& children = *it;

    // The group's own operation decides the order, on stand-ins for the children.
    Platform::Engine engine;
    Platform::SceneObject& stand = engine.scene().CreateObject("Group");
    for (size_t i = 0; i < children.size(); ++i)
        engine.scene().CreateObject(std::to_string(i), &stand.transform());
    stand.AddComponent<ReversePath>().Reverse();
    ReverseResult result{group.pointer, children.size(), {}};
    OrderedJson reordered = OrderedJson::array();
    for (Platform::Transform* t : stand.transform().children()) {
        result.order.push_back(std::stoul(t->sceneObject().name()));
        // Each index occurs once, so no child is moved from twice. The emptied entries stay in the
        // old array until it is replaced below.
        reordered.push_back(std::move(children[result.order.back()]));
    }
    children = std::move(reordered);
    return result;
}

namespace {

// Byte ranges of JSON values in text that the parser has already accepted.
struct Span {
    size_t begin = 0, end = 0;
};

size_t SkipSpace(const std::string& t, size_t i) {
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r'))
        ++i;
    return i;
}

// Starts on the opening quote and returns the position after the closing one. A backslash takes
// the next character with it, so the six characters "a\"b" counted with their outer quotes don't
// end at the escaped quote.
size_t SkipString(const std::string& t, size_t i) {
    for (++i; i < t.size() && t[i] != '"'; ++i)
        if (t[i] == '\\') ++i;
    return i + 1;
}

// Returns the position just past the value that starts at `i`, which must already be past any
// white space.
size_t SkipValue(const std::string& t, size_t i) {
    if (t[i] == '"') return SkipString(t, i);
    if (t[i] == '{' || t[i] == '[') {
        // One counter serves both kinds of bracket, because the parser has already made sure they
        // pair up.
        int depth = 0;
        for (; i < t.size(); ++i) {
            if (t[i] == '"') {
                // Strings are jumped over so that brackets inside them don't count. The step back
                // makes up for the loop's own increment.
                i = SkipString(t, i) - 1;
            } else if (t[i] == '{' || t[i] == '[') {
                ++depth;
            } else if (t[i] == '}' || t[i] == ']') {
                if (--depth == 0) return i + 1;
            }
        }
        return i;
    }
    // Numbers, true, false and null have no closing mark; they run to the next comma, closing
    // bracket or white space.
    while (i < t.size() && t[i] != ',' && t[i] != '}' && t[i] != ']' && t[i] != ' ' && t[i] != '\t' &&
           t[i] != '\n' && t[i] != '\r')
        ++i;
    return i;
}

// The members' (object) or elements' (array) value spans of the container at `at`, with the
// members' keys.
std::vector<std::pair<std::string, Span>> Entries(const std::string& t, size_t at) {
    std::vector<std::pair<std::string, Span>> out;
    const bool object = t[at] == '{';
    size_t i = SkipSpace(t, at + 1);
    while (i < t.size() && t[i] != '}' && t[i] != ']') {
        std::string key;
        if (object) {
            const size_t keyEnd = SkipString(t, i);
            // Parsing decodes the escapes in the key, so it can be compared with a decoded pointer
            // token.
            key = OrderedJson::parse(t.substr(i, keyEnd - i)).get<std::string>();
            i = SkipSpace(t, SkipSpace(t, keyEnd) + 1); // past the colon
        }
        const size_t end = SkipValue(t, i);
        out.push_back({key, {i, end}});
        i = SkipSpace(t, end);
        if (i < t.size() && t[i] == ',') i = SkipSpace(t, i + 1);
    }
    return out;
}

// The span of the value at a JSON pointer; the last member of a repeated key, as the parser reads it.
Span SpanAt(const std::string& t, const std::string& pointer) {
    std::vector<std::string> tokens;
    // Starts past the leading slash. An empty pointer yields no tokens and so gives the span of
    // the whole document.
    for (size_t start = 1; start <= pointer.size();) {
        const size_t slash = std::min(pointer.find('/', start), pointer.size());
        std::string token;
        for (size_t i = start; i < slash; ++i) {
            if (pointer[i] == '~' && i + 1 < slash) {
                // Undoes the pointer escapes: "~1" is a slash and "~0" a tilde, so "a~1b" names
                // the member "a/b".
                token += pointer[i + 1] == '1' ? '/' : '~';
                ++i;
            } else {
                token += pointer[i];
            }
        }
        tokens.push_back(token);
        start = slash + 1;
    }
    Span span{SkipSpace(t, 0), 0};
    span.end = SkipValue(t, span.begin);
    for (const std::string& token : tokens) {
        const auto entries = Entries(t, span.begin);
        const bool object = t[span.begin] == '{';
        bool found = false;
        // Runs on after a match so that a later member with the same key wins. `entries` is a
        // separate copy, so replacing `span` inside the loop doesn't disturb it.
        for (size_t k = 0; k < entries.size(); ++k)
            if (object ? entries[k].first == token : std::to_string(k) == token) {
                span = entries[k].second;
                found = true;
            }
        if (!found) throw ToolError("internal: " + pointer + " is not in the text");
    }
    return span;
}

} // namespace

std::string ReverseWaypointsText(const std::string& text, const std::string& file, const std::string& node,
                                 ReverseResult& result) {
    OrderedJson document = ParseJson(text, file);
    result = ReverseWaypoints(document, file, node);
    // With fewer than two children nothing can change places. Returning here also covers a group
    // without a "children" member, for which the span lookup below would throw.
    if (result.order.size() < 2) return text;
    const Span children = SpanAt(text, result.pointer + "/children");
    const auto elements = Entries(text, children.begin);
    std::string out = text.substr(0, elements.front().second.begin);
    // Slot k takes the text of the child that moves there but keeps the separator that followed
    // the old child k. With the order 2, 1, 0, "[A, B,  C]" becomes "[C, B,  A]": the double space
    // stays before the last slot.
    for (size_t k = 0; k < elements.size(); ++k) {
        const Span moved = elements[result.order[k]].second;
        out += text.substr(moved.begin, moved.end - moved.begin);
        // After the last slot the gap runs to the end of the text, which brings along the closing
        // bracket and everything behind it.
        const size_t gapEnd = k + 1 < elements.size() ? elements[k + 1].second.begin : text.size();
        out += text.substr(elements[k].second.end, gapEnd - elements[k].second.end);
    }
    return out;
}

} // namespace BowmanTools
