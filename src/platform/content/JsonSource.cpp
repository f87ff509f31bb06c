#include "platform/content/AssetDatabaseInternal.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <system_error>
#include <thread>

namespace Platform::Content {
using namespace Detail;

namespace {
// Builds the document from the parser's events and names where a key repeats: JSON keeps only
// the last value, so a repeated key would silently lose content. Each key is checked as its
// object takes it, with no copy of the key and no set of its own.
class DomBuilder {
public:
    explicit DomBuilder(Json& root) : _root(root) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(Json::number_integer_t v) { return Put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(v); }
    bool number_float(Json::number_float_t v, const std::string&) { return Put(v); }
    bool string(std::string& v) { return Put(std::move(v)); }
    bool binary(Json::binary_t& v) { return Put(std::move(v)); }
    bool start_object(std::size_t) { return Open(Json::value_t::object); }
    bool start_array(std::size_t) { return Open(Json::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(std::string& k) {
        auto& object = _open.back().value->get_ref<Json::object_t&>();
        auto [it, added] = object.try_emplace(std::move(k));
        if (!added) {
            found.push_back({Pointer(), it->first});
            it->second = nullptr;
        }
        _open.back().key = &it->first;
        _next = &it->second;
        return true;
    }
    template <class Exception> bool parse_error(std::size_t, const std::string&, const Exception& e) {
        throw e;
    }

    std::vector<std::pair<std::string, std::string>> found; // (pointer of the object, key)

private:
    struct Frame {
        Json* value;
        const std::string* key = nullptr; // an object's latest key
    };
    Json* Place() {
        if (_open.empty()) return &_root;
        Json& top = *_open.back().value;
        if (top.is_array()) return &top.get_ref<Json::array_t&>().emplace_back();
        return _next;
    }
    template <class V> bool Put(V&& v) {
        *Place() = Json(std::forward<V>(v));
        return true;
    }
    bool Open(Json::value_t type) {
        Json* at = Place();
        *at = Json(type);
        _open.push_back({at});
        return true;
    }
    bool Close() {
        _open.pop_back();
        return true;
    }
    // The object holding the current key: each container's place in the one around it, which
    // is an array's last element or an object's latest key.
    std::string Pointer() const {
        std::string out;
        for (size_t i = 0; i + 1 < _open.size(); ++i) {
            const Json& v = *_open[i].value;
            out += "/" + (v.is_array() ? std::to_string(v.size() - 1) : JsonPointerToken(*_open[i].key));
        }
        return out.empty() ? "/" : out;
    }

    Json& _root;
    std::vector<Frame> _open;
    Json* _next = nullptr;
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

bool Detail::ParseRange(const std::string& text, size_t begin, size_t end, const std::string& display,
                        const std::string& prefix, Json& out, std::vector<ContentError>& errors) {
    try {
        DomBuilder dom(out);
        Json::sax_parse(text.begin() + static_cast<std::ptrdiff_t>(begin),
                        text.begin() + static_cast<std::ptrdiff_t>(end), &dom);
        for (const auto& [where, key] : dom.found)
            errors.push_back({display, prefix.empty() ? where : prefix + (where == "/" ? "" : where),
                              "the key " + Quote(key) + " appears twice"});
        return true;
    } catch (const Json::parse_error& e) {
        size_t line = 1, column = 1;
        for (size_t i = 0; i + 1 < begin + e.byte && i < end; ++i) {
            if (text[i] == '\n') {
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
        errors.push_back({display, "/",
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
            if (const size_t at = text.find(what.substr(open + 1, close - open - 1), begin);
                at != std::string::npos)
                where = " at line " + std::to_string(1 + std::count(text.begin(), text.begin() + at, '\n'));
        errors.push_back({display, "/", "not valid JSON" + where + ": " + what});
    }
    return false;
}

namespace {

// Finds where the values of a file lie without building them, so that a big template can wait
// for its first use. It judges only the brackets and strings: every part it hands out is parsed
// in full later, and any surprise sends the whole file to the full parser.
class Skim {
public:
    explicit Skim(const std::string& text) : _t(text) {}

    struct Entry {
        size_t begin, end;
        std::string type, name;
    };
    // The entries of a file that is exactly {"assets": [{...}, ...]}.
    std::optional<std::vector<Entry>> AssetList() {
        std::vector<Entry> entries;
        std::string key;
        if (!Take('{') || !PlainString(key) || key != "assets" || !Take(':') || !Take('['))
            return std::nullopt;
        if (!Peek(']')) {
            do {
                Entry e;
                Space();
                e.begin = _i;
                if (!EntryKeys(e)) return std::nullopt;
                e.end = _i;
                entries.push_back(std::move(e));
            } while (Take(','));
        }
        if (!Take(']') || !Take('}')) return std::nullopt;
        Space();
        if (_i != _t.size()) return std::nullopt;
        return entries;
    }

private:
    void Space() {
        while (_i < _t.size() && (_t[_i] == ' ' || _t[_i] == '\n' || _t[_i] == '\r' || _t[_i] == '\t'))
            ++_i;
    }
    bool Peek(char c) {
        Space();
        return _i < _t.size() && _t[_i] == c;
    }
    bool Take(char c) {
        if (!Peek(c)) return false;
        ++_i;
        return true;
    }
    bool String() {
        if (!Take('"')) return false;
        for (; _i < _t.size(); ++_i) {
            if (_t[_i] == '\\')
                ++_i;
            else if (_t[_i] == '"') {
                ++_i;
                return true;
            }
        }
        return false;
    }
    // A string without escapes, as the names of types and assets are.
    bool PlainString(std::string& out) {
        if (!Peek('"')) return false;
        const size_t begin = _i + 1;
        if (!String()) return false;
        out.assign(_t, begin, _i - 1 - begin);
        return out.find('\\') == std::string::npos;
    }
    bool Value() {
        Space();
        if (_i >= _t.size()) return false;
        const char c = _t[_i];
        if (c == '"') return String();
        if (c != '{' && c != '[') {
            const size_t begin = _i;
            while (_i < _t.size() && !std::strchr(",]} \n\r\t", _t[_i]))
                ++_i;
            return _i > begin;
        }
        std::vector<char> open;
        while (_i < _t.size()) {
            const char d = _t[_i];
            if (d == '"') {
                if (!String()) return false;
                continue;
            }
            if (d == '{' || d == '[') open.push_back(d == '{' ? '}' : ']');
            if (d == '}' || d == ']') {
                if (open.empty() || open.back() != d) return false;
                open.pop_back();
            }
            ++_i;
            if (open.empty()) return true;
        }
        return false;
    }
    // An entry object: its "type" and "name" at its top, the rest skipped.
    bool EntryKeys(Entry& e) {
        if (!Take('{')) return false;
        bool typeSeen = false, nameSeen = false;
        if (Take('}')) return true;
        do {
            std::string key;
            if (!PlainString(key) || !Take(':')) return false;
            const bool type = key == "type", name = key == "name";
            // A repeated key is for the full parser to name.
            if ((type && typeSeen) || (name && nameSeen)) return false;
            typeSeen |= type;
            nameSeen |= name;
            if ((type || name) && Peek('"')) {
                if (!PlainString(type ? e.type : e.name)) return false;
            } else if (!Value()) {
                return false;
            }
        } while (Take(','));
        return Take('}');
    }

    const std::string& _t;
    size_t _i = 0;
};

} // namespace

void AssetDatabase::Parse(Source& source) {
    if (source.skimTemplates) {
        // Templates wait, parsed when first built; the other assets are parsed now.
        if (auto entries = Skim(source.text).AssetList()) {
            Json list = Json::array();
            std::vector<ContentError> errors;
            bool whole = true;
            for (size_t i = 0; i < entries->size() && whole; ++i) {
                const Skim::Entry& e = (*entries)[i];
                if (e.type == "Template" && !e.name.empty()) {
                    list.push_back({{"type", e.type}, {"name", e.name}});
                    source.later.push_back({i, e.begin, e.end});
                } else {
                    list.emplace_back();
                    whole = ParseRange(source.text, e.begin, e.end, source.display,
                                       "/assets/" + std::to_string(i), list.back(), errors);
                }
            }
            if (whole) {
                source.json = {{"assets", std::move(list)}};
                source.errors = std::move(errors);
                source.parsed = true;
                if (source.later.empty()) std::string().swap(source.text);
                return;
            }
            // A broken entry: the full parser names the fault as it would have.
            source.later.clear();
        }
    }
    source.parsed =
        ParseRange(source.text, 0, source.text.size(), source.display, "", source.json, source.errors);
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
