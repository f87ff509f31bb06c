/*
 * Loads content directories and JSON text through an AssetDatabase and checks the assets,
 * templates, scenes and errors that come out. The Loader fixture loads one valid directory before
 * each of its tests; the other suites make their own database or call CheckContent, some of them
 * on files they write to a temporary directory. Messages and Dump turn errors and object trees
 * into plain values, so two databases can be compared with one EXPECT_EQ. Health::hooks and
 * Settings::disables are static and outlive a test, so they are reset before a test reads them.
 */
#include "TestTypes.h"
#include "platform/content/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/log/EngineLog.h"

#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Platform;
using namespace ContentTest;
using Content::AssetDatabase;

namespace {

// The names, counts and values expected by the tests that use this directory mirror its files, so
// an edit to one of them usually means new numbers here.
const std::string LoaderDir = std::string(BOWMAN_TEST_CONTENT_DIR) + "/loader";

// The path is relative to o, with "/" between names, as in "Enemies/Enemy A". A null o and a path
// that leads nowhere both give null, so a lookup can follow another without a check between them;
// code that dereferences the result needs the object to exist.
SceneObject* Child(SceneObject* o, std::string_view path) {
    Transform* t = o ? o->transform().Find(path) : nullptr;
    return t ? &t->sceneObject() : nullptr;
}

// As strings, the errors compare as one list, order included, and can be streamed into a failure
// message.
std::vector<std::string> Messages(const AssetDatabase& db) {
    std::vector<std::string> out;
    for (const auto& e : db.errors())
        out.push_back(e.ToString());
    return out;
}

// Every object of a tree with its pose and its components' fields as content would write them.
Json Dump(const SceneObject& root, const AssetDatabase& db) {
    // The result is a flat list in visiting order, one entry per object.
    Json out = Json::array();
    root.VisitTree(true, [&](const SceneObject& o) {
        Json components = Json::array();
        // Trees from two databases hold different pointers, so references must be written as
        // content text to compare equal. The root and the database are passed for naming what a
        // reference points at.
        for (const auto& c : o.components())
            components.push_back(AssetDatabase::WriteFields(*c, &root, &db));
        // Only the local position stands for the pose, so a difference in rotation or scale does
        // not show in a comparison.
        const Vector3 p = o.transform().localPosition();
        out.push_back({{"name", o.name()},
                       {"active", o.activeSelf()},
                       {"position", {p.x, p.y, p.z}},
                       {"components", components}});
        return true;
    });
    return out;
}

// GoogleTest makes a new fixture object for each test, so no test sees objects or assets that
// another one created or unloaded.
class Loader : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before the load, not after it, so that a hook run by loading itself would show
        // up in the tests that check the list.
        Health::hooks.clear();
        // A fatal failure in SetUp keeps the test body from running, so the tests can take a
        // loaded database for granted.
        ASSERT_TRUE(db.Load(LoaderDir)) << ::testing::PrintToString(Messages(db));
    }
    // Declared before db, so it is constructed first and destroyed last.
    Engine engine;
    AssetDatabase db;
};

} // namespace

// Easy and Hard name each other, so whichever is read first refers to an asset that does not exist
// yet. No file order could satisfy both; references have to be resolved after all assets are read.
TEST_F(Loader, ResolvesReferencesAcrossFilesBeforeEnablingAnyAsset) {
    auto* easy = db.Find<Settings>("Easy");
    auto* hard = db.Find<Settings>("Hard");
    ASSERT_TRUE(easy && hard);
    EXPECT_EQ(easy->next.Get(), hard);
    EXPECT_EQ(hard->next.Get(), easy);
    // Each saw the other's fields already read when it was enabled, whatever the file order.
    EXPECT_EQ(easy->nextLevelWhenEnabled, 3);
    // The field starts at -1 and OnEnable copies next->level into it, so Easy ends up with Hard's
    // level 3 and Hard with Easy's level 1. A 0 would mean the other's fields were still at their
    // defaults.
    EXPECT_EQ(hard->nextLevelWhenEnabled, 1);
    EXPECT_EQ(easy->enables, 1);
    EXPECT_FLOAT_EQ(easy->speed, 2.5f);
    EXPECT_EQ(easy->title, "easy");
    ASSERT_TRUE(easy->pattern);
    EXPECT_EQ(easy->pattern->text(), "pulse heavy\n");
    // A ContentPath keeps the text as content wrote it in relative and a path that can be opened
    // in full.
    EXPECT_EQ(easy->sound.relative, "sounds/beep.txt");
    EXPECT_TRUE(std::filesystem::exists(easy->sound.full));
    ASSERT_NE(db.FindTemplate("Enemy"), nullptr);
    EXPECT_EQ(easy->prefab.Get(), db.FindTemplate("Enemy")->root());
    EXPECT_EQ(Layers::NameToLayer("Target"), 8);

    // Templates count as assets too: Easy, Hard, the text behind pattern, Enemy and Level01 make
    // 5. In the node count below, a placed copy adds all of its objects, so two Enemy copies add 3
    // + 3 and the sum is 13.
    EXPECT_EQ(db.assetCount(), 5u);
    EXPECT_EQ(db.templateCount(), 2u);
    // Enemy: 3 objects. Level01: root, Enemies, two Enemy copies, Hat, Spawner.
    EXPECT_EQ(db.nodeCount(), 3u + 1 + 1 + 3 + 3 + 1 + 1);
    EXPECT_EQ(db.firstScene(), "scenes/main.json");
}

// A template's objects have resolved fields like live ones, but belong to no scene: no hook has
// run, the root is not active in a hierarchy and the engine's scene stays empty.
TEST_F(Loader, TemplatesAreNeverLiveAndKeepTheirValues) {
    SceneObject* enemy = db.FindTemplate("Enemy")->root();
    EXPECT_TRUE(Health::hooks.empty());
    EXPECT_FALSE(enemy->activeInHierarchy());
    EXPECT_EQ(enemy->tag(), "Target");
    EXPECT_EQ(enemy->layer(), 8);
    auto* health = enemy->GetComponent<Health>();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->_health, 3);
    // References within the template point at the template's own objects. These are the pointers a
    // copy has to remap, including the one from Body back up to the root.
    EXPECT_EQ(health->_body.Get(), Child(enemy, "Body"));
    EXPECT_EQ(health->_probe.Get(), Child(enemy, "Body")->GetComponent<Probe>());
    EXPECT_EQ(Child(enemy, "Body")->GetComponent<Probe>()->object.Get(), enemy);
    EXPECT_EQ(engine.scene().objectCount(), 0u);
}

// Level01 places Enemy twice: Enemy A nearly as the template has it, Enemy B with changed fields
// and an added child. Checking the two side by side shows that a change to one copy reaches
// neither the other nor the template.
TEST_F(Loader, InstantiatesTemplatesWithOverridesAndInnerReferencesRemapped) {
    Template* level = db.FindTemplate("Level01");
    SceneObject* live = level->Instantiate(engine.scene());
    ASSERT_NE(live, nullptr);
    SceneObject* a = Child(live, "Enemies/Enemy A");
    SceneObject* b = Child(live, "Enemies/Enemy B");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform().localPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(b->transform().localPosition(), Vector3(-1, 0, 5));
    // The angle is read back from a rotation, so it is compared with a tolerance instead of
    // exactly.
    EXPECT_NEAR(b->transform().localEulerAngles().y, 90.0f, 1e-3f);

    auto* ha = a->GetComponent<Health>();
    auto* hb = b->GetComponent<Health>();
    ASSERT_TRUE(ha && hb);
    EXPECT_EQ(b->GetComponents<Health>().size(), 1u); // the entry changed the copy's Health, added none
    // 3 is the value the Enemy template gives; 5 comes from Enemy B's own entry in Level01.
    EXPECT_EQ(ha->_health, 3);
    EXPECT_EQ(hb->_health, 5);
    // References inside each copy point at that copy's own objects; assets stay shared.
    EXPECT_EQ(ha->_body.Get(), Child(a, "Body"));
    EXPECT_EQ(hb->_body.Get(), Child(b, "Body"));
    EXPECT_EQ(hb->_probe.Get(), Child(b, "Body")->GetComponent<Probe>());
    EXPECT_EQ(hb->_settings.Get(), db.Find("Easy"));
    EXPECT_EQ(Child(b, "Body")->GetComponent<Probe>()->object.Get(), b);
    EXPECT_EQ(Child(b, "Body")->GetComponent<Probe>()->asset.Get(), db.Find("Hard"));

    // The entry for B reaches two levels down, to Body/Gun. It turns the object off, sets i to 9
    // and points object at Enemy A, outside B's own copy but inside the level, so that reference
    // must follow to the live A.
    SceneObject* gun = Child(b, "Body/Gun");
    EXPECT_FALSE(gun->activeSelf());
    EXPECT_EQ(gun->GetComponent<Probe>()->i, 9);
    EXPECT_EQ(gun->GetComponent<Probe>()->object.Get(), a);
    // A's gun still has the template's 1, so the 9 set through B did not leak.
    EXPECT_EQ(Child(a, "Body/Gun")->GetComponent<Probe>()->i, 1);
    // Hat is a child that Level01 adds to B alone; the Enemy template has none.
    EXPECT_NE(Child(b, "Hat"), nullptr);
    EXPECT_EQ(Child(a, "Hat"), nullptr);

    // Spawner sits beside the two copies and refers into both. After Instantiate its references
    // must lead to the live Body objects, not to those in the Level01 template.
    auto* spawner = Child(live, "Spawner")->GetComponent<Probe>();
    EXPECT_EQ(spawner->object.Get(), Child(b, "Body"));
    EXPECT_EQ(spawner->component.Get(), Child(a, "Body")->GetComponent<Probe>());
    // References inside a list of records are resolved like those in plain fields.
    ASSERT_EQ(spawner->entries.size(), 1u);
    EXPECT_FLOAT_EQ(spawner->entries[0].weight, 0.5f);
    EXPECT_EQ(spawner->entries[0].mode, Mode::Run);
    EXPECT_EQ(spawner->entries[0].settings.Get(), db.Find("Hard"));
    // A reference to a template outside the copied tree stays on the template.
    EXPECT_EQ(spawner->entries[0].target.Get(), db.FindTemplate("Enemy")->root());

    // Hooks ran once the whole copy was built, parents before children, one copy after the other.
    EXPECT_EQ(Health::hooks, (std::vector<std::string>{"Awake Enemy A", "OnEnable Enemy A", "Awake Enemy B",
                                                       "OnEnable Enemy B"}));
    EXPECT_TRUE(ha->bodyReadyOnAwake);
    EXPECT_TRUE(hb->bodyReadyOnAwake);
    // The template itself is untouched.
    EXPECT_EQ(Child(level->root(), "Enemies/Enemy B")->GetComponent<Health>()->_body.Get(),
              Child(level->root(), "Enemies/Enemy B/Body"));
}

// LoadScene creates its objects directly in the scene it is given, so their hooks run, unlike
// those of templates.
TEST_F(Loader, LoadsTheFirstSceneLiveAndUnloadDisablesAssets) {
    ASSERT_TRUE(db.LoadScene(db.firstScene(), engine.scene())) << ::testing::PrintToString(Messages(db));
    SceneObject* systems = engine.scene().Find("Systems");
    SceneObject* player = engine.scene().Find("Player");
    ASSERT_TRUE(systems && player);
    auto* probe = systems->GetComponent<Probe>();
    EXPECT_EQ(probe->object.Get(), Child(player, "Body"));
    EXPECT_EQ(probe->asset.Get(), db.Find("Easy"));
    // SetUp cleared the list and templates add nothing to it, so these two lines come from the
    // scene's one Health, on the Enemy copy named Player.
    EXPECT_EQ(Health::hooks, (std::vector<std::string>{"Awake Player", "OnEnable Player"}));
    EXPECT_TRUE(player->GetComponent<Health>()->bodyReadyOnAwake);

    // The counter is shared by every Settings in the process, so it is set to 0 right before the
    // call it measures. The 2 expected below is one call each for Easy and Hard.
    Settings::disables = 0;
    db.Unload();
    EXPECT_EQ(Settings::disables, 2);
    EXPECT_FALSE(probe->asset); // live references to unloaded assets read as empty
    EXPECT_EQ(db.Find("Easy"), nullptr);
}

// No fixture and no Engine are involved, so the test clears the hook list itself.
TEST(CheckContent, SummarisesValidContentWithoutRunningHooks) {
    Health::hooks.clear();
    Content::CheckResult r = Content::CheckContent(LoaderDir);
    EXPECT_TRUE(r.ok());
    // The templates' 13 objects and the scene's Systems and Player (an Enemy copy of 3).
    EXPECT_EQ(r.Summary(), "content ok: 5 assets, 2 templates, 17 nodes, 1 scene");
    EXPECT_TRUE(Health::hooks.empty());
}

TEST(CheckContent, ChecksEverySceneItIsGiven) {
    Content::CheckResult r = Content::CheckContent(LoaderDir, {"scenes/main.json", "scenes/missing.json"});
    // A scene that cannot be found still counts as checked: two are given, one fails, and scenes
    // is 2.
    EXPECT_EQ(r.scenes, 2u);
    ASSERT_EQ(r.errors.size(), 1u);
    // Looks just for the file name, so the rest of the message may change without breaking the
    // test.
    EXPECT_NE(r.errors[0].ToString().find("missing.json"), std::string::npos) << r.errors[0].ToString();
}

TEST(CheckContent, ReportsEveryFaultWithFileAndPath) {
    const std::string dir = std::string(BOWMAN_TEST_CONTENT_DIR) + "/broken";
    Content::CheckResult r = Content::CheckContent(dir);
    std::vector<std::string> got;
    for (const auto& e : r.errors)
        got.push_back(e.ToString());
    // An error starts with the path of its file as the loader built it, so the expected text is
    // built from the same directory string.
    const std::string game = dir + "/game.json";
    // The list is compared whole, so order matters: game.json's own faults first, then those
    // inside the files it names. One fault does not stop the check. Indexes count from 0, so
    // /children/4/components/2 is the third component of the fifth child.
    EXPECT_EQ(
        got, (std::vector<std::string>{
                 game + ": /assets/0: no file \"missing.json\" in the content directory",
                 game + ": /assets/1: the file path \"../loader/settings.json\" leaves the content directory",
                 game + ": /extra: unknown key \"extra\" in game.json",
                 game + ": /scene: no file \"scenes/none.json\" in the content directory",
                 dir + "/levels/level03.json: /children/4/components/2/_health: expected an integer, found "
                       "\"three\"",
             }));
    EXPECT_EQ(r.Summary(), "content has 5 errors");
}

// A component counts as used when the scene holds it or a template that something reaches holds it.
TEST(CheckContent, CountsTheComponentsOfWhatTheContentReaches) {
    // TestHealth occurs only in the template Spawned, so healthUsed says whether the check found a
    // way from the scene to that template.
    struct Case {
        const char* name;
        const char* settings; // the asset's fields
        const char* probe;    // the scene component's fields
        bool healthUsed;
        // Pasted in right after the components list, so text given here has to begin with a comma.
        const char* children = ""; // what the scene's object holds
    };
    // In the first case the scene names asset S and S names Spawned, so the path has two steps. In
    // the second a reference to the inner object Body is enough to reach the template. In the
    // third S has no prefab: Spawned is loaded but its components are not counted.
    const Case cases[] = {
        {"template named by an asset", R"("prefab": "@Spawned")", R"("asset": "@S")", true},
        {"object inside a template named by the scene", "", R"("object": "@Spawned/Body")", true},
        {"template nothing names", "", R"("asset": "@S")", false},
        // As the screens sit in the main scene: a template's copy deep in the scene's tree.
        {"template placed under the scene's objects", "", R"("asset": "@S")", true,
         R"(, "children": [ { "name": "Canvas", "children": [ { "template": "@Spawned", "name": "Screens" } ] } ])"},
    };
    // The process id keeps test programs that run at the same time out of each other's directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bowman-usage-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(dir / "scenes");
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete on disk before CheckContent reads them. Opening one again for the next case
        // replaces its old text.
        std::ofstream(dir / "game.json") << R"({ "assets": ["a.json"], "scene": "scenes/main.json" })";
        std::ofstream(dir / "a.json") << R"({ "assets": [
  { "type": "TestSettings", "name": "S")"
                                      << (*c.settings ? ", " : "") << c.settings << R"( },
  { "type": "Template", "name": "Spawned", "children": [ { "name": "Body", "components": [ { "type": "TestHealth" } ] } ] } ] })";
        std::ofstream(dir / "scenes/main.json")
            << R"({ "objects": [ { "name": "Systems", "components": [ { "type": "TestProbe", )" << c.probe
            << " } ]" << c.children << " } ] }";
        const Content::CheckResult r = Content::CheckContent(dir);
        EXPECT_TRUE(r.ok()) << (r.errors.empty() ? "" : r.errors[0].ToString());
        EXPECT_TRUE(r.componentTypesUsed.contains("TestProbe"));
        EXPECT_EQ(r.componentTypesUsed.contains("TestHealth"), c.healthUsed);
    }
    std::filesystem::remove_all(dir);
}

TEST(TemplatesBuiltOnFirstUse, CopyAsTheyWouldHadLoadBuiltThem) {
    Engine engine;
    AssetDatabase atLoad;
    ASSERT_TRUE(atLoad.Load(LoaderDir));
    // Cleared after the load, so the saved list holds just what Instantiate ran.
    Health::hooks.clear();
    const Json expected = Dump(*atLoad.FindTemplate("Level01")->Instantiate(engine.scene()), atLoad);
    // A copy, since the shared list is cleared again before the second run.
    const std::vector<std::string> expectedHooks = Health::hooks;

    AssetDatabase db;
    db.SetBuildTemplatesOnFirstUse(true);
    ASSERT_TRUE(db.Load(LoaderDir)) << ::testing::PrintToString(Messages(db));
    // Load has noted Enemy and Level01 but built neither.
    EXPECT_EQ(db.unbuiltTemplateCount(), 2u);
    // The root exists from the start, without components, and asking for it does not build the
    // template. That gives references something to point at before the build.
    EXPECT_TRUE(db.FindTemplate("Enemy")->root()->components().empty());
    // An asset's reference to a template's root is its root, built or not.
    EXPECT_EQ(db.Find<Settings>("Easy")->prefab.Get(), db.FindTemplate("Enemy")->root());

    Health::hooks.clear();
    // This goes through the scene with the bare root object, not through Template::Instantiate, so
    // copying the root is itself enough to trigger the build.
    SceneObject& copy = engine.scene().Instantiate(*db.FindTemplate("Level01")->root());
    EXPECT_EQ(Dump(copy, db), expected);
    EXPECT_EQ(Health::hooks, expectedHooks);
    // Level01 holds copies of Enemy, so both are built now.
    EXPECT_EQ(db.unbuiltTemplateCount(), 0u);
    EXPECT_EQ(db.nodeCount(), atLoad.nodeCount());
    EXPECT_TRUE(db.errors().empty());
}

TEST(TemplatesBuiltOnFirstUse, AFaultIsLoggedWithItsPlaceWhenTheTemplateIsBuilt) {
    const std::string text = R"({"assets": [{"type": "Template", "name": "Broken", "children": [
        {"name": "Body", "components": [{"type": "TestHealth", "_health": "three"}]}]}]})";
    const std::string fault =
        "broken.json: /assets/0/children/0/components/0/_health: expected an integer, found \"three\"";
    Engine engine;
    AssetDatabase db;
    db.SetBuildTemplatesOnFirstUse(true);
    // The load succeeds because the bad value lies inside a template whose text has not been read
    // yet.
    ASSERT_TRUE(db.LoadText("broken.json", text));
    // Capturing starts after the load, so the lines counted below come from the two copies.
    LogCapture log;
    engine.scene().Instantiate(*db.FindTemplate("Broken")->root());
    engine.scene().Instantiate(*db.FindTemplate("Broken")->root());
    ASSERT_EQ(log.Lines().size(), 1u) << "built and logged once";
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, fault);
    // The late fault joins the database's error list as well as the log.
    ASSERT_EQ(db.errors().size(), 1u);
    EXPECT_EQ(db.errors()[0].ToString(), fault);

    // Building them all is how a check finds it without copying anything.
    AssetDatabase check;
    check.SetBuildTemplatesOnFirstUse(true);
    ASSERT_TRUE(check.LoadText("broken.json", text));
    // The result is false because of the fault, yet no template is left unbuilt afterwards: a
    // faulty one counts as built and is not tried again.
    EXPECT_FALSE(check.BuildAllTemplates());
    ASSERT_EQ(check.errors().size(), 1u);
    EXPECT_EQ(check.errors()[0].ToString(), fault);
    EXPECT_EQ(check.unbuiltTemplateCount(), 0u);
}

// Big files parse side by side; their faults still come in the order game.json names them.
TEST(ContentFiles, FaultsOfFilesParsedTogetherComeInFileOrder) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bowman-parallel-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Json manifest = {{"assets", Json::array()}};
    std::vector<std::string> expected;
    // The shift gives titles of 4000, 8000, 16000 and 32000 characters, then the same again for
    // files 4 to 7. Short files come after long ones, so collecting faults as threads finish would
    // give another order.
    for (int i = 0; i < 8; ++i) {
        const std::string file = "f" + std::to_string(i) + ".json";
        manifest["assets"].push_back(file);
        // Sizes that differ, so the threads finish out of order.
        const std::string title(size_t(4000) << (i % 4), 'x');
        // The title stands before the repeated key, so the parser has to get through the long text
        // before it meets the fault.
        std::ofstream(dir / file) << R"({"assets": [{"type": "TestSettings", "name": "S)" << i
                                  << R"(", "title": ")" << title << R"(", "speed": 1, "speed": 2}]})";
        expected.push_back((dir / file).generic_string() + ": /assets/0: the key \"speed\" appears twice");
    }
    std::ofstream(dir / "game.json") << manifest.dump();
    Engine engine;
    AssetDatabase db;
    // A repeated key makes the load fail but does not drop the asset: S7 is still found, with the
    // later of its two speeds.
    EXPECT_FALSE(db.Load(dir));
    EXPECT_EQ(Messages(db), expected);
    EXPECT_FLOAT_EQ(db.Find<Settings>("S7")->speed, 2.0f);
    std::filesystem::remove_all(dir);
}

// A game start reads templates only when first built; whatever the text, it must come to the
// same objects and the same faults, at the same places, as reading it all at once. Only a
// template's broken text no longer costs the file's other assets.
TEST(TemplatesBuiltOnFirstUse, ReadLaterAsTheWholeFileWouldBe) {
    // Each text is loaded twice, once read whole and once with templates left for later, and both
    // must report the same messages.
    struct Case {
        const char* name;
        const char* text;
        size_t faults;
        size_t assetsKeptLater = 0; // where the whole file is lost
    };
    const Case cases[] = {
        {"valid", R"({"assets": [
  {"type": "TestSettings", "name": "S", "speed": 2},
  {"type": "Template", "name": "T", "children": [{"name": "Body \"one\"", "components": [{"type": "TestHealth", "_health": 4}]}]},
  {"type": "Template", "name": "U", "children": [{"template": "@T", "name": "Copy"}]}
]})",
         0},
        {"a repeated key in a template", R"({"assets": [
  {"type": "Template", "name": "T", "children": [{"name": "A", "name": "B"}]}
]})",
         1},
        {"a bad literal in a template", R"({"assets": [
  {"type": "TestSettings", "name": "S"},
  {"type": "Template", "name": "T",
   "active": tru}
]})",
         1, 2},
        {"a bad literal in another asset", R"({"assets": [
  {"type": "Template", "name": "T"}, {"type": "TestSettings", "name": "S", "speed": 1e999}
]})",
         1},
        {"an unclosed list", R"({"assets": [
  {"type": "Template", "name": "T", "children": [{"name": "A"}}
]})",
         1},
        {"an escaped name", R"({"assets": [{"type": "Template", "name": "T\u0031"}]})", 0},
        {"more than the asset list", R"({"assets": [{"type": "Template", "name": "T"}], "extra": 1})", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        AssetDatabase whole, later;
        later.SetBuildTemplatesOnFirstUse(true);
        whole.LoadText("t.json", c.text);
        later.LoadText("t.json", c.text);
        // A fault inside a template turns up only when it is built, so all of them are built
        // before the messages are compared.
        later.BuildAllTemplates();
        EXPECT_EQ(Messages(later), Messages(whole));
        EXPECT_EQ(whole.errors().size(), c.faults) << ::testing::PrintToString(Messages(whole));
        // A 0 in assetsKeptLater means both ways must keep the same number of assets.
        ASSERT_EQ(later.assetCount(), c.assetsKeptLater ? c.assetsKeptLater : whole.assetCount());
        // Where the whole file was lost this list is empty and there are no trees to compare.
        for (Asset* asset : whole.assets())
            if (auto* t = dynamic_cast<Template*>(asset)) {
                ASSERT_NE(later.FindTemplate(t->name()), nullptr);
                EXPECT_EQ(Dump(*later.FindTemplate(t->name())->root(), later), Dump(*t->root(), whole));
            }
    }
}
