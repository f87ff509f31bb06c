// Instantiating a loaded template against parsing the same template's JSON text.
#include "RatioReporter.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentTypes.h"
#include "platform/content/FieldCodecs.h"
#include "platform/engine/Engine.h"

#include <string>

namespace {

using namespace Platform;

// The five component types here only hold data: they have no behaviour, just fields of different
// kinds (numbers, vectors, text, a list, references) for loading and instantiating to fill.
class Mover : public Component {
    BOWMAN_CONTENT(Mover);
    float _speed = 0;
    Vector3 _direction{};
    Ref<SceneObject> _target;
};
class Spinner : public Component {
    BOWMAN_CONTENT(Spinner);
    Vector3 _axis{};
    float _rate = 0;
    bool _local = false;
};
class Labeler : public Component {
    BOWMAN_CONTENT(Labeler);
    std::string _text;
    Color _color{};
};
class Counter : public Component {
    BOWMAN_CONTENT(Counter);
    int _start = 0;
    std::vector<int> _steps;
};
// Holds one reference to a component and one to an object; NodeJson points the first at the Mover
// on the same node and the second at the template's root.
class Linker : public Component {
    BOWMAN_CONTENT(Linker);
    Ref<Mover> _mover;
    Ref<SceneObject> _root;
};

// The strings are the keys NodeJson writes for this type, so a field renamed on one side has to be
// renamed on the other. The same holds for the four descriptions below.
void Mover::DescribeContent(TypeBuilder<Mover>& t) {
    t.Field("_speed", &Mover::_speed);
    t.Field("_direction", &Mover::_direction);
    t.Field("_target", &Mover::_target);
}
void Spinner::DescribeContent(TypeBuilder<Spinner>& t) {
    t.Field("_axis", &Spinner::_axis);
    t.Field("_rate", &Spinner::_rate);
    t.Field("_local", &Spinner::_local);
}
void Labeler::DescribeContent(TypeBuilder<Labeler>& t) {
    t.Field("_text", &Labeler::_text);
    t.Field("_color", &Labeler::_color);
}
void Counter::DescribeContent(TypeBuilder<Counter>& t) {
    t.Field("_start", &Counter::_start);
    t.Field("_steps", &Counter::_steps);
}
void Linker::DescribeContent(TypeBuilder<Linker>& t) {
    t.Field("_mover", &Linker::_mover);
    t.Field("_root", &Linker::_root);
}

// Counts the root as well, and is compared with the database's node count after loading.
constexpr int Objects = 2000;

// Name and path are pasted in unescaped, so neither may hold a quote or a backslash. The path runs
// from the root without naming it: "G0/O3" gives "#G0/O3:BenchMover", and the root's own empty
// path gives "#:BenchMover".
std::string NodeJson(const std::string& name, const std::string& path, const std::string& children) {
    return R"({"name": ")" + name + R"(", "position": [1, 2, 3], "components": [)" +
           R"({"type": "BenchMover", "_speed": 2.5, "_direction": [0, 0, 1], "_target": "#"},)" +
           R"({"type": "BenchSpinner", "_axis": [0, 1, 0], "_rate": 90, "_local": true},)" +
           R"({"type": "BenchLabeler", "_text": "label )" + name + R"(", "_color": [1, 0.5, 0.25, 1]},)" +
           R"({"type": "BenchCounter", "_start": 3, "_steps": [1, 2, 3, 4]},)" +
           R"({"type": "BenchLinker", "_mover": "#)" + path + R"(:BenchMover", "_root": "#"}])" +
           (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
}

// A root, groups of up to 50 objects under it: 2,000 objects with 5 components each.
std::string TemplateJson() {
    std::string groups;
    int count = 1;
    // The root is already counted, so 39 full groups reach 1 + 39 * 50 = 1951; the 40th group adds
    // itself and 48 children to stop at exactly 2000.
    for (int g = 0; count < Objects; ++g) {
        const std::string group = "G" + std::to_string(g);
        ++count;
        std::string children;
        for (int c = 0; c < 49 && count < Objects; ++c, ++count) {
            const std::string name = "O" + std::to_string(c);
            // Child names repeat from group to group, so the group's name is needed to make the
            // path unique.
            children += (children.empty() ? "" : ",") + NodeJson(name, group + "/" + name, "");
        }
        groups += (groups.empty() ? "" : ",") + NodeJson(group, group, children);
    }
    std::string root = NodeJson("Root", "", groups);
    // The root node is the template entry itself.
    return R"({"type": "Template", )" + root.substr(1);
}

// Built on the first call and kept, so both benchmarks work on the same text.
const std::string& Text() {
    static const std::string text = TemplateJson();
    return text;
}

void BM_ParseTemplateJson(benchmark::State& state) {
    for (auto _ : state) {
        // The parsed value is destroyed at the end of each pass with the timer running, so freeing
        // it counts too.
        Json j = Json::parse(Text());
        benchmark::DoNotOptimize(j);
    }
}
BENCHMARK(BM_ParseTemplateJson)->Unit(benchmark::kMillisecond);

void BM_InstantiateTemplate(benchmark::State& state) {
    Engine engine;
    Content::AssetDatabase db;
    // Loading stays outside the timed loop, and the count check keeps a partly loaded template
    // from passing as a fast one.
    if (!db.LoadText("bench.json", Text()) || db.nodeCount() != Objects) {
        state.SkipWithError("the benchmark template did not load");
        return;
    }
    Template* tmpl = db.FindTemplate("Root");
    for (auto _ : state) {
        SceneObject* copy = tmpl->Instantiate(engine.scene());
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        // Each copy is removed before the next is made, so the scene does not grow by 2,000
        // objects a pass; the pause keeps the removal out of the time.
        engine.scene().DestroyImmediate(*copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMillisecond);

// These names must equal the "type" strings in NodeJson, and BenchMover also the suffix of its
// "_mover" link.
void RegisterBenchTypes() {
    Platform::TypeRegistry::Register<Mover>("BenchMover");
    Platform::TypeRegistry::Register<Spinner>("BenchSpinner");
    Platform::TypeRegistry::Register<Labeler>("BenchLabeler");
    Platform::TypeRegistry::Register<Counter>("BenchCounter");
    Platform::TypeRegistry::Register<Linker>("BenchLinker");
}

} // namespace

int main(int argc, char** argv) {
    Platform::RegisterContentTypes();
    RegisterBenchTypes();
    // The types are registered by now, as loading the template looks them up by name. The limit
    // asks instantiating to take at most a tenth of the parse time: 4 ms against a 40 ms parse
    // just meets it.
    return BenchRatios::RunAndReport(
        argc, argv,
        {{"template_instantiate_vs_parse", "BM_InstantiateTemplate", "BM_ParseTemplateJson", "<=", 0.1}});
}
