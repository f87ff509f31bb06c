/*
 * Gives each shader property name a small integer id, and the name back from the id. Ids count up
 * from 0 in order of first request, so they can differ between runs and should not be stored. One
 * lock guards both tables.
 */
#include "platform/render/Shader.h"

#include <map>
#include <mutex>
#include <vector>

namespace Platform {
namespace {
struct Names {
    std::mutex lock;
    std::map<std::string, int, std::less<>> ids;
    std::vector<std::string> names;
};
Names& names() {
    static Names n;
    return n;
}
} // namespace

int Shader::PropertyToID(std::string_view name) {
    Names& n = names();
    std::lock_guard guard(n.lock);
    auto it = n.ids.find(name);
    if (it != n.ids.end()) return it->second;
    // The id is the name's position in the vector: in an empty table the first name gets 0, the
    // next 1.
    const int id = static_cast<int>(n.names.size());
    n.names.emplace_back(name);
    n.ids.emplace(std::string(name), id);
    return id;
}

// Returns a copy, since a reference could dangle once another thread adds a name and the vector
// grows.
std::string Shader::PropertyName(int id) {
    Names& n = names();
    std::lock_guard guard(n.lock);
    return id >= 0 && id < static_cast<int>(n.names.size()) ? n.names[static_cast<size_t>(id)]
                                                            : std::string();
}

namespace ShaderProperty {
// The static keeps the id, so the locked lookup runs only on the first call.
int Color() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}
int EmissionColor() {
    static const int id = Shader::PropertyToID("_EmissionColor");
    return id;
}
int Saturation() {
    static const int id = Shader::PropertyToID("_Saturation");
    return id;
}
} // namespace ShaderProperty

} // namespace Platform
