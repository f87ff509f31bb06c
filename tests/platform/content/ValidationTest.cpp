/*
 * Feeds faulty JSON to an AssetDatabase and checks the reported errors by wording, path and order.
 * Cases() is a table of texts with their expected errors; the parameterised test loads BaseAssets
 * first and then a case's text into the same database, so a case can refer to assets already
 * there. Separate tests cover text that does not parse, what survives in a file with faults, and
 * faults in a scene. A load with errors returns false but keeps what it could read, which the last
 * two tests depend on.
 */
#include "TestTypes.h"
#include "platform/content/AssetDatabase.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

using namespace Platform;
using namespace ContentTest;
using Content::AssetDatabase;

namespace {

// Gives the cases one target of each sort: Base for references of the right type, Pattern for the
// wrong type, and Shell with its child Inner for paths into a template. It has to load without
// errors, or its own would mix with those of the case.
const char* BaseAssets = R"({"assets": [
    {"type": "TestSettings", "name": "Base"},
    {"type": "TextAsset", "name": "Pattern"},
    {"type": "Template", "name": "Shell", "children": [{"name": "Inner", "components": [{"type": "TestProbe"}]}]}]})";

struct BadCase {
    const char* name;
    // Either one asset or a list under "assets". Error paths follow the form: a single asset's
    // fields start at "/", those in a list at "/assets/0" and so on.
    std::string text;
    std::vector<std::string> errors; // each after "content/bad.json: "
};

// Wraps node keys into a template that is the whole file, so the template is the root node and its
// error paths start at "/components" or "/children". The inner text goes in after a comma, so it
// must hold at least one key.
std::string Node(const std::string& inner) {
    return R"({"type": "Template", "name": "T", )" + inner + "}";
}

// Expected errors are listed in the order they are reported. Within one object that is the
// alphabetical order of its keys, not their order in the text: UnknownEnumValue writes "mode"
// before "entries", yet the fault in entries comes first. Stages of loading come before that
// order: an unknown key beside the asset list is reported ahead of faults in the assets, and a bad
// layer ahead of component fields.
std::vector<BadCase> Cases() {
    // OutOfRange uses 3000000000, a valid JSON integer above the 2147483647 that a 32-bit int can
    // hold. InstanceCycle is reported once, at the link that closes the circle: starting from A,
    // the path goes through B to C, and C's child naming A again is at /assets/2/children/0. A
    // case with several faults shows that the loader carries on after the first one.
    return {
        {"UnknownAssetType", R"({"type": "Nope", "name": "X"})", {"/type: unknown type \"Nope\""}},
        {"ComponentAsAsset",
         R"({"type": "TestProbe", "name": "X"})",
         {"/type: \"TestProbe\" is not an asset type"}},
        {"NoName", R"({"type": "TestSettings"})", {"/: an asset needs a \"name\" string"}},
        {"UnknownField",
         R"({"type": "TestSettings", "name": "X", "levle": 2})",
         {"/levle: unknown field \"levle\" on TestSettings"}},
        {"WrongKind",
         R"({"type": "TestSettings", "name": "X", "level": "three", "speed": true, "title": 4})",
         {"/level: expected an integer, found \"three\"", "/speed: expected a number, found true",
          "/title: expected a string, found 4"}},
        {"OutOfRange",
         R"({"type": "TestSettings", "name": "X", "level": 3000000000})",
         {"/level: the integer 3000000000 is out of range"}},
        {"MissingAsset",
         R"({"type": "TestSettings", "name": "X", "next": "@Missing"})",
         {"/next: unknown asset \"@Missing\""}},
        {"WrongAssetType",
         R"({"type": "TestSettings", "name": "X", "next": "@Pattern"})",
         {"/next: \"@Pattern\" is a TextAsset, expected a TestSettings"}},
        {"NotAReference",
         R"({"type": "TestSettings", "name": "X", "next": "Base"})",
         {"/next: expected a reference (\"@Name\" or \"#path\"), found \"Base\""}},
        {"TreeReferenceOutsideTree",
         R"({"type": "TestSettings", "name": "X", "next": "#Foo"})",
         {"/next: \"#Foo\": \"#\" references work only inside a template or a scene"}},
        {"DuplicateOfLoadedAsset",
         R"({"assets": [{"type": "TestSettings", "name": "Base"}]})",
         {"/assets/0/name: duplicate asset name \"Base\" (loaded before)"}},
        {"DuplicateInFile",
         R"({"assets": [{"type": "TestSettings", "name": "Y"}, {"type": "TextAsset", "name": "Y"}]})",
         {"/assets/1/name: duplicate asset name \"Y\" (first at content/bad.json /assets/0)"}},
        {"FileLeavesContent",
         R"({"type": "TextAsset", "name": "X", "file": "../secret.txt"})",
         {"/file: the file path \"../secret.txt\" leaves the content directory"}},
        {"AbsoluteFile",
         R"({"type": "TextAsset", "name": "X", "file": "/etc/passwd"})",
         {"/file: the file path \"/etc/passwd\" must be relative to the content directory"}},
        {"BadPath",
         Node(R"("components": [{"type": "TestHealth", "_body": "#Nope/Deeper"}])"),
         {"/components/0/_body: no object at \"#Nope/Deeper\""}},
        {"WrongComponentType",
         Node(R"("children": [{"name": "C", "components": [{"type": "TestHealth"}]}],
                 "components": [{"type": "TestHealth", "_probe": "#C:TestHealth"}, {"type": "TestHealth", "_probe": "#C"}])"),
         {"/components/0/_probe: \"#C:TestHealth\" is a TestHealth, expected a TestProbe",
          "/components/1/_probe: \"#C\": the object has no TestProbe"}},
        {"ComponentWhereObjectExpected",
         Node(R"("components": [{"type": "TestHealth", "_body": "#:TestHealth"}])"),
         {"/components/0/_body: expected a reference to a scene object, found the component "
          "\"#:TestHealth\""}},
        {"IntoTemplateMissing",
         R"({"type": "TestSettings", "name": "X", "prefab": "@Shell/Outer"})",
         {"/prefab: no object \"Outer\" in the template \"@Shell\""}},
        {"IntoNonTemplate",
         R"({"type": "TestSettings", "name": "X", "prefab": "@Base/Inner"})",
         {"/prefab: \"@Base/Inner\": only a template's objects can be reached into, and \"@Base\" is a "
          "TestSettings"}},
        {"UnknownComponentType",
         Node(R"("children": [{"components": [{"type": "Nope"}, {"noType": 1}]}])"),
         {"/children/0/components/0/type: unknown type \"Nope\"",
          "/children/0/components/1: a component needs a \"type\" string"}},
        {"AssetAsComponent",
         Node(R"("components": [{"type": "TestSettings"}])"),
         {"/components/0/type: \"TestSettings\" is not a component type"}},
        {"AbstractComponent",
         Node(R"("components": [{"type": "TestDamageable"}])"),
         {"/components/0/type: \"TestDamageable\" is abstract"}},
        {"UnknownNodeKey",
         Node(R"("colour": 1, "children": [{"name": 3, "active": "yes"}])"),
         {"/children/0/active: expected true or false, found \"yes\"",
          "/children/0/name: expected a string, found 3", "/colour: unknown key \"colour\" on a node"}},
        {"BadPose",
         Node(R"("position": [1, 2], "rotation": [0, "a", 0], "scale": "big")"),
         {"/position: expected an array of 3 numbers, found [1,2]",
          "/rotation: expected an array of 3 angles in degrees, found [0,\"a\",0]",
          "/scale: expected an array of 3 numbers, found \"big\""}},
        {"BadLayers",
         Node(R"("layer": "Nope", "components": [{"type": "TestProbe", "mask": ["Water", "Nope", 3]}])"),
         // Node keys are read as the tree is built, component fields once it is complete.
         {"/layer: unknown layer \"Nope\"", "/components/0/mask/1: unknown layer \"Nope\"",
          "/components/0/mask/2: expected a layer name, found 3"}},
        {"UnknownEnumValue",
         Node(R"("components": [{"type": "TestProbe", "mode": "Fly", "entries": [{"mode": true}]}])"),
         {"/components/0/entries/0/mode: expected a name or an integer, found true",
          "/components/0/mode: unknown value \"Fly\", expected one of Walk, Run"}},
        {"UnknownRecordField",
         Node(R"("components": [{"type": "TestProbe", "entry": {"weigth": 1}, "entries": {}}])"),
         {"/components/0/entries: expected a list, found an object",
          "/components/0/entry/weigth: unknown field \"weigth\" on TestEntry"}},
        {"MissingTemplate",
         Node(R"("children": [{"template": "@Nope"}, {"template": "@Base"}, {"template": "Shell"}])"),
         {"/children/0/template: unknown asset \"@Nope\"",
          "/children/1/template: \"@Base\" is a TestSettings, expected a Template",
          "/children/2/template: expected a template reference (\"@Name\"), found \"Shell\""}},
        {"BadOverrides",
         Node(
             R"("children": [{"template": "@Shell", "overrides": {"Outer": {}, "Inner": {"template": "@Shell"}}},
                              {"name": "Plain", "overrides": {}}])"),
         {"/children/0/overrides/Inner: an override changes an object; it cannot place an instance or hold "
          "overrides",
          "/children/0/overrides/Outer: no object \"Outer\" in the instance",
          "/children/1/overrides: \"overrides\" apply only to a template instance"}},
        {"InstanceCycle",
         R"({"assets": [{"type": "Template", "name": "A", "children": [{"template": "@B"}]},
                        {"type": "Template", "name": "B", "children": [{"template": "@C"}]},
                        {"type": "Template", "name": "C", "children": [{"template": "@A"}]}]})",
         {"/assets/2/children/0/template: template instance cycle: \"@A\" -> \"@B\" -> \"@C\" -> \"@A\""}},
        {"RootInstance",
         Node(R"("template": "@Shell")"),
         {"/template: a template's root cannot itself be an instance; place the instance as a child"}},
        {"RepeatedKey",
         R"({"assets": [{"type": "TestSettings", "name": "X", "level": 1, "level": 2},
                        {"type": "Template", "name": "T", "children": [{}, {"name": "a", "name": "b"}]}]})",
         {"/assets/0: the key \"level\" appears twice",
          "/assets/1/children/1: the key \"name\" appears twice"}},
        {"NotAnAssetFile",
         R"([1, 2])",
         {"/: expected {\"assets\": [...]} or one asset with a \"type\", found [1,2]"}},
        {"AssetListKinds",
         R"({"assets": [3], "other": 1})",
         {"/other: unknown key \"other\" in an asset file",
          "/assets/0: expected an asset (an object), found 3"}},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadCase.
// It makes a failing case show its name instead of the raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class Validation : public ::testing::TestWithParam<BadCase> {};

} // namespace

TEST_P(Validation, ReportsEachFaultWithFileAndPath) {
    const BadCase& c = GetParam();
    AssetDatabase db;
    // The streamed message is built only when the assertion fails, so front() is not called on the
    // empty list that a good load leaves.
    ASSERT_TRUE(db.LoadText("content/base.json", BaseAssets)) << db.errors().front().ToString();
    // Goes into the same database as the base text. Its error list is then expected to hold the
    // faults of this text alone.
    EXPECT_FALSE(db.LoadText("content/bad.json", c.text));
    std::vector<std::string> got;
    for (const auto& e : db.errors())
        got.push_back(e.ToString());
    std::vector<std::string> expected;
    for (const auto& e : c.errors)
        expected.push_back("content/bad.json: " + e);
    // Comparing whole lists catches a missing error, an extra one and a changed order alike.
    EXPECT_EQ(got, expected);
}

// The last argument turns a case's name into part of the test's name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Content, Validation, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Validation, ParseErrorsGiveTheirPlace) {
    const std::pair<const char*, const char*> cases[] = {
        {"{\n  \"type\": \"TestSettings\",\n  \"name\": \n}", "not valid JSON at line 4, column 1: "},
        // Beyond a double's range, which the parser reports as another kind of error.
        {"{\n  \"type\": \"TestSettings\",\n  \"speed\": -1e400\n}",
         "not valid JSON at line 3: number overflow parsing '-1e400'"},
    };
    for (const auto& [text, reason] : cases) {
        AssetDatabase db;
        EXPECT_FALSE(db.LoadText("content/bad.json", text));
        ASSERT_EQ(db.errors().size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // check. In the first case the parser's own wording after the colon is left open. The path
        // is "/", since nothing inside the document could be read.
        EXPECT_EQ(db.errors()[0].ToString().rfind(std::string("content/bad.json: /: ") + reason, 0), 0u)
            << db.errors()[0].ToString();
    }
}

// A bad value costs one field and a bad type costs one asset; neither takes the rest of the file
// with it.
TEST(Validation, FaultyValuesFallBackAndTheRestLoads) {
    AssetDatabase db;
    // A refers to B, which comes later and after the faulty entry, so the reference has to survive
    // the asset that is dropped between them.
    EXPECT_FALSE(db.LoadText("content/bad.json", R"({"assets": [
        {"type": "TestSettings", "name": "A", "level": "x", "speed": 2, "next": "@B"},
        {"type": "Nope", "name": "Lost"},
        {"type": "TestSettings", "name": "B", "level": 6}]})"));
    // One for A's level and one for the type "Nope".
    EXPECT_EQ(db.errors().size(), 2u);
    auto* a = db.Find<Settings>("A");
    ASSERT_NE(a, nullptr);
    // The default from the class, since "x" is not an integer; speed and next of the same asset
    // are still read.
    EXPECT_EQ(a->level, 0);
    EXPECT_FLOAT_EQ(a->speed, 2.0f);
    EXPECT_EQ(a->next.Get(), db.Find("B"));
    // A is enabled in spite of its fault, and by then B's level has been read.
    EXPECT_EQ(a->nextLevelWhenEnabled, 6);
    EXPECT_EQ(db.Find("Lost"), nullptr);
}

// A scene file has a list of root objects where a template has one root, so "#" alone has nothing
// to stand for, while "#B:TestProbe" starts at the root object B.
TEST(Validation, SceneFaults) {
    Scene scene;
    AssetDatabase db;
    ASSERT_TRUE(db.LoadText("content/base.json", BaseAssets));
    EXPECT_FALSE(db.LoadSceneText("content/scene.json", R"({"objects": [
        {"name": "A", "components": [{"type": "TestProbe", "object": "#", "component": "#B:TestProbe"}]},
        {"name": "B"}], "lights": 1})",
                                  scene));
    std::vector<std::string> got;
    for (const auto& e : db.errors())
        got.push_back(e.ToString());
    // The unknown key of the file comes first, then the component's fields by name: "component"
    // before "object", although the text has them the other way round.
    EXPECT_EQ(
        got,
        (std::vector<std::string>{
            "content/scene.json: /lights: unknown key \"lights\" in a scene file",
            "content/scene.json: /objects/0/components/0/component: \"#B:TestProbe\": the object has no "
            "TestProbe",
            "content/scene.json: /objects/0/components/0/object: \"#\": a scene has no single root; start "
            "the path with a root object's name",
        }));
    EXPECT_NE(scene.Find("B"), nullptr); // the rest is live
}
