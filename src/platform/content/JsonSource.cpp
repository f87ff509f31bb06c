#include "platform/content/AssetDatabaseInternal.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <set>
#include <system_error>
#include <thread>

namespace Platform::Content {
using namespace Detail;

namespace {
// Follows the parser's events to name where a key repeats: JSON keeps only the last value,
// so a repeated key would silently lose content.
class DuplicateKeys {
public:
    bool operator()(int, Json::parse_event_t event, const Json& parsed) {
        using E = Json::parse_event_t;
        if ((event == E::object_start || event == E::array_start || event == E::value) && !_frames.empty() &&
            _frames.back().array)
            ++_frames.back().index;
        switch (event) {
        case E::object_start:
            _frames.emplace_back(false);
            break;
        case E::array_start:
            _frames.emplace_back(true);
            break;
        case E::object_end:
        case E::array_end:
            if (!_frames.empty()) _frames.pop_back();
            break;
        case E::key: {
            Frame& f = _frames.back();
            f.key = parsed.get<std::string>();
            if (!f.keys.insert(f.key).second) found.push_back({Pointer(), f.key});
            break;
        }
        case E::value:
            break;
        }
        return true;
    }
    std::vector<std::pair<std::string, std::string>> found; // (pointer of the object, key)

private:
    struct Frame {
        explicit Frame(bool isArray) : array(isArray) {}
        bool array;
        long index = -1;
        std::string key;
        std::set<std::string> keys;
    };
    // The object holding the current key.
    std::string Pointer() const {
        std::string out;
        for (size_t i = 0; i + 1 < _frames.size(); ++i)
            out += "/" +
                   (_frames[i].array ? std::to_string(_frames[i].index) : JsonPointerToken(_frames[i].key));
        return out.empty() ? "/" : out;
    }
    std::vector<Frame> _frames;
};
} // namespace

bool Detail::ReadWholeFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    in.read(out.data(), size);
    return !in.bad() && in.gcount() == size;
}

void AssetDatabase::Parse(Source& source) {
    DuplicateKeys duplicates;
    try {
        source.json = Json::parse(source.text, std::ref(duplicates));
        source.parsed = true;
        for (const auto& [where, key] : duplicates.found)
            source.errors.push_back({source.display, where, "the key " + Quote(key) + " appears twice"});
    } catch (const Json::parse_error& e) {
        size_t line = 1, column = 1;
        for (size_t i = 0; i + 1 < e.byte && i < source.text.size(); ++i) {
            if (source.text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        // nlohmann's text is "[json.exception.parse_error.101] parse error at line 1, column 2: ..."
        if (auto colon = what.find(": ", what.find("parse error")); colon != std::string::npos)
            what = what.substr(colon + 2);
        source.errors.push_back({source.display, "/",
                                 "not valid JSON at line " + std::to_string(line) + ", column " +
                                     std::to_string(column) + ": " + what});
    } catch (const Json::exception& e) {
        // A number beyond a double's range: "[json.exception.out_of_range.406] number overflow
        // parsing '1e400'" names the number but not where it is.
        std::string what = e.what();
        if (auto bracket = what.find("] "); bracket != std::string::npos) what = what.substr(bracket + 2);
        std::string where;
        const size_t open = what.find('\''), close = what.rfind('\'');
        if (open != std::string::npos && close > open)
            if (const size_t at = source.text.find(what.substr(open + 1, close - open - 1));
                at != std::string::npos)
                where = " at line " +
                        std::to_string(1 + std::count(source.text.begin(), source.text.begin() + at, '\n'));
        source.errors.push_back({source.display, "/", "not valid JSON" + where + ": " + what});
    }
    std::string().swap(source.text);
}

bool AssetDatabase::ParseSource(Source& source) {
    Parse(source);
    _errors.insert(_errors.end(), std::make_move_iterator(source.errors.begin()),
                   std::make_move_iterator(source.errors.end()));
    source.errors.clear();
    return source.parsed;
}

void AssetDatabase::ParseSources(std::vector<Source>& sources) {
    // Below this much text a thread costs more than it saves.
    constexpr size_t MinBytesPerThread = 64 * 1024;
    size_t bytes = 0;
    for (const Source& s : sources)
        bytes += s.text.size();
    const size_t threads = std::min<size_t>({std::max(1u, std::thread::hardware_concurrency()),
                                             sources.size(), 1 + bytes / MinBytesPerThread, 8});
    if (threads <= 1) {
        for (Source& s : sources)
            ParseSource(s);
        return;
    }
    // Largest first, so that no thread is left with a big file at the end.
    std::vector<Source*> order;
    for (Source& s : sources)
        order.push_back(&s);
    std::sort(order.begin(), order.end(),
              [](const Source* a, const Source* b) { return a->text.size() > b->text.size(); });
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < order.size(); i = next++)
            Parse(*order[i]);
    };
    {
        std::vector<std::jthread> helpers;
        try {
            for (size_t i = 1; i < threads; ++i)
                helpers.emplace_back(work);
        } catch (const std::system_error&) {
            // No thread to spare: the ones running, or this one alone, read the rest.
        }
        work();
    }
    // The faults in file order, whichever thread found them.
    for (Source& s : sources) {
        _errors.insert(_errors.end(), std::make_move_iterator(s.errors.begin()),
                       std::make_move_iterator(s.errors.end()));
        s.errors.clear();
    }
}

} // namespace Platform::Content
