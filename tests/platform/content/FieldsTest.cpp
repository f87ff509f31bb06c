/*
 * Loads one field at a time into a probe component from JSON, writes the component back and
 * compares the result with the expected JSON. Each table row supplies the field, its input and its
 * written form, and the parameterized test wraps the input in a small template with one child for
 * references to point at. A separate test checks that text assets take their text from a file or
 * from the JSON itself.
 */
#include "TestTypes.h"
#include "platform/content/AssetDatabase.h"

#include <gtest/gtest.h>

using namespace Platform;
using namespace ContentTest;
using Content::AssetDatabase;

namespace {

// Loaded before each case so that the "@" references in the table, including the path to a child
// inside a template, have something to resolve to.
const char* BaseAssets = R"({"assets": [
    {"type": "TestSettings", "name": "Base", "level": 4},
    {"type": "TextAsset", "name": "Pattern", "text": "tap tap"},
    {"type": "Template", "name": "Shell", "children": [{"name": "Inner", "components": [{"type": "TestProbe"}]}]}]})";

// Numbers are compared before types, so an integer 1 equals 1.0, and with a tolerance for values
// that pass through floats or rotations. For objects the equal sizes checked first make it enough
// to look up the keys of one side.
bool Near(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) return std::abs(a.get<double>() - b.get<double>()) < 1e-4;
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!Near(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !Near(it.value(), b[it.key()])) return false;
        return true;
    }
    return a == b;
}

// Both values are raw JSON text, pasted in or parsed as they stand, so strings need their own
// quotes.
struct FieldCase {
    const char* field;
    const char* value;   // as written in content
    const char* written; // as written back
};

class FieldKinds : public ::testing::TestWithParam<FieldCase> {};

} // namespace

// Each kind is read from content and written back; references are written relative to the tree.
TEST_P(FieldKinds, RoundTrip) {
    const FieldCase& c = GetParam();
    AssetDatabase db;
    ASSERT_TRUE(db.LoadText("base.json", BaseAssets));
    const std::string text =
        std::string(R"({"type": "Template", "name": "T", "components": [{"type": "TestProbe", ")") + c.field +
        "\": " + c.value + R"(}], "children": [{"name": "Child", "components": [{"type": "TestProbe"}]}]})";
    ASSERT_TRUE(db.LoadText("case.json", text)) << db.errors().front().ToString();
    SceneObject* root = db.FindTemplate("T")->root();
    // The root is passed so that references inside the tree come out as "#" paths from it, and the
    // database so that assets come out as "@" names.
    const Json written = AssetDatabase::WriteFields(*root->GetComponent<Probe>(), root, &db);
    const Json expected = Json::parse(c.written);
    EXPECT_TRUE(Near(written[c.field], expected)) << written[c.field].dump() << " != " << expected.dump();
}

// Where the two texts differ, the second is the one standard form: a colour without alpha gains 1,
// the mask 17 has bits 0 and 4 set and becomes two layer names, and a bare "#Child" gains its
// component type. List entries are written in full, with 0, "Walk" and null for what was left out.
INSTANTIATE_TEST_SUITE_P(
    Content, FieldKinds,
    ::testing::Values(
        FieldCase{"b", "true", "true"}, FieldCase{"i", "-42", "-42"}, FieldCase{"i", "3.0", "3"},
        FieldCase{"f", "1.5", "1.5"}, FieldCase{"d", "0.125", "0.125"}, FieldCase{"s", R"("hi")", R"("hi")"},
        FieldCase{"v2", "[1, 2]", "[1, 2]"}, FieldCase{"v3", R"({"x": 1, "y": 2, "z": 3})", "[1, 2, 3]"},
        FieldCase{"v4", "[1, 2, 3, 4]", "[1, 2, 3, 4]"}, FieldCase{"color", "[1, 0, 0]", "[1, 0, 0, 1]"},
        FieldCase{"color", R"("#FF000000")", "[1, 0, 0, 0]"},
        FieldCase{"color", R"({"r": 0, "g": 1, "b": 0, "a": 0.5})", "[0, 1, 0, 0.5]"},
        FieldCase{"q", "[0, 90, 0]", "[0, 90, 0]"}, FieldCase{"mode", R"("Run")", R"("Run")"},
        FieldCase{"mode", "1", R"("Run")"},
        FieldCase{"mask", R"(["Default", "Water"])", R"(["Default", "Water"])"},
        FieldCase{"mask", R"("Water")", R"(["Water"])"}, FieldCase{"mask", "17", R"(["Default", "Water"])"},
        FieldCase{"asset", R"("@Base")", R"("@Base")"}, FieldCase{"text", R"("@Pattern")", R"("@Pattern")"},
        FieldCase{"object", R"("#Child")", R"("#Child")"}, FieldCase{"object", R"("#")", R"("#")"},
        FieldCase{"object", "null", "null"}, FieldCase{"object", R"("@Shell")", R"("@Shell")"},
        FieldCase{"object", R"("@Shell/Inner")", R"("@Shell/Inner")"},
        FieldCase{"component", R"("@Shell/Inner:TestProbe")", R"("@Shell/Inner:TestProbe")"},
        FieldCase{"component", R"("#Child:TestProbe")", R"("#Child:TestProbe")"},
        FieldCase{"component", R"("#Child")", R"("#Child:TestProbe")"},
        FieldCase{"ints", "[1, 2, 3]", "[1, 2, 3]"}, FieldCase{"strings", R"(["a", "b"])", R"(["a", "b"])"},
        FieldCase{"objects", R"(["#", "#Child", null])", R"(["#", "#Child", null])"},
        FieldCase{"entry", R"({"weight": 2, "mode": "Run", "settings": "@Base", "target": "#Child"})",
                  R"({"weight": 2, "mode": "Run", "settings": "@Base", "target": "#Child"})"},
        FieldCase{"entries", R"([{"weight": 1}, {"mode": "Run"}])",
                  R"([{"weight": 1, "mode": "Walk", "settings": null, "target": null},
                      {"weight": 0, "mode": "Run", "settings": null, "target": null}])"}));

TEST(FieldKinds, TextAssetsReadTheirFileOrInlineText) {
    AssetDatabase db;
    ASSERT_TRUE(db.Load(std::string(BOWMAN_TEST_CONTENT_DIR) + "/loader"));
    ASSERT_TRUE(db.LoadText("base.json", BaseAssets));
    // Text read from a file keeps its final newline, while inline text is kept exactly as written.
    EXPECT_EQ(db.Find<TextAsset>("HeavyPattern")->text(), "pulse heavy\n");
    EXPECT_EQ(db.Find<TextAsset>("Pattern")->text(), "tap tap");
}
